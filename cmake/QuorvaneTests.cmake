# CTest entries for a GoogleTest executable: one per test suite, each running the
# suite's cases in one process, found from the executable's list of tests, so that a
# test added to a source needs no build edit. The build writes the list as it links
# the executable (so the lists come side by side), and ctest again when it starts
# should the list be missing or older than the executable. With QZ_TEST_CASES=1 in
# ctest's environment the entries are one per test case instead, named
# AREA.Suite.Case, for picking single cases with -R (scripts/test.sh sets it when
# given -R or -E).
#
#     qz_add_test_suites(TARGET AREA WORKING_DIRECTORY PROPERTIES <name> <value>...)
#
# A suite's entry is named AREA.Suite; the PROPERTIES are set on every entry.
set(QZ_TEST_ENTRIES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QuorvaneTestEntries.cmake)

function(qz_add_test_suites)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;AREA;WORKING_DIRECTORY" "PROPERTIES")
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET})
  add_custom_command(TARGET ${arg_TARGET} POST_BUILD
    COMMAND sh -c "\"$0\" --gtest_list_tests > \"$1\" || { rm -f \"$1\"; exit 1; }"
            $<TARGET_FILE:${arg_TARGET}> ${base}_list.txt
    WORKING_DIRECTORY ${arg_WORKING_DIRECTORY}
    VERBATIM)
  string(CONCAT content
    "set(qz_executable [==[$<TARGET_FILE:${arg_TARGET}>]==])\n"
    "set(qz_area [==[${arg_AREA}]==])\n"
    "set(qz_working_directory [==[${arg_WORKING_DIRECTORY}]==])\n"
    "set(qz_properties [==[${arg_PROPERTIES}]==])\n"
    "set(qz_list_file [==[${base}_list.txt]==])\n"
    "include([==[${QZ_TEST_ENTRIES_SCRIPT}]==])\n")
  file(GENERATE OUTPUT ${base}_entries.cmake CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_entries.cmake)
endfunction()
