# Shared by the MinGW-w64 toolchain files: GRABNOOK_MINGW_TRIPLET,
# GRABNOOK_MINGW_THREADS and GRABNOOK_DEFAULT_DEPS name the compiler, its
# thread model and the folder of our static libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${GRABNOOK_MINGW_TRIPLET}-gcc-${GRABNOOK_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${GRABNOOK_MINGW_TRIPLET}-g++-${GRABNOOK_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${GRABNOOK_MINGW_TRIPLET}-windres)

# The static libraries scripts/win32-deps.sh builds. try_compile projects read
# this file again without the cache, so they are handed the prefix explicitly.
if(NOT GRABNOOK_DEPS_PREFIX)
    set(GRABNOOK_DEPS_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../build/${GRABNOOK_DEFAULT_DEPS})
endif()
cmake_path(NORMAL_PATH GRABNOOK_DEPS_PREFIX)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRABNOOK_DEPS_PREFIX)

# Search only the MinGW sysroot and our prefix, never the Linux host's libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${GRABNOOK_MINGW_TRIPLET} ${GRABNOOK_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The MinGW zlib package also ships an import library for zlib1.dll; the exe
# must carry zlib inside, so FindZLIB takes libz.a.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
