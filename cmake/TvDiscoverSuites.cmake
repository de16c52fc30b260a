# Registers one CTest test per GoogleTest suite of a test executable (run with -P after each link, as
# gtest_discover_tests does for single cases). A suite's cases share one process, so its start-up and its
# SetUpTestSuite are paid once; a failure still names the case in the GoogleTest output CTest shows. A suite
# of more than MAX_CASES cases is split into parts of at most that many, so no one test runs for long.
# In: EXECUTABLE, WORKDIR, OUT (the CTest include file written), TIMEOUT, MAX_CASES, PROPERTIES (more
# CTest properties for every suite, as "NAME VALUE ..." text; may be empty) and COSTS (a file of
# "<seconds> <suite>" lines, tests/suite-costs.txt: a listed suite gets that COST, shared by its parts, so
# CTest starts the long suites first).
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKDIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Only the names matter: drop the parameter comments, and the characters a CMake list would read as syntax.
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[;\\[\\]\\\\]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# suites: the suites in order; cases_<key>: a suite's enabled cases.
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.[ ]*$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND suites "${suite}")
    set(cases_${key} "")
  elseif(line MATCHES "^  ([^ ]+)" AND suite)
    set(case "${CMAKE_MATCH_1}") # before another match overwrites it
    if(NOT suite MATCHES "^(.*/)?DISABLED_" AND NOT case MATCHES "^DISABLED_")
      list(APPEND cases_${key} "${case}")
    endif()
  endif()
endforeach()

# cost_<key>: a suite's listed cost.
if(COSTS AND EXISTS "${COSTS}")
  file(STRINGS "${COSTS}" cost_lines REGEX "^[0-9]+ [^ ]+$")
  foreach(line IN LISTS cost_lines)
    if(line MATCHES "^([0-9]+) ([^ ]+)$")
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_2}" key)
      set(cost_${key} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

set(script "# Written by cmake/TvDiscoverSuites.cmake from ${EXECUTABLE}; do not edit.\n")
macro(tv_add_suite_test name filter)
  string(APPEND script
         "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
         " TIMEOUT ${TIMEOUT} ${cost} ${PROPERTIES})\n")
endmacro()
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  list(LENGTH cases_${key} count)
  set(cost "")
  if(DEFINED cost_${key} AND count GREATER 0)
    math(EXPR parts "(${count} + ${MAX_CASES} - 1) / ${MAX_CASES}")
    math(EXPR share "(${cost_${key}} + ${parts} - 1) / ${parts}")
    set(cost "COST ${share}")
  endif()
  if(count EQUAL 0)
    # Every case is disabled: shown as such, as GoogleTest would.
    tv_add_suite_test("${suite}" "${suite}.*")
    string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES DISABLED TRUE)\n")
  elseif(count LESS_EQUAL MAX_CASES)
    tv_add_suite_test("${suite}" "${suite}.*")
  else()
    math(EXPR parts "(${count} + ${MAX_CASES} - 1) / ${MAX_CASES}")
    math(EXPR perPart "(${count} + ${parts} - 1) / ${parts}") # parts of even size
    set(part 0)
    set(filter "")
    set(inPart 0)
    foreach(case IN LISTS cases_${key})
      if(filter)
        string(APPEND filter ":")
      endif()
      string(APPEND filter "${suite}.${case}")
      math(EXPR inPart "${inPart} + 1")
      if(inPart EQUAL perPart)
        math(EXPR part "${part} + 1")
        tv_add_suite_test("${suite}.part${part}of${parts}" "${filter}")
        set(filter "")
        set(inPart 0)
      endif()
    endforeach()
    if(filter)
      math(EXPR part "${part} + 1")
      tv_add_suite_test("${suite}.part${part}of${parts}" "${filter}")
    endif()
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
