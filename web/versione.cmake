# cmake -DMODELLO=sw.js -DUSCITA=file -DCONTENUTI="a|b|..." -P versione.cmake
# Writes the service worker with its cache named after the site's contents: the first 16 hex
# digits of the SHA-256 of the files one after the other, so that a new page replaces the
# cached one. The name stands where the model has @VERSIONE@.
include(${CMAKE_CURRENT_LIST_DIR}/unisci.cmake)
set(insieme ${USCITA}.contenuti)
morvessa_unisci_file(${insieme} "${CONTENUTI}")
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
