# The player's text (the keys and what a player will notice) is written once, in README.md,
# between two marker comments; the manual page and the Windows zip's README.txt are made from it,
# so that the three say it the same way.
#
# tank_player_text(<markdown file> <roff variable> <plain text variable>)
#
# The part between the markers holds only what the two renderings know: a table whose rows are
# | `key` | what it does |, paragraphs, "- " items (continued by indented lines) and "### "
# headings; `code` and **bold** are the only markup.
set(TANK_PLAYER_TEXT_BEGIN "<!-- The player's text begins")
set(TANK_PLAYER_TEXT_END "<!-- The player's text ends")
# The plain text's lines, for Notepad's window and a terminal's 80 columns.
set(tank_player_text_width 76)

# Semicolons and square brackets are list syntax to CMake: they stand in as control characters
# while the text is split into lines and words.
string(ASCII 28 tank_protected_semicolon)
string(ASCII 29 tank_protected_open)
string(ASCII 30 tank_protected_close)
string(ASCII 31 tank_bold_on)
string(ASCII 27 tank_bold_off)

macro(tank_protect_list_syntax var)
    string(REPLACE ";" "${tank_protected_semicolon}" ${var} "${${var}}")
    string(REPLACE "[" "${tank_protected_open}" ${var} "${${var}}")
    string(REPLACE "]" "${tank_protected_close}" ${var} "${${var}}")
endmacro()

macro(tank_restore_list_syntax var)
    string(REPLACE "${tank_protected_semicolon}" ";" ${var} "${${var}}")
    string(REPLACE "${tank_protected_open}" "[" ${var} "${${var}}")
    string(REPLACE "${tank_protected_close}" "]" ${var} "${${var}}")
endmacro()

# Both markups become one mark of bold, which each rendering spells its own way.
function(tank_mark_bold text out)
    string(REGEX REPLACE "\\*\\*([^*]+)\\*\\*" "${tank_bold_on}\\1${tank_bold_off}" text "${text}")
    string(REGEX REPLACE "`([^`]+)`" "${tank_bold_on}\\1${tank_bold_off}" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(tank_roff_line text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    tank_mark_bold("${text}" text)
    string(REPLACE "${tank_bold_on}" "\\fB" text "${text}")
    string(REPLACE "${tank_bold_off}" "\\fR" text "${text}")
    # A line that starts with a dot or an apostrophe would be read as a request.
    if(text MATCHES "^[.']")
        set(text "\\&${text}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Words filled into lines of at most the width; the first line starts with <first>, the others
# with <rest>.
function(tank_plain_lines text first rest out)
    tank_mark_bold("${text}" text)
    string(REPLACE "${tank_bold_on}" "" text "${text}")
    string(REPLACE "${tank_bold_off}" "" text "${text}")
    string(REGEX REPLACE "[ \t]+" ";" words "${text}")
    set(result "")
    set(line "${first}")
    set(line_has_words FALSE)
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(line_has_words AND length GREATER tank_player_text_width)
            string(APPEND result "${line}\n")
            set(line "${rest}${word}")
        elseif(line_has_words)
            string(APPEND line " ${word}")
        else()
            string(APPEND line "${word}")
        endif()
        set(line_has_words TRUE)
    endforeach()
    set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

function(tank_player_text markdown roff_var text_var)
    file(READ "${markdown}" content)
    # The text is read when the build is configured: an edit must configure it again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${markdown}")
    string(FIND "${content}" "${TANK_PLAYER_TEXT_BEGIN}" begin)
    string(FIND "${content}" "${TANK_PLAYER_TEXT_END}" end)
    if(begin EQUAL -1 OR end LESS begin)
        message(FATAL_ERROR "${markdown} holds no player's text: it belongs between a line "
                            "'${TANK_PLAYER_TEXT_BEGIN} ... -->' and one '${TANK_PLAYER_TEXT_END} ... -->'")
    endif()
    math(EXPR length "${end} - ${begin}")
    string(SUBSTRING "${content}" ${begin} ${length} region)
    tank_protect_list_syntax(region)
    string(REPLACE "\n" ";" lines "${region}")
    # The first line is the opening marker.
    list(POP_FRONT lines)

    set(roff "")
    set(plain "")
    set(kind "")          # what <body> holds: "", paragraph or item
    set(body "")
    set(table_rows 0)
    # One more, empty line closes the last block.
    list(APPEND lines "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" stripped)
        # A block ends at an empty line, a row, a heading or the next item.
        if(kind AND (stripped STREQUAL "" OR stripped MATCHES "^(\\||### |- )"))
            tank_roff_line("${body}" roff_body)
            if(kind STREQUAL "paragraph")
                string(APPEND roff ".PP\n${roff_body}\n")
                tank_plain_lines("${body}" "" "" plain_body)
            else()
                string(APPEND roff ".IP \\(bu 2\n${roff_body}\n")
                tank_plain_lines("${body}" "- " "  " plain_body)
            endif()
            string(APPEND plain "${plain_body}\n")
            set(kind "")
        endif()
        if(table_rows GREATER 0 AND NOT stripped MATCHES "^\\|")
            string(APPEND plain "\n")
            set(table_rows 0)
        endif()
        if(stripped STREQUAL "")
            continue()
        elseif(stripped MATCHES "^\\|")
            math(EXPR table_rows "${table_rows} + 1")
            # The first row names the columns; the second only marks them out.
            if(table_rows LESS_EQUAL 2)
                continue()
            endif()
            if(NOT stripped MATCHES "^\\| *`?([^`|]+)`? *\\| *([^|]+[^ |]) *\\|$")
                message(FATAL_ERROR "${markdown}: a row of the keys' table is not "
                                    "'| `key` | what it does |': ${stripped}")
            endif()
            set(key "${CMAKE_MATCH_1}")
            set(action "${CMAKE_MATCH_2}")
            tank_roff_line("${action}" roff_action)
            string(APPEND roff ".TP\n.B ${key}\n${roff_action}\n")
            # The actions line up in a column past the longest key, "space".
            string(LENGTH "${key}" key_length)
            math(EXPR gap "9 - ${key_length}")
            string(REPEAT " " ${gap} padding)
            tank_plain_lines("${action}" "  ${key}${padding}" "           " plain_row)
            string(APPEND plain "${plain_row}")
        elseif(stripped MATCHES "^### (.+)$")
            set(heading "${CMAKE_MATCH_1}")
            string(TOUPPER "${heading}" upper)
            string(APPEND roff ".SH ${upper}\n")
            string(APPEND plain "${heading}\n\n")
        elseif(stripped MATCHES "^- (.+)$")
            set(kind item)
            set(body "${CMAKE_MATCH_1}")
        elseif(kind)
            string(APPEND body " ${stripped}")
        else()
            set(kind paragraph)
            set(body "${stripped}")
        endif()
    endforeach()
    tank_restore_list_syntax(roff)
    tank_restore_list_syntax(plain)
    # The roff is put into a page whose own lines follow it.
    string(REGEX REPLACE "\n$" "" roff "${roff}")
    string(REGEX REPLACE "\n+$" "\n" plain "${plain}")
    set(${roff_var} "${roff}" PARENT_SCOPE)
    set(${text_var} "${plain}" PARENT_SCOPE)
endfunction()
