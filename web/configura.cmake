# cmake -DSORGENTE=dir -DGENERATORE=name -P configura.cmake
# Configures the native tools' tree (the "strumenti" preset) and says nothing unless it fails,
# when it shows everything CMake said.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SORGENTE} --preset strumenti -G ${GENERATORE}
                OUTPUT_VARIABLE detto ERROR_VARIABLE detto RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
    message(FATAL_ERROR "the strumenti preset does not configure:\n${detto}")
endif()
