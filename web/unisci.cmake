# cmake -DUSCITA=file -DPARTI="a|b|..." -P unisci.cmake
# Writes the parts one after the other into one file, byte for byte (the page's scripts).
string(REPLACE "|" ";" PARTI "${PARTI}")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${PARTI} OUTPUT_FILE ${USCITA}
                RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
    file(REMOVE ${USCITA})
    message(FATAL_ERROR "cannot join ${PARTI} into ${USCITA}")
endif()
