# Links every program with SOURCE_DATE_EPOCH set, which ld writes as the PE
# time stamp in place of the time of the link: the caller's value, or else the
# time of the commit checked out. A changed value relinks the product.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(GRABNOOK_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE GRABNOOK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        message(FATAL_ERROR "Not a git checkout: set SOURCE_DATE_EPOCH to the sources' time")
    endif()
endif()
if(NOT GRABNOOK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a count of seconds: '${GRABNOOK_SOURCE_DATE_EPOCH}'")
endif()
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${GRABNOOK_SOURCE_DATE_EPOCH}")
set(GRABNOOK_SOURCE_DATE_FILE ${PROJECT_BINARY_DIR}/source-date-epoch)
file(CONFIGURE OUTPUT ${GRABNOOK_SOURCE_DATE_FILE} CONTENT "${GRABNOOK_SOURCE_DATE_EPOCH}\n")
