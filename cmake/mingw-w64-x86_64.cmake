# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model, for std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRV_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${BRV_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRV_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${BRV_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${BRV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Prefer the static zlib so that brimvault.exe needs no zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
# ctest runs the Windows binaries under Wine, in the test run's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-run)
