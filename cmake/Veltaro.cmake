# Helpers shared by every component.  A component is one static library made of the
# .cpp files of its folder and its sub-folders (tests/ apart), plus one GoogleTest executable made
# of tests/*_test.cpp.
# New source files are picked up without editing the component's CMakeLists.

# veltaro_component(<name> [DEPS <targets>...] [TEST_DEPS <targets>...])
function(veltaro_component name)
    cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/tests/")
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/main\\.cpp$")
    if(NOT sources)
        set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    # Headers are listed too, so that moc sees every Q_OBJECT header even in a build tree
    # configured before the header existed.
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER headers EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/tests/")
    add_library(${name} STATIC ${sources} ${headers})
    # Each function and object in a section of its own, so that a program's link keeps only
    # what it uses (veltaro_program).
    target_compile_options(${name} PRIVATE -ffunction-sections -fdata-sections)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(VELTARO_TESTS)
        file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
        if(tests)
            add_executable(${name}_tests ${tests})
            target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS}
                GTest::gtest GTest::gmock veltaro_test_main)
            target_compile_definitions(${name}_tests PRIVATE
                VELTARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                VELTARO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
            veltaro_add_test_suites(${name}_tests)
        endif()
    endif()
endfunction()

# veltaro_add_test_suites(<test executable>) : one CTest test per GoogleTest suite of the executable
# (cmake/test_suites.cmake lists them when CTest runs).  A suite runs its tests in one process:
# starting a sanitized test executable costs more than most of its tests, and a suite's tests are
# written to run together.
function(veltaro_add_test_suites target)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    file(GENERATE OUTPUT ${script} CONTENT "set(executable \"$<TARGET_FILE:${target}>\")
set(prefix ${target})
set(list \"${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt\")
include(\"${PROJECT_SOURCE_DIR}/cmake/test_suites.cmake\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# veltaro_program(<target> <output name> <main.cpp> DEPS ... [DATA_DIR <folder>]) : an executable
# in lib/veltaro/<output name>/ of the build tree, with the shipped data files of its resources
# folder (DATA_DIR: the files directly in it, not its sub-folders) copied beside it, where the
# program looks for them, and a link bin/<output name> to it.  Each program has a folder of its own
# because the programs keep their settings beside themselves when they may, and two of them ship
# language files of the same name.  `cmake --install` (component <target>) lays out the prefix the
# same way: the program finds its data files beside its own resolved path.
function(veltaro_program target output main)
    cmake_parse_arguments(ARG "" "DATA_DIR" "DEPS" ${ARGN})
    add_executable(${target} ${main})
    set(folder ${PROJECT_BINARY_DIR}/lib/veltaro/${output})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${output}"
        RUNTIME_OUTPUT_DIRECTORY ${folder})
    # The link is made on every build of the program, not only when it relinks, so that a removed
    # bin/ comes back with the next build; it may point at the program before the program exists.
    add_custom_target(${target}_bin_link
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/bin
        COMMAND ${CMAKE_COMMAND} -E create_symlink ../lib/veltaro/${output}/${output}
                ${PROJECT_BINARY_DIR}/bin/${output}
        COMMENT "Making the link bin/${output} to the program"
        VERBATIM)
    add_dependencies(${target} ${target}_bin_link)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    # Less to load and to keep mapped at start: unused code dropped, libraries linked only when used.
    target_link_options(${target} PRIVATE -Wl,--gc-sections -Wl,-O1 -Wl,--as-needed)
    set(data_files)
    if(ARG_DATA_DIR)
        file(GLOB data_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${ARG_DATA_DIR}/*)
        set(copies)
        foreach(file ${data_files})
            get_filename_component(name ${file} NAME)
            set(copy ${folder}/${name})
            add_custom_command(OUTPUT ${copy}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
                DEPENDS ${file}
                VERBATIM)
            list(APPEND copies ${copy})
        endforeach()
        add_custom_target(${target}_data DEPENDS ${copies})
        add_dependencies(${target} ${target}_data)
    endif()
    veltaro_install_program(${target} ${output} "${data_files}")
endfunction()

# veltaro_install_program(<target> <output name> <data files>) : the install rules of
# veltaro_program.
function(veltaro_install_program target output data_files)
    set(folder ${CMAKE_INSTALL_LIBDIR}/veltaro/${output})
    install(TARGETS ${target} RUNTIME DESTINATION ${folder} COMPONENT ${target})
    if(data_files)
        install(FILES ${data_files} DESTINATION ${folder} COMPONENT ${target})
    endif()
    # The link in bin/ is relative, so that the installed tree can be moved (DESTDIR, packaging).
    file(RELATIVE_PATH link_target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${folder}/${output})
    install(CODE "
        set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        message(STATUS \"Installing: \${bin}/${output} -> ${link_target}\")
        file(MAKE_DIRECTORY \"\${bin}\")
        file(CREATE_LINK \"${link_target}\" \"\${bin}/${output}\" SYMBOLIC)
        " COMPONENT ${target})
endfunction()

# veltaro_share_precompiled_headers() : the Qt, GoogleTest and standard headers nearly every source
# includes, parsed once per build tree instead of once per source.  One precompiled header serves
# every library and program of the tree, a second one (the first plus the test frameworks) the
# test code of a tree with the tests (a tree without them builds the fake devices with the first).
# Clang only (CMakeLists.txt).  Called once, after every component is defined.
function(veltaro_share_precompiled_headers)
    if(NOT VELTARO_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    set(headers <algorithm> <array> <cstdint> <functional> <memory> <optional> <vector>
        <QByteArray> <QCheckBox> <QComboBox> <QDir> <QFile> <QLabel> <QLineEdit> <QList>
        <QLoggingCategory> <QPainter> <QPlainTextEdit> <QPointer> <QPushButton> <QString>
        <QStringList> <QTimer> <QWidget>)
    add_library(veltaro_headers STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    target_link_libraries(veltaro_headers PRIVATE Qt6::Widgets)
    veltaro_precompile(veltaro_headers ${headers})
    if(VELTARO_TESTS)
        add_library(veltaro_test_headers STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
        # Qt Test's headers without the folders it names for each test (QT_TESTCASE_BUILDDIR and
        # _SOURCEDIR): they differ from folder to folder, and a precompiled header cannot.
        target_link_libraries(veltaro_test_headers PRIVATE Qt6::Widgets GTest::gtest)
        target_include_directories(veltaro_test_headers SYSTEM PRIVATE
            $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(veltaro_test_headers PRIVATE QT_TESTLIB_LIB)
        veltaro_precompile(veltaro_test_headers ${headers} <gtest/gtest.h> <QApplication> <QTemporaryDir>
            <QTest>)
        veltaro_leave_fuzzer_out(veltaro_test_headers)
    endif()
    veltaro_targets(${PROJECT_SOURCE_DIR} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        get_target_property(no_pch ${target} VELTARO_NO_PCH)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$" OR no_pch
            OR target MATCHES "^veltaro_(test_)?headers$")
            continue()
        endif()
        veltaro_is_test_code(${target} test_code)
        if(test_code AND VELTARO_TESTS)
            target_precompile_headers(${target} REUSE_FROM veltaro_test_headers)
        else()
            target_precompile_headers(${target} REUSE_FROM veltaro_headers)
        endif()
    endforeach()
endfunction()

# veltaro_leave_fuzzer_out_of_test_code() : the fuzzer's coverage instrumentation (VELTARO_FUZZ)
# only in what a fuzz target links.  The test code never is: without it, it compiles about a
# fifth faster.  Called once, after every component is defined.
function(veltaro_leave_fuzzer_out_of_test_code)
    veltaro_targets(${PROJECT_SOURCE_DIR} targets)
    foreach(target ${targets})
        veltaro_is_test_code(${target} test_code)
        if(test_code)
            veltaro_leave_fuzzer_out(${target})
        endif()
    endforeach()
endfunction()

function(veltaro_leave_fuzzer_out target)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(options)
        list(REMOVE_ITEM options -fsanitize=fuzzer-no-link)
        set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
endfunction()

# veltaro_is_test_code(<target> <variable>) : whether <target> is test code: a component's test
# executable or testkit/ (its helpers and fake devices).
function(veltaro_is_test_code target variable)
    get_target_property(folder ${target} SOURCE_DIR)
    if(target MATCHES "_tests$" OR folder STREQUAL "${PROJECT_SOURCE_DIR}/testkit")
        set(${variable} TRUE PARENT_SCOPE)
    else()
        set(${variable} FALSE PARENT_SCOPE)
    endif()
endfunction()

# veltaro_precompile(<target> <headers>...) : <target> makes the precompiled header of <headers>.
function(veltaro_precompile target)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    # Without the time it was made in it, the header can come from ccache into a fresh tree.
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
endfunction()

# veltaro_targets(<folder> <variable>) : every target defined in <folder> and below.
function(veltaro_targets folder variable)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(sub ${folders})
        veltaro_targets(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${variable} ${targets} PARENT_SCOPE)
endfunction()
