# Cross-builds the Windows console program with mingw-w64 (Debian: g++-mingw-w64-x86-64-posix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KISTWART_MINGW_PREFIX x86_64-w64-mingw32)
# GoogleTest's project enables C as well.
find_program(CMAKE_C_COMPILER NAMES ${KISTWART_MINGW_PREFIX}-gcc-posix ${KISTWART_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${KISTWART_MINGW_PREFIX}-g++-posix ${KISTWART_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KISTWART_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KISTWART_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The .exe runs alone: the compiler's own libraries go into it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs built here run under wine (the test runs and test discovery).
find_program(KISTWART_WINE NAMES wine wine64)
if(KISTWART_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KISTWART_WINE})
endif()
