# Fails unless the program's PE header says "large address aware": the 32-bit
# program then has 4 GB of address space on 64-bit Windows instead of 2 GB.
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<program.exe> -P CheckLargeAddressAware.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE header RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
# The characteristics block lists each flag of the file header on a line of its own.
if(NOT header MATCHES "\n[ \t]*large address aware\n")
    message(FATAL_ERROR "${PROGRAM} is not large address aware")
endif()
message(STATUS "${PROGRAM} is large address aware")
