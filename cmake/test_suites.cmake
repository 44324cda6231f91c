# Run by CTest before it runs a folder's tests, with `executable` (a GoogleTest program), `prefix`
# and `list` (where the program's list of tests is kept) set: adds one test per suite of the
# program, named <prefix>.<suite>.  The list is made again whenever the program is newer.
if(NOT EXISTS "${executable}")
    add_test("${prefix}_NOT_BUILT" "${prefix}_NOT_BUILT")
    return()
endif()
if(NOT EXISTS "${list}" OR "${executable}" IS_NEWER_THAN "${list}")
    execute_process(COMMAND "${executable}" --gtest_list_tests
        OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${executable} --gtest_list_tests failed (${result}):\n${output}${errors}")
    endif()
    file(WRITE "${list}" "${output}")
endif()
# A suite's line starts at the line's beginning, a test's with spaces: "Suite." then "  Test".
file(STRINGS "${list}" suites REGEX "^[A-Za-z0-9_/]+\\.")
foreach(line IN LISTS suites)
    string(REGEX MATCH "^[A-Za-z0-9_/]+" suite "${line}")
    add_test("${prefix}.${suite}" "${executable}" "--gtest_filter=${suite}.*")
    # The time limit is a suite's: every test in it ends in seconds.
    set_tests_properties("${prefix}.${suite}" PROPERTIES TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endforeach()
