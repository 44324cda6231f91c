# Helpers shared by every component.  A component is one static library made of the
# .cpp files of its folder, plus one GoogleTest executable made of tests/*_test.cpp.
# New source files are picked up without editing the component's CMakeLists.

# veltaro_component(<name> [DEPS <targets>...] [TEST_DEPS <targets>...])
function(veltaro_component name)
    cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
    if(NOT sources)
        set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    # Headers are listed too, so that moc sees every Q_OBJECT header even in a build tree
    # configured before the header existed.
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    # Each function and object in a section of its own, so that a program's link keeps only
    # what it uses (veltaro_program).
    target_compile_options(${name} PRIVATE -ffunction-sections -fdata-sections)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(VELTARO_TESTS AND NOT VELTARO_FUZZ_ONLY)
        file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
        if(tests)
            add_executable(${name}_tests ${tests})
            target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS}
                GTest::gtest GTest::gmock veltaro_test_main)
            target_compile_definitions(${name}_tests PRIVATE
                VELTARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                VELTARO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
            gtest_discover_tests(${name}_tests
                DISCOVERY_MODE PRE_TEST
                PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0" TIMEOUT 120
                DISCOVERY_TIMEOUT 60)
        endif()
    endif()
endfunction()

# veltaro_program(<target> <output name> <main.cpp> DEPS ... [DATA_DIR <folder>]) : an executable
# with the shipped data files of its resources/ folder (DATA_DIR) copied beside it.
function(veltaro_program target output main)
    cmake_parse_arguments(ARG "" "DATA_DIR" "DEPS" ${ARGN})
    add_executable(${target} ${main})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${output}"
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    # Less to load and to keep mapped at start: unused code dropped, libraries linked only when used.
    target_link_options(${target} PRIVATE -Wl,--gc-sections -Wl,-O1 -Wl,--as-needed)
    if(ARG_DATA_DIR)
        file(GLOB data_files CONFIGURE_DEPENDS ${ARG_DATA_DIR}/*)
        set(copies)
        foreach(file ${data_files})
            get_filename_component(name ${file} NAME)
            set(copy ${PROJECT_BINARY_DIR}/bin/${name})
            add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy} DEPENDS ${file})
            list(APPEND copies ${copy})
        endforeach()
        add_custom_target(${target}_data DEPENDS ${copies})
        add_dependencies(${target} ${target}_data)
    endif()
endfunction()
