# Helpers that turn a folder of sources into a target, so that adding a file to a folder
# needs no edit of the build files.

# quorrin_library(NAME DIRS dir... [EXCLUDE file...] [DEPS target...])
# A static library of every .cpp file inside the given folders and their sub-folders (a
# folder that grows is split by stage into sub-folders); a folder group that has only
# headers so far becomes an interface library.
function(quorrin_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/${excluded}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quorrin_link_cycle(target...)
# Lets every listed library use every other one. Only libraries that have sources take
# part; header-only groups need nothing. The linker reads each archive of the cycle once per
# repetition, so the cycle is repeated as often as it has members: a symbol first needed by
# the last archive is then still found in the first.
function(quorrin_link_cycle)
  list(LENGTH ARGN members)
  foreach(user IN LISTS ARGN)
    get_target_property(kind ${user} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      set_property(TARGET ${user} PROPERTY LINK_INTERFACE_MULTIPLICITY ${members})
      foreach(used IN LISTS ARGN)
        if(NOT used STREQUAL user)
          target_link_libraries(${user} PUBLIC ${used})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()

# quorrin_test_program(NAME SOURCES file... LIBS target...)
# A GoogleTest program of the sources and the parts every test program holds
# (test_program_parts). Test code is compiled far more often than it runs for long: built without
# optimisation it compiles in about half the time, while the code under test keeps the build's
# own flags. Its files are compiled eight at a time as one unit, which reads the test framework's
# and the project's headers and emits their inline code once for the eight, in less than half the
# time of eight units; files marked SKIP_UNITY_BUILD_INCLUSION are compiled alone.
function(quorrin_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_program_parts test_common GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${name} PRIVATE -O0)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# quorrin_test(NAME DIR dir LIBS target... [PORT_TESTS filter])
# The test program of every .cpp file below tests/<dir>; each test case becomes its own CTest
# entry, run without a display or a sound card. The tests that the GoogleTest filter PORT_TESTS
# names play the game with its script debugger on its one port: CTest runs them one at a time,
# so that none waits out its time limit for the others. Each still takes its turn at the port
# with the games of other test runs on this machine (tests/common/DebuggerPortLock, which waits
# 600 s at most), so its time limit leaves room for that wait besides its own run.
function(quorrin_test name)
  cmake_parse_arguments(ARG "" "DIR;PORT_TESTS" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  quorrin_test_program(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
  # Listing the tests of a sanitizer build can take seconds on a busy machine. Two properties of
  # one value each: the discovery script splits a list value apart.
  set(discovery WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  set(headless ENVIRONMENT "SDL_VIDEODRIVER=dummy" ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
  if(NOT ARG_PORT_TESTS)
    gtest_discover_tests(${name} ${discovery} PROPERTIES ${headless})
    return()
  endif()
  gtest_discover_tests(${name} ${discovery} TEST_FILTER "-${ARG_PORT_TESTS}" PROPERTIES ${headless})
  gtest_discover_tests(${name} ${discovery} TEST_FILTER "${ARG_PORT_TESTS}"
    PROPERTIES ${headless} RESOURCE_LOCK quorrin-debugger-port TIMEOUT 900)
endfunction()
