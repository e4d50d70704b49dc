# libdeflate, built with our patch by scripts/win32-deps.sh into the deps
# prefix (build/native-deps for the native builds): Debian's own package lacks
# the patch, so it must not be found instead.
if(NOT GRABNOOK_DEPS_PREFIX)
    set(GRABNOOK_DEPS_PREFIX ${PROJECT_SOURCE_DIR}/build/native-deps)
endif()
set(libdeflate_archive ${GRABNOOK_DEPS_PREFIX}/lib/libdeflate.a)
if(NOT EXISTS ${libdeflate_archive})
    message(FATAL_ERROR "${libdeflate_archive} is missing: run scripts/win32-deps.sh "
                        "(native, i686 or x86_64, as the build needs).")
endif()
add_library(libdeflate STATIC IMPORTED)
set_target_properties(libdeflate PROPERTIES
    IMPORTED_LOCATION ${libdeflate_archive}
    INTERFACE_INCLUDE_DIRECTORIES ${GRABNOOK_DEPS_PREFIX}/include)
