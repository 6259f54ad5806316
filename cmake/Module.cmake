# Every test runs on dummy audio and SDL's offscreen video. One variable a property:
# gtest_discover_tests passes a list value on as separate words, so a second variable in the
# same ENVIRONMENT value would never be set.
set(KESTREL_TEST_PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    ENVIRONMENT_MODIFICATION "SDL_VIDEODRIVER=set:offscreen")

# kestrel_batch_tests(<target>): compiles a test program's sources eight to a unit. Most of a
# test source's compile is the headers it shares with its neighbours, so this takes about a
# third of the time. File-local names of the sources in one folder must therefore differ.
function(kestrel_batch_tests target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# kestrel_module(<target> DEPS <libs...> [TEST_DEPS <libs...>])
# Builds every .cpp of the calling folder (and its subfolders) into a static library,
# and every *_test.cpp beside them into one test executable registered with ctest.
function(kestrel_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(tests)
    add_executable(${target}_tests ${tests})
    kestrel_batch_tests(${target}_tests)
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest
                          GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES ${KESTREL_TEST_PROPERTIES})
  endif()
endfunction()
