# Cross build for 32-bit Windows with MinGW-w64 (posix thread model, which
# GoogleTest's std::mutex needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# The static libraries scripts/win32-deps.sh builds. try_compile projects read
# this file again without the cache, so they are handed the prefix explicitly.
if(NOT GRABNOOK_WIN32_PREFIX)
    set(GRABNOOK_WIN32_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../build/win32-deps)
endif()
cmake_path(NORMAL_PATH GRABNOOK_WIN32_PREFIX)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRABNOOK_WIN32_PREFIX)

# Search only the MinGW sysroot and our prefix, never the Linux host's libraries.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${GRABNOOK_WIN32_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The MinGW zlib package also ships an import library for zlib1.dll; the exe
# must carry zlib inside, so FindZLIB takes libz.a.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
