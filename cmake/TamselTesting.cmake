# One executable per test file, with the environment every test runs in.
#   tamsel_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [PLUGINS <plugins...>]
#                   [DISPLAY [WAYLAND] [SCREENS <w>x<h>...]] [BROWSER] [CORE] [SESSION_BUS]
#                   [ENV <var=value...>] [TIMEOUT <s>])
# DISPLAY tests run on an X server of their own (tests/support/run_on_display.sh) with a screen
# of the first of SCREENS (1920x1080 unless given), and once more, as <name>_<w>x<h>, for each
# further one; WAYLAND runs them once more, as <name>_wayland, under Weston. The others run
# offscreen. BROWSER marks tests that bring up the browser engine. PLUGINS are the control
# plugins the test loads (tamsel_mpv, tamsel_webengine): built with it. CORE tests run in a
# QCoreApplication and link no GUI module. SESSION_BUS tests run on a D-Bus session bus of their
# own (dbus-run-session), where they may stand in for the desktop's services.
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)

set(TAMSEL_DISPLAY_RUNNER ${PROJECT_SOURCE_DIR}/tests/support/run_on_display.sh)

# The engine in the tests must stay off the network: only the loopback site is there.
set(TAMSEL_WEBENGINE_TEST_FLAGS
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-background-networking --disable-component-update --no-first-run --disable-gpu"
    CACHE INTERNAL "")

function(tamsel_add_test)
    cmake_parse_arguments(T "DISPLAY;WAYLAND;BROWSER;CORE;SESSION_BUS" "NAME;TIMEOUT"
        "SOURCES;LIBS;PLUGINS;ENV;SCREENS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    if(T_CORE)
        target_link_libraries(${T_NAME} PRIVATE tamsel_settings tamsel_core_test_main GTest::gtest ${T_LIBS})
    else()
        target_link_libraries(${T_NAME} PRIVATE tamsel_settings tamsel_test_main GTest::gtest Qt6::Test ${T_LIBS})
    endif()
    if(T_PLUGINS)
        add_dependencies(${T_NAME} ${T_PLUGINS})
    endif()
    set(env "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "TAMSEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/fixtures"
        ${T_ENV})
    if(T_BROWSER)
        list(APPEND env "${TAMSEL_WEBENGINE_TEST_FLAGS}")
    endif()
    if(NOT T_SCREENS)
        set(T_SCREENS 1920x1080)
    endif()
    set(others ${T_SCREENS})
    list(POP_FRONT others screen)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()

    set(names ${T_NAME})
    set(bus "")
    if(T_SESSION_BUS)
        set(bus dbus-run-session --)
    endif()
    if(T_DISPLAY)
        add_test(NAME ${T_NAME}
            COMMAND ${bus} ${TAMSEL_DISPLAY_RUNNER} xcb ${screen} $<TARGET_FILE:${T_NAME}>)
        foreach(other ${others})
            add_test(NAME ${T_NAME}_${other}
                COMMAND ${bus} ${TAMSEL_DISPLAY_RUNNER} xcb ${other} $<TARGET_FILE:${T_NAME}>)
            list(APPEND names ${T_NAME}_${other})
        endforeach()
        if(T_WAYLAND)
            add_test(NAME ${T_NAME}_wayland
                COMMAND ${bus} ${TAMSEL_DISPLAY_RUNNER} wayland ${screen} $<TARGET_FILE:${T_NAME}>)
            list(APPEND names ${T_NAME}_wayland)
        endif()
    else()
        add_test(NAME ${T_NAME} COMMAND ${bus} $<TARGET_FILE:${T_NAME}>)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    foreach(name ${names})
        # A configuration and a data folder of each run's own: nothing the user set or kept (the
        # download list) reaches a test, no test leaves settings behind for the user, and the runs of one test on other displays, which
        # may run at the same time, never see each other's settings.
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${env};XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.data"
            TIMEOUT ${T_TIMEOUT})
        # Debian's QtWebEngine frees some of Chromium's objects with a mismatched sized delete
        # inside its own binary: not our code, and only where the engine runs.
        if(T_BROWSER AND TAMSEL_SANITIZE)
            set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION
                "ASAN_OPTIONS=string_append:::new_delete_type_mismatch=0")
        endif()
    endforeach()
endfunction()
