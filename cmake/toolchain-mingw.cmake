# Cross-builds 64-bit Windows programs on Linux with MinGW-w64 (the -posix thread model, which
# std::thread and GoogleTest need) and runs what the build and CTest execute under Wine.
#
# The libraries the Windows build links statically (libjpeg-turbo, GoogleTest) are built for
# MinGW by scripts/setup-windows.sh into build-windows-deps/prefix; CIPHERDISK_WINDOWS_DEPS
# names another such prefix.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw_triplet}-windres)

# The default follows this file rather than the project being configured, so that CMake's own
# check projects, a library built with this file and the program itself all see the same prefix.
get_filename_component(_cipherdisk_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CIPHERDISK_WINDOWS_DEPS "${_cipherdisk_root}/build-windows-deps/prefix"
    CACHE PATH "Prefix holding the MinGW builds of libjpeg-turbo and GoogleTest")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CIPHERDISK_WINDOWS_DEPS)

# Headers, libraries and package files come only from the MinGW sysroot and the deps prefix, so
# that find_package(JPEG) and find_package(GTest) can never pick up the Linux builds; programs
# (nasm, the code generators) are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw_triplet} "${CIPHERDISK_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A self-contained .exe: no libgcc, libstdc++ or winpthread DLLs to ship beside it or to find
# under Wine.
set(_mingw_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_mingw_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# CTest, gtest_discover_tests and add_custom_command run the built .exe files through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${_cipherdisk_root}/scripts/wine-run.sh")
