# The product: 32-bit Windows (i686). The win32 thread model keeps the posix
# threads library out of the program: it imports GetTickCount64 (Windows
# Vista on) and the vectored exception handlers (XP on). The tests need the
# posix model, so this build makes the program only.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(GRABNOOK_MINGW_THREADS win32)
set(GRABNOOK_MINGW_TRIPLET i686-w64-mingw32)
set(GRABNOOK_DEFAULT_DEPS win32-deps)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
