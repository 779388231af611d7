# cmake -DPAGINA=file -DLIMITE=bytes -P misura.cmake
# The one-file page must stay small enough to open at once on a slow line; a page that has
# grown past the limit is removed, so that the next build tries again rather than keep it.
file(SIZE ${PAGINA} byte)
if(byte GREATER LIMITE)
    file(REMOVE ${PAGINA})
    message(FATAL_ERROR "${PAGINA}: ${byte} bytes, larger than the page's limit of ${LIMITE}")
endif()
