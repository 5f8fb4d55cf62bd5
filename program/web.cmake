# The program in a browser: the components on the page's widget set, as tank.js and tank.wasm,
# beside the page's own files in the site's folder.
set(TANK_WEB_SITE_DIR ${PROJECT_BINARY_DIR}/site CACHE INTERNAL "The web site's folder")
add_executable(tank web_main.cpp)
target_link_libraries(tank PRIVATE tank_widgets_web tank_warnings)
set_target_properties(tank PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${TANK_WEB_SITE_DIR})
# Only what a page needs: no file system (the pictures and the layout are built in), memory that
# may grow, the runtime kept after main has returned (the browser runs the loop), and no eval,
# which the page's content security policy forbids. The build type's own optimization stands:
# -O3 gives less to download after compression than -Oz, and a start that runs fewer functions,
# each of which a browser compiles the first time it is called.
target_link_options(tank PRIVATE -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=0 -sDYNAMIC_EXECUTION=0 -sMINIFY_HTML=0)

set(page_copies)
foreach(file IN LISTS TANK_WEB_PAGE_FILES)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${TANK_WEB_SITE_DIR}/${name}
                       COMMAND ${CMAKE_COMMAND} -E copy ${file} ${TANK_WEB_SITE_DIR}/${name}
                       DEPENDS ${file}
                       VERBATIM)
    list(APPEND page_copies ${TANK_WEB_SITE_DIR}/${name})
endforeach()
add_custom_target(tank_page ALL DEPENDS ${page_copies})
