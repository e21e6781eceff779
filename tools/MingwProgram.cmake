# Cross-compiles small Windows programs with mingw-w64 (when it is installed) so that tests run them under
# Wine. Without mingw-w64 nothing is built and the tests that need the programs say so.
#   add_mingw_program(NAME name SOURCES ... [DEPENDS headers...] [INCLUDES dirs...] [LIBS win32 libs...] [GUI])
# The program is ${CMAKE_CURRENT_BINARY_DIR}/name.exe.
find_program(KRONDO_MINGW_CXX x86_64-w64-mingw32-g++)

function(add_mingw_program)
  cmake_parse_arguments(P "GUI" "NAME" "SOURCES;DEPENDS;INCLUDES;LIBS" ${ARGN})
  if(NOT KRONDO_MINGW_CXX)
    message(STATUS "mingw-w64 (x86_64-w64-mingw32-g++) not found: ${P_NAME}.exe is not built")
    return()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}.exe)
  set(flags -std=c++20 -O2 -Wall -Wextra -Wpedantic -municode -static -DUNICODE -D_UNICODE)
  if(KRONDO_WERROR)
    list(APPEND flags -Werror)
  endif()
  if(P_GUI)
    list(APPEND flags -mwindows)
  endif()
  list(TRANSFORM P_INCLUDES PREPEND -I)
  list(TRANSFORM P_LIBS PREPEND -l)
  list(TRANSFORM P_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  add_custom_command(OUTPUT ${out}
    COMMAND ${KRONDO_MINGW_CXX} ${flags} ${P_INCLUDES} -o ${out} ${P_SOURCES} ${P_LIBS}
    DEPENDS ${P_SOURCES} ${P_DEPENDS}
    COMMENT "Cross-compiling ${P_NAME}.exe with mingw-w64"
    VERBATIM)
  add_custom_target(${P_NAME} ALL DEPENDS ${out})
endfunction()
