# The product: 32-bit Windows (i686).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(GRABNOOK_MINGW_TRIPLET i686-w64-mingw32)
set(GRABNOOK_DEFAULT_DEPS win32-deps)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
