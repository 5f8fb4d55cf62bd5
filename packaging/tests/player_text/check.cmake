# Renders the fixture's player's text and compares it with the expected manual page fragment and
# plain text. Guards against the markup, the list syntax that CMake reads in a text (semicolons,
# brackets), a line that roff would read as a request, and the plain text's filling going wrong.
#   cmake -DSOURCE_DIR=<project> -DHERE=<this folder> -P check.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/player_text.cmake)
tank_player_text(${HERE}/fixture.md roff plain)
set(failed FALSE)
foreach(kind roff plain)
    file(READ ${HERE}/expected.${kind} expected)
    # The roff is put into a page whose own next line follows it: it has no final line end.
    if(kind STREQUAL "roff")
        string(REGEX REPLACE "\n$" "" expected "${expected}")
    endif()
    if(NOT "${${kind}}" STREQUAL "${expected}")
        message("The ${kind} rendering differs from expected.${kind}; it is:\n${${kind}}")
        set(failed TRUE)
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "The player's text is rendered wrongly")
endif()
