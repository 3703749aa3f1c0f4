# Runs inside ctest for one test executable (qz_add_test_suites in QuorvaneTests.cmake
# sets the qz_ variables): lists the executable's tests, again only once it was
# rebuilt, and adds its entries, one per suite or, with QZ_TEST_CASES=1 in the
# environment, one per case.
if(NOT EXISTS "${qz_executable}")
  add_test("${qz_area}.NOT_BUILT" "${qz_executable}")
  return()
endif()

if(NOT EXISTS "${qz_list_file}" OR NOT "${qz_list_file}" IS_NEWER_THAN "${qz_executable}")
  execute_process(COMMAND "${qz_executable}" --gtest_list_tests
    WORKING_DIRECTORY "${qz_working_directory}"
    OUTPUT_VARIABLE qz_listing ERROR_QUIET
    RESULT_VARIABLE qz_result TIMEOUT 600)
  if(NOT qz_result EQUAL 0)
    # An entry that fails the run and shows why.
    file(REMOVE "${qz_list_file}")
    add_test("${qz_area}.LISTING_FAILED" "${qz_executable}" --gtest_list_tests)
    set_tests_properties("${qz_area}.LISTING_FAILED" PROPERTIES WORKING_DIRECTORY "${qz_working_directory}")
    return()
  endif()
  file(WRITE "${qz_list_file}" "${qz_listing}")
endif()

# The listing names each suite ("Suite." or "Prefix/Suite/0.") and below it, indented,
# its cases; what follows a "#" describes a parameter and may hold any character.
file(READ "${qz_list_file}" qz_listing)
string(REGEX REPLACE "#[^\n]*" "" qz_listing "${qz_listing}")
string(REPLACE ";" "" qz_listing "${qz_listing}")
string(REPLACE "[" "" qz_listing "${qz_listing}")
string(REPLACE "]" "" qz_listing "${qz_listing}")
string(REPLACE "\n" ";" qz_lines "${qz_listing}")

set(qz_suites "")
set(qz_suite "")
foreach(qz_line IN LISTS qz_lines)
  if(qz_line MATCHES "^([^ ]+)\\. *$")
    set(qz_suite "${CMAKE_MATCH_1}")
    list(APPEND qz_suites "${qz_suite}")
    set("qz_cases_${qz_suite}" "")
  elseif(qz_line MATCHES "^  ([^ ]+) *$" AND qz_suite)
    list(APPEND "qz_cases_${qz_suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

foreach(qz_suite IN LISTS qz_suites)
  if("$ENV{QZ_TEST_CASES}")
    foreach(qz_case IN LISTS "qz_cases_${qz_suite}")
      set(qz_name "${qz_area}.${qz_suite}.${qz_case}")
      add_test("${qz_name}" "${qz_executable}" "--gtest_filter=${qz_suite}.${qz_case}" --gtest_also_run_disabled_tests)
      set_tests_properties("${qz_name}" PROPERTIES WORKING_DIRECTORY "${qz_working_directory}"
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" ${qz_properties})
      if(qz_suite MATCHES "^DISABLED_" OR qz_case MATCHES "^DISABLED_")
        set_tests_properties("${qz_name}" PROPERTIES DISABLED TRUE)
      endif()
    endforeach()
  else()
    set(qz_name "${qz_area}.${qz_suite}")
    add_test("${qz_name}" "${qz_executable}" "--gtest_filter=${qz_suite}.*")
    set_tests_properties("${qz_name}" PROPERTIES WORKING_DIRECTORY "${qz_working_directory}" ${qz_properties})
    set(qz_enabled_cases "${qz_cases_${qz_suite}}")
    list(FILTER qz_enabled_cases EXCLUDE REGEX "^DISABLED_")
    if(qz_suite MATCHES "^DISABLED_" OR NOT qz_enabled_cases)
      set_tests_properties("${qz_name}" PROPERTIES DISABLED TRUE)
    endif()
  endif()
endforeach()
