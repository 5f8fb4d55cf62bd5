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

# Exceptions are off by default there: a throw would abort, and the components catch. JavaScript's
# kind rather than WebAssembly's own: with those, JavaScriptCore (Safari's, and every browser's on
# iPhone and iPad) handed a handler's error past the application's own catch to the entry point's
# round it, at -O1 to -O3, and its versions have had other faults there since. The price, measured:
# about 2 KB more to download and some 20 ns more a handler.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# A build folder made before keeps its first flags: WebAssembly's exceptions change over there too.
foreach(flags CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS)
    if("$CACHE{${flags}}" MATCHES "-fwasm-exceptions")
        string(REPLACE "-fwasm-exceptions" "-fexceptions" changed "$CACHE{${flags}}")
        set(${flags} "${changed}" CACHE STRING "" FORCE)
    endif()
endforeach()
# The same at build time, when the linker runs its node tools.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
