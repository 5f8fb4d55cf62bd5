# The program on Windows: the components on the Win32 widget set, a desktop program (no console
# window opens with it). The toolchain links the C and C++ runtimes in, so that it imports only
# Windows' own DLLs and runs from a bare folder; the installer and the zip stage it themselves.
add_executable(tank WIN32 win32_main.cpp)
target_link_libraries(tank PRIVATE tank_widgets_win32 tank_windows_resources tank_warnings)
