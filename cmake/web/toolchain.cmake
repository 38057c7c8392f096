# The WebAssembly build (scripts/build-web): emscripten's own toolchain, found
# through the `emcc` on the path, with what the game needs on top of it.
#
# - Exceptions are caught in WebAssembly itself: the game contains a failure
#   by catching it, and emscripten's default would ignore the throw.
# - emscripten's JavaScript optimiser, run at link time, needs the `acorn`
#   module, which Debian installs where the machine's Node.js does not look;
#   links run with NODE_PATH pointing there.

find_program(QOR_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${QOR_EM_CONFIG} EMSCRIPTEN_ROOT
  OUTPUT_VARIABLE QOR_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${QOR_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")

find_path(QOR_ACORN_MODULES acorn/package.json
  PATHS /usr/share/nodejs /usr/lib/nodejs /usr/local/lib/node_modules
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(QOR_ACORN_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QOR_ACORN_MODULES})
endif()
