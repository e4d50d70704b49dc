# The same sources for 64-bit Windows: the build the Wine tests run where the
# machine's kernel cannot execute 32-bit programs (and so no 32-bit Wine).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
# GoogleTest's std::mutex needs the posix thread model.
set(GRABNOOK_MINGW_THREADS posix)
set(GRABNOOK_MINGW_TRIPLET x86_64-w64-mingw32)
set(GRABNOOK_DEFAULT_DEPS win64-deps)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
