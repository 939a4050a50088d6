# Shared compile settings for every target of the project.

# Paths in the objects (__FILE__, the debug information) relative to the source folder, so that
# they are the same whichever folder the tree was cloned into.
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
endif()
# Compiles go through ccache where it is installed, so that a build in a fresh clone (CI's) takes
# the objects an earlier one made: paths on the command line relative to the source folder, and the
# prefix map above, which names the folder, left out of the key.
option(TARNEL_CCACHE "Compile through ccache where it is installed" ON)
find_program(TARNEL_CCACHE_PROGRAM ccache)
if(TARNEL_CCACHE AND TARNEL_CCACHE_PROGRAM AND NOT EMSCRIPTEN)
  foreach(language C CXX)
    if(NOT CMAKE_${language}_COMPILER_LAUNCHER)
      set(CMAKE_${language}_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
                                               "CCACHE_IGNOREOPTIONS=-ffile-prefix-map=*" ${TARNEL_CCACHE_PROGRAM})
    endif()
  endforeach()
endif()

if(TARNEL_FUZZ)
  # Coverage for libFuzzer in every library the fuzzers link, with the sanitizers on.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(TARNEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The engine and the number parser compute in a software extended type and compare doubles exactly;
# nothing may relax IEEE semantics, so fast-math style flags are never added here.
function(tarnel_warnings target)
  cmake_parse_arguments(ARG "CONVERSION" "" "" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return() # the flags below are GCC's and Clang's
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(ARG_CONVERSION)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
  endif()
  if(TARNEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A test program's own code is built unoptimised, for a quick build: what it tests is in the
# libraries, built as they ship. `OPTIMIZED` keeps the build's level, for tests whose own code is
# the code under test (a header-only library).
function(tarnel_test_program target)
  cmake_parse_arguments(ARG "OPTIMIZED" "" "" ${ARGN})
  tarnel_warnings(${target})
  if(EMSCRIPTEN)
    # Under emscripten its code is bitcode like the libraries'. Were it compiled objects, the linker
    # would take their copies of each inline function (vector's, string's) for the libraries' code
    # too, where the link's optimisation cannot inline them: the number text's tests took 30 s
    # instead of 21. The link optimises it all (--lto-O2) as the page's link does,
    # without binaryen's size passes afterwards (-O0 there: three quarters of a link's time) and
    # with the system libraries as compiled objects.
    target_link_options(${target} PRIVATE -sWASM_OBJECT_FILES=1 -O0 -Wl,--lto-O2)
  elseif(NOT ARG_OPTIMIZED AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# GoogleTest for the target system: Debian's build for this machine, or, when cross-compiling, one
# built here from the sources Debian's libgtest-dev ships (which define GTest::gtest themselves).
macro(tarnel_find_gtest)
  if(CMAKE_CROSSCOMPILING AND NOT TARGET GTest::gtest)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    # Unoptimised, which halves its compile, and under emscripten compiled objects, not bitcode:
    # the tests' time goes to the code under test. For Windows at -O1: MinGW's linker took 6 s more
    # for each test program that linked the unoptimised object's thousands of sections (7 s, not 1),
    # and -O1 compiles in two thirds of the build's -O3.
    foreach(library gtest gtest_main)
      target_compile_options(${library} PRIVATE $<IF:$<BOOL:${WIN32}>,-O1,-O0> $<$<BOOL:${EMSCRIPTEN}>:-fno-lto>)
    endforeach()
  elseif(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
  endif()
endmacro()

# One GoogleTest executable linked to the module under test, registered with CTest.
function(tarnel_add_gtest name)
  cmake_parse_arguments(ARG "OPTIMIZED" "" "SOURCES;LIBRARIES" ${ARGN})
  tarnel_find_gtest()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  if(ARG_OPTIMIZED)
    tarnel_test_program(${name} OPTIMIZED)
  else()
    tarnel_test_program(${name})
  endif()
  if(CMAKE_CROSSCOMPILING)
    # One test a program: the emulator's command line would not carry the test names' quotes.
    add_test(NAME ${name} COMMAND ${name})
  else()
    include(GoogleTest)
    # A parameterised case is named by its index, not its value: some values are long texts, and
    # the failure's message prints the value anyway.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
  endif()
endfunction()

# A manual page from PAGE.in (with the project's version), compressed as Debian wants it and
# installed in section 1.
function(tarnel_install_man_page page)
  include(GNUInstallDirs)
  set(configured ${CMAKE_CURRENT_BINARY_DIR}/${page})
  configure_file(${page}.in ${configured} @ONLY)
  set(compressed ${configured}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND gzip -9 -n -c ${configured} > ${compressed}
                     DEPENDS ${configured} VERBATIM)
  string(MAKE_C_IDENTIFIER "man_${page}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(BUILD_TESTING AND NOT TARNEL_SANITIZE)
    add_test(NAME ${target}_renders
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-man-page.sh ${configured})
  endif()
endfunction()
