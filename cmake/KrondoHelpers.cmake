# Declares one QtTest executable, named tst_<what it tests> after its source, linked with the test support
# library, and registers it with CTest.
#   add_unit_test(NAME name SOURCES ... LIBS ... [LABELS ...] [ENV ...] [TIMEOUT s] [SERVER_ONLY])
# Tests run offscreen unless ENV overrides QT_QPA_PLATFORM. In the Windows build they carry the label
# "windows" and run under Wine, where Qt's variables come from the prefix instead. A SERVER_ONLY program tests
# only what a catalog server does: it is registered as its server run (add_server_run) alone.
function(add_unit_test)
  cmake_parse_arguments(T "SERVER_ONLY" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE krondo_testsupport ${T_LIBS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(KRONDO_SANITIZE OR KRONDO_FUZZ)
    # Sanitized code runs several times slower.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  if(WIN32)
    # The Windows build's tests run under Wine through scripts/windows.
    list(APPEND T_LABELS windows)
  endif()
  set(env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 ${T_ENV})
  if(T_SERVER_ONLY)
    krondo_server_test(${T_NAME} "${env}" "${T_LABELS}" ${T_TIMEOUT})
  else()
    krondo_test(${T_NAME} ${T_NAME} "${env}" "${T_LABELS}" ${T_TIMEOUT})
  endif()
endfunction()

# Registers the test TEST that runs the program EXE. On Linux each run also writes QtTest's plain report to
# test-results/TEST.txt in the build folder, from which scripts/test lists what was skipped.
function(krondo_test TEST EXE ENV LABELS TIMEOUT)
  if(WIN32)
    add_test(NAME ${TEST} COMMAND ${EXE})
  else()
    add_test(NAME ${TEST} COMMAND ${EXE} -o -,txt -o ${CMAKE_BINARY_DIR}/test-results/${TEST}.txt,txt)
  endif()
  set_tests_properties(${TEST} PROPERTIES ENVIRONMENT "${ENV}" TIMEOUT ${TIMEOUT})
  if(LABELS)
    set_tests_properties(${TEST} PROPERTIES LABELS "${LABELS}")
  endif()
endfunction()

# Registers the run <EXE>_pg of a catalog test program with every catalog on the throwaway PostgreSQL cluster
# (label "pg"): on Linux the "pg" fixture of tests/CMakeLists.txt, in the Windows build the server that
# scripts/windows starts and names in KRONDO_PG_* (no fixture there: the requirement is then empty).
function(krondo_server_test EXE ENV LABELS TIMEOUT)
  set(server_env KRONDO_CATALOG_ENGINE=QPSQL)
  if(KRONDO_PG_CLUSTER)
    list(APPEND server_env KRONDO_PG_CLUSTER=${KRONDO_PG_CLUSTER})
  endif()
  krondo_test(${EXE}_pg ${EXE} "${ENV};${server_env}" "${LABELS};pg" ${TIMEOUT})
  set_tests_properties(${EXE}_pg PROPERTIES FIXTURES_REQUIRED pg)
endfunction()

# Registers a second run of a catalog test program, named <name>_pg, with every catalog on the cluster.
function(add_server_run NAME)
  get_test_property(${NAME} ENVIRONMENT env)
  get_test_property(${NAME} LABELS labels)
  get_test_property(${NAME} TIMEOUT timeout)
  if(NOT labels)
    set(labels "")
  endif()
  krondo_server_test(${NAME} "${env}" "${labels}" ${timeout})
endfunction()

# Links Qt's PostgreSQL driver into each of the given Windows programs. Qt is static there, so a driver is
# in a program only when its plugin is imported; the Qt prefix has the plugin when
# tools/windows-qt/build-qpsql-mingw.sh added it (scripts/windows does), and without it the programs keep
# the SQLite driver alone.
function(krondo_import_postgresql_driver)
  if(WIN32 AND TARGET Qt6::QPSQLDriverPlugin)
    foreach(target IN LISTS ARGN)
      qt_import_plugins(${target} INCLUDE Qt6::QPSQLDriverPlugin)
    endforeach()
  endif()
endfunction()
