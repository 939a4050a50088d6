# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix), run under
# Wine where tests need it:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix) # GoogleTest's project enables C
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# Qt, SQLite and libxlsxwriter for Windows, as scripts/build-windows-libs.sh makes them from Debian's
# sources: the folders it printed (TARNEL_WINDOWS_LIBS, separated by ';'), else those it finished in
# its cache.
if(DEFINED ENV{TARNEL_WINDOWS_LIBS})
  set(tarnel_windows_libs "$ENV{TARNEL_WINDOWS_LIBS}")
else()
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(tarnel_cache "$ENV{XDG_CACHE_HOME}/tarnel")
  else()
    set(tarnel_cache "$ENV{HOME}/.cache/tarnel")
  endif()
  file(GLOB tarnel_stamps "${tarnel_cache}/*-mingw64/.built")
  set(tarnel_windows_libs)
  foreach(stamp IN LISTS tarnel_stamps)
    get_filename_component(folder "${stamp}" DIRECTORY)
    list(APPEND tarnel_windows_libs "${folder}")
  endforeach()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${tarnel_windows_libs})
list(APPEND CMAKE_PREFIX_PATH ${tarnel_windows_libs})
# Qt's tools (moc, rcc, uic) are the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Linked statically, so that the programs run on a bare Windows with no MinGW runtime beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Tests and test discovery run the .exe files under Debian's wine64.
find_program(TARNEL_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TARNEL_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARNEL_WINE64})
endif()
