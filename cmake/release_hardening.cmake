# Optimised builds carry the hardening Debian's dpkg-buildflags gives every package (with
# hardening=+all), and name no build path in what they produce, so that two builds of one
# source give the same bytes. Debug builds stay as they are: the sanitizer build brings its
# own instrumentation, and a debugger wants the real paths.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(hardened_configs "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_definitions("$<${hardened_configs}:_FORTIFY_SOURCE=2>")
# WebAssembly has no stack protector's runtime (its guard stays undefined at the link), and its
# memory is checked by the engine anyway.
if(EMSCRIPTEN)
    set(stack_protector "")
else()
    set(stack_protector "-fstack-protector-strong;")
endif()
add_compile_options(
    "$<${hardened_configs}:${stack_protector}-Wformat;-Werror=format-security;-Wdate-time>"
    "$<${hardened_configs}:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.;-ffile-prefix-map=${CMAKE_BINARY_DIR}=.>")
# MinGW keeps the stack protector's and the fortified functions' runtime in libssp, which GCC
# links only when the link itself asks for the protector.
if(MINGW)
    add_link_options("$<${hardened_configs}:-fstack-protector-strong>")
endif()
# Read-only relocations are ELF's; a Windows program has no such segment.
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    add_link_options("$<${hardened_configs}:LINKER:-z,relro;LINKER:-z,now>")
endif()
