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
# A suite's line starts at the line's beginning ("Suite."), each of its tests' with spaces.
file(STRINGS "${list}" lines)
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set(tests_of_${suite} 0)
    elseif(suite AND line MATCHES "^  [A-Za-z0-9_/]")
        math(EXPR tests_of_${suite} "${tests_of_${suite}} + 1")
    endif()
endforeach()
foreach(suite IN LISTS suites)
    add_test("${prefix}.${suite}" "${executable}" "--gtest_filter=${suite}.*")
    # The time limit is a suite's (each of its tests ends in seconds).  Suites with more tests
    # start first, so that the last to end is a short one.
    set_tests_properties("${prefix}.${suite}" PROPERTIES TIMEOUT 300 COST ${tests_of_${suite}}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endforeach()
