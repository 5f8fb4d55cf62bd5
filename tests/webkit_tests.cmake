# The browser tests' second engine: WebKitGTK's MiniBrowser through WebKitWebDriver, driven by the
# Selenium project's client (selenium-webdriver, pinned by tests/package-lock.json and installed
# by scripts/web with npm ci into the build's node/node_modules), each file on an Xvfb of its own.
# Where any of that is missing the WebKit runs are not registered, and configuring says so.
include_guard(GLOBAL)

find_program(TANK_WEBKIT_DRIVER WebKitWebDriver)
find_program(TANK_XVFB Xvfb)
# (outside the WebAssembly build's root, which a browser for its tests is)
find_file(TANK_MINIBROWSER MiniBrowser PATHS /usr/lib/x86_64-linux-gnu/webkit2gtk-4.1
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# tank_add_webkit_tests(<prefix> <label> CASES <case>... [EXCEPT <case>...] [SERIAL <case>...]
#                       DIRECTORY <dir> TIMEOUT <seconds> ENVIRONMENT <list>)
# One test <prefix>.<case> for each <case>_test.js of <dir> but those EXCEPT names.
function(tank_add_webkit_tests prefix label)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "DIRECTORY;TIMEOUT;ENVIRONMENT" "CASES;EXCEPT;SERIAL")
    set(node_modules ${CMAKE_BINARY_DIR}/node/node_modules)
    foreach(needed TANK_WEBKIT_DRIVER TANK_XVFB TANK_MINIBROWSER)
        if(NOT ${needed})
            message(STATUS "No ${needed}: the ${label} tests are not registered")
            return()
        endif()
    endforeach()
    if(NOT EXISTS ${node_modules}/selenium-webdriver/package.json)
        message(STATUS "No selenium-webdriver in ${node_modules} (scripts/web test installs "
                       "it): the ${label} tests are not registered")
        return()
    endif()
    foreach(case IN LISTS arg_CASES)
        if(case IN_LIST arg_EXCEPT)
            continue()
        endif()
        add_test(NAME ${prefix}.${case} COMMAND ${TANK_NODE} ${arg_DIRECTORY}/${case}_test.js)
        set_tests_properties(${prefix}.${case} PROPERTIES
            LABELS ${label}
            ENVIRONMENT "TANK_BROWSER_ENGINE=webkit;NODE_PATH=${node_modules};TANK_XVFB=${TANK_XVFB};TANK_WEBKIT_DRIVER=${TANK_WEBKIT_DRIVER};TANK_MINIBROWSER=${TANK_MINIBROWSER};${arg_ENVIRONMENT}"
            TIMEOUT ${arg_TIMEOUT})
        if(case IN_LIST arg_SERIAL)
            set_tests_properties(${prefix}.${case} PROPERTIES RUN_SERIAL TRUE)
        endif()
    endforeach()
endfunction()
