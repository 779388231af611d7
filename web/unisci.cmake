# cmake -DUSCITA=file -DPARTI="a|b|..." -P unisci.cmake
# Writes the parts one after the other into one file, byte for byte (the page's scripts, the
# service worker's fingerprint). Included, it only defines the function.
function(morvessa_unisci_file uscita parti)
    string(REPLACE "|" ";" parti "${parti}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parti} OUTPUT_FILE ${uscita}
                    RESULT_VARIABLE esito)
    if(NOT esito EQUAL 0)
        file(REMOVE ${uscita})
        message(FATAL_ERROR "cannot join ${parti} into ${uscita}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    morvessa_unisci_file(${USCITA} "${PARTI}")
endif()
