# cmake -DMODELLO=sw.js -DUSCITA=file -DCONTENUTI="a|b|..." -P versione.cmake
# Writes the service worker with its cache named after the site's contents: the first 16 hex
# digits of the SHA-256 of the files one after the other, so that a new page replaces the
# cached one. The name stands where the model has @VERSIONE@.
string(REPLACE "|" ";" CONTENUTI "${CONTENUTI}")
set(insieme ${USCITA}.contenuti)
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${CONTENUTI} OUTPUT_FILE ${insieme}
                RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
    file(REMOVE ${insieme})
    message(FATAL_ERROR "cannot read the site's files ${CONTENUTI}")
endif()
file(SHA256 ${insieme} impronta)
file(REMOVE ${insieme})
string(SUBSTRING ${impronta} 0 16 versione)
file(READ ${MODELLO} testo)
string(FIND "${testo}" "@VERSIONE@" dove)
if(dove LESS 0)
    message(FATAL_ERROR "${MODELLO} has no @VERSIONE@")
endif()
string(REPLACE "@VERSIONE@" "${versione}" testo "${testo}")
file(WRITE ${USCITA} "${testo}")
