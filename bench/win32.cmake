# The bare window on Windows: the floor that bench/run measures the game against under Wine (its
# smoke pass is the host build's, where it is told where this build is).
add_executable(tank_bare_window WIN32 bare_window_win32.cpp)
target_compile_definitions(tank_bare_window PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
target_link_libraries(tank_bare_window PRIVATE tank_warnings)

# That it runs, with no timing judged: a first frame on Wine's null display driver, in the prefix
# of the widget set's tests (it chooses that driver).
set(win32_test_prefix ${CMAKE_BINARY_DIR}/tests/widgets/win32/wine-prefix)
add_test(NAME bench_smoke_bare_window
         COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${win32_test_prefix} WINEDEBUG=-all
                 WINEDLLOVERRIDES=winemenubuilder.exe=d
                 wine $<TARGET_FILE:tank_bare_window> --quit-after-first-frame)
set_tests_properties(bench_smoke_bare_window PROPERTIES LABELS bench-smoke TIMEOUT 60
                     FIXTURES_REQUIRED win32_wine)
