# Building for the browser with Debian's Emscripten, as the `web` preset does; scripts/web builds
# with it. Programs built here run under node: the generator that the build runs and, through
# CTest, the unit tests.
# Emscripten's linker loads acorn and the like with require(), which finds Debian's node modules
# only there when the node on the PATH is not Debian's own.
set(ENV{NODE_PATH} /usr/share/nodejs)

# node 20 would fetch the .wasm through its URL parser and fail; a file read is what a program
# run here needs. (emcmake's own emulator also passes a flag that node 20 rejects.)
find_program(TANK_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TANK_NODE} --no-experimental-fetch CACHE STRING
    "How the build runs what it made")
# After ours, so that its own choice of emulator yields to it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Exceptions are off by default there: a throw would abort, and the components catch. The
# WebAssembly kind rather than JavaScript's: a call that may throw then stays inside the program
# instead of going out to JavaScript and back, which made the start slower and the program bigger.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
# The same at build time, when the linker runs its node tools.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
