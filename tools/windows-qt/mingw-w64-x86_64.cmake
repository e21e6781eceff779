# CMake toolchain file for 64-bit Windows programs built on Debian with mingw-w64 (posix thread model).
#
# Used twice: build-qt-mingw.sh installs a copy as <qt prefix>/lib/cmake/Qt6/mingw-w64-x86_64.cmake and
# builds libtiff, qtbase and qtimageformats with it; the prefix's qt.toolchain.cmake then chain-loads
# that copy by a path relative to itself, so a program built against the prefix needs only
#   -DCMAKE_TOOLCHAIN_FILE=<qt prefix>/lib/cmake/Qt6/qt.toolchain.cmake
# wherever the prefix lies.
#
# WIN_DEPS_PREFIX (a -D variable or the environment) is a prefix of Windows libraries (Qt, SQLite,
# libtiff) searched like the mingw-w64 sysroot. Default: the Qt prefix holding this file, when the
# file is the installed copy; otherwise only the mingw-w64 sysroot is searched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
# The -posix compilers: Qt 6 needs std::thread and std::mutex, which the -win32 ones lack.
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-ranlib CACHE FILEPATH "")

if(NOT WIN_DEPS_PREFIX)
  get_filename_component(_qt_prefix_of_this_file "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
  if(DEFINED ENV{WIN_DEPS_PREFIX} AND NOT "$ENV{WIN_DEPS_PREFIX}" STREQUAL "")
    set(WIN_DEPS_PREFIX "$ENV{WIN_DEPS_PREFIX}")
  elseif(EXISTS "${_qt_prefix_of_this_file}/lib/cmake/Qt6/qt.toolchain.cmake")
    set(WIN_DEPS_PREFIX "${_qt_prefix_of_this_file}")
  endif()
  unset(_qt_prefix_of_this_file)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${_triple})
if(WIN_DEPS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${WIN_DEPS_PREFIX}")
endif()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
# try_compile projects load this file again: let them see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WIN_DEPS_PREFIX)

# Programs (moc, rcc, uic, tclsh) are the build machine's; libraries, headers and packages are Windows ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry the compiler's runtime (libgcc, libstdc++, winpthread): one .exe, no DLLs beside it.
# (Qt's -static-runtime covers only Qt's own targets, not the link of a program built against it.)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
