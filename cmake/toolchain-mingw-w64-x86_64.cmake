# Cross build for 64-bit Windows with Debian's MinGW-w64 (package mingw-w64):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake
# The compilers of the POSIX thread model: the win32 model of GCC 12 has no
# std::thread, which the host's worker pool needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VL_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs carry their C++ and thread runtimes, so they start without any
# MinGW DLL beside them (under Wine as on a learner's machine).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Tests run under Wine here.
find_program(VL_WINE NAMES wine)
if(VL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VL_WINE})
endif()
