# One executable per test file, with the environment every test runs in.
#   tamsel_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [PLUGINS <plugins...>]
#                   [DISPLAY] [TIMEOUT <s>])
# PLUGINS are the control plugins the test loads (tamsel_mpv, tamsel_webengine): built with it.
# DISPLAY tests need the X server the test command starts; the others run offscreen.
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)

function(tamsel_add_test)
    cmake_parse_arguments(T "DISPLAY" "NAME;TIMEOUT" "SOURCES;LIBS;PLUGINS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE tamsel_settings tamsel_test_main GTest::gtest Qt6::Test ${T_LIBS})
    if(T_PLUGINS)
        add_dependencies(${T_NAME} ${T_PLUGINS})
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(env "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "TAMSEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/fixtures")
    if(NOT T_DISPLAY)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    else()
        list(APPEND env "QT_QPA_PLATFORM=xcb")
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
