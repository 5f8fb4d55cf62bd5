# The installer and the portable zip of tank.exe; included by CMakeLists.txt when the build makes
# the program.
include(${PROJECT_SOURCE_DIR}/cmake/source_date.cmake)

# Every time in the installer and the zip is the source's: SOURCE_DATE_EPOCH, else the last
# commit's, else the release date.
tank_source_date_epoch(${TANK_RELEASE_DATE} TANK_SOURCE_DATE_EPOCH)

# What the installer and the zip hold, staged: the program without its symbols, and the texts
# with Windows' line ends, under names that Windows opens.
set(stage ${CMAKE_CURRENT_BINARY_DIR}/stage)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
# The keys and what a player will notice, as README.md says them.
include(${PROJECT_SOURCE_DIR}/cmake/player_text.cmake)
tank_player_text(${PROJECT_SOURCE_DIR}/README.md TANK_PLAYER_TEXT_ROFF TANK_PLAYER_TEXT_PLAIN)
# configure_file gives Windows' line ends to the template's own lines, not to those of a value.
string(REPLACE "\n" "\r\n" TANK_PLAYER_TEXT_PLAIN "${TANK_PLAYER_TEXT_PLAIN}")
configure_file(README.txt.in ${stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
add_custom_command(
    OUTPUT ${stage}/tank.exe
    # strip stamps the program's header with the time, or with SOURCE_DATE_EPOCH where it is set.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TANK_SOURCE_DATE_EPOCH}
            ${CMAKE_STRIP} --strip-all -o ${stage}/tank.exe $<TARGET_FILE:tank>
    DEPENDS tank
    COMMENT "Staging tank.exe without its symbols"
    VERBATIM)

find_program(TANK_MAKENSIS makensis DOC "NSIS's compiler, for the Windows installer")
set(installer ${CMAKE_CURRENT_BINARY_DIR}/tank-${PROJECT_VERSION}-win64-setup.exe)
set(installer_script ${CMAKE_CURRENT_BINARY_DIR}/tank.nsi)
configure_file(tank.nsi.in ${installer_script} @ONLY)
if(TANK_MAKENSIS)
    add_custom_command(
        OUTPUT ${installer}
        COMMAND ${TANK_MAKENSIS} -V2 -DTANK_STAGE=${stage} -DTANK_OUTFILE=${installer} ${installer_script}
        DEPENDS ${stage}/tank.exe ${stage}/LICENSE.txt ${TANK_ICO} ${installer_script}
        COMMENT "Making the Windows installer"
        VERBATIM)
    add_custom_target(windows-installer DEPENDS ${installer})
else()
    add_custom_target(windows-installer
        COMMAND ${CMAKE_COMMAND} -E echo "The Windows installer needs makensis (Debian: nsis)"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endif()

set(zip ${CMAKE_CURRENT_BINARY_DIR}/tank-${PROJECT_VERSION}-win64.zip)
set(zip_files ${stage}/tank.exe ${stage}/LICENSE.txt ${stage}/README.txt)
add_custom_command(
    OUTPUT ${zip}
    COMMAND ${TANK_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/make_zip.py ${TANK_SOURCE_DATE_EPOCH} ${zip} ${zip_files}
    DEPENDS ${zip_files} ${CMAKE_CURRENT_SOURCE_DIR}/make_zip.py
    COMMENT "Making the portable zip"
    VERBATIM)
add_custom_target(windows-zip DEPENDS ${zip})
