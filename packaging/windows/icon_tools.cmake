# The .ico writer, a program that runs on the build machine: included by the host build of a
# Windows cross build (host/) and by the Linux build's tests, each of which has defined
# tank_sprite_art (which draws the icon's design) and tank_warnings before.
find_package(ZLIB REQUIRED)

add_library(tank_windows_ico STATIC ${CMAKE_CURRENT_LIST_DIR}/ico_file.cpp)
target_link_libraries(tank_windows_ico PUBLIC tank_sprite_art PRIVATE ZLIB::ZLIB tank_warnings)

add_executable(tank_ico_writer ${CMAKE_CURRENT_LIST_DIR}/ico_writer.cpp)
target_link_libraries(tank_ico_writer PRIVATE tank_sprite_art tank_windows_ico tank_warnings)
