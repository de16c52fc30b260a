# Helpers that turn a source folder into a library and a test folder into one test executable.
# Sources are picked up by glob, so adding a file to a folder needs no edit of the build.

function(tv_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${srcs})
    tv_precompile_headers(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

option(TV_UNITY_TESTS "Compile each test executable's sources a batch at a time (a unity build; needs Python)" ON)
set(TV_UNITY_TEST_BATCH 8 CACHE STRING "Test sources compiled together in one batch of the unity build")
find_package(Python3 COMPONENTS Interpreter QUIET)

# One GoogleTest executable per test folder; each suite is one CTest test (cmake/TvDiscoverSuites.cmake) run
# in the folder's build directory. TV_SUITE_PROPERTIES, when set, are CTest properties every suite gets.
function(tv_test_folder name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  tv_precompile_test_headers(${name})
  # Compiled a batch of sources at a time (a unity build): GoogleTest's and the standard library's templates
  # are instantiated once per batch instead of once per source, which roughly halves the tests' compile time.
  # cmake/TvUnityClashes.py makes the batches so that no two sources of one define the same name at file level
  # (the helpers the sources keep in their unnamed namespaces share names: Pixel, kSeed, Find, ...); read again
  # at every configure, when a test source is added. A clash it cannot see shows as a compile error of the
  # batch: give the helper a name of its own, or configure with -DTV_UNITY_TESTS=OFF.
  if(TV_UNITY_TESTS AND Python3_Interpreter_FOUND)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/TvUnityClashes.py
                            ${TV_UNITY_TEST_BATCH} ${srcs}
                    OUTPUT_VARIABLE batches RESULT_VARIABLE batched)
    if(batched EQUAL 0)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
      string(REPLACE "\n" ";" batches "${batches}")
      foreach(line IN LISTS batches)
        if(line MATCHES "^([0-9]+) (.+)$")
          set_source_files_properties(${CMAKE_MATCH_2} PROPERTIES UNITY_GROUP ${name}_${CMAKE_MATCH_1})
        endif()
      endforeach()
    else()
      message(WARNING "${name}: the unity build's batches could not be made; its sources compile one by one")
    endif()
  endif()
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${name}> -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}
            -DOUT=${suites} -DTIMEOUT=600 -DMAX_CASES=30 "-DPROPERTIES=${TV_SUITE_PROPERTIES}"
            -DCOSTS=${PROJECT_SOURCE_DIR}/tests/suite-costs.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/TvDiscoverSuites.cmake
    BYPRODUCTS ${suites} VERBATIM)
  # Read by CTest; until the executable is linked there is nothing to read.
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE ${include} "if(EXISTS [==[${suites}]==])\n  include([==[${suites}]==])\nelse()\n"
                        "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# Precompiled headers: the standard headers nearly every source includes (no host headers, which only
# oslayer/ may see), and GoogleTest for the tests. They save a few seconds of parsing per source. One header
# is compiled for all the libraries and programs and one for all the tests, each by a target of its own
# that defines nothing more (GCC drops a header made with a definition the source lacks; an extra one in the
# source is fine), and every other target reuses it: all compile with the same flags.
set(TV_PCH_STANDARD <algorithm> <array> <cstdint> <cstring> <filesystem> <fstream> <functional> <map> <memory>
                    <optional> <set> <span> <sstream> <string> <string_view> <vector>)
function(tv_reuse_pch name kind)
  set(owner tv_pch_${kind})
  if(NOT TARGET ${owner})
    set(empty ${PROJECT_BINARY_DIR}/${owner}.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "// The precompiled header's own source: nothing else.\n")
    endif()
    add_library(${owner} OBJECT ${empty})
    if(kind STREQUAL "test")
      target_link_libraries(${owner} PRIVATE GTest::gtest)
    endif()
    target_precompile_headers(${owner} PRIVATE ${ARGN})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${owner})
endfunction()
function(tv_precompile_headers name)
  if(TV_PCH)
    tv_reuse_pch(${name} library ${TV_PCH_STANDARD})
  endif()
endfunction()
function(tv_precompile_test_headers name)
  if(TV_PCH)
    tv_reuse_pch(${name} test ${TV_PCH_STANDARD} <gtest/gtest.h>)
  endif()
endfunction()
