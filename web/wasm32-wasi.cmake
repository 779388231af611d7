# The core for the browser: clang with Debian's WebAssembly C and C++ libraries.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(MORVESSA_CLANG_VERSIONE 22 CACHE STRING "The clang that builds for WebAssembly")
set(CMAKE_CXX_COMPILER clang++-${MORVESSA_CLANG_VERSIONE})
# Debian's libraries live under the wasm32-wasi triple, which clang 22 calls deprecated.
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_FLAGS_INIT "-Wno-deprecated -fno-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wno-deprecated")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
