# cmake -DSITO=folder -DTENERE="a|b|..." -P pulisci.cmake
# The site's folder is copied to a host as it is, so it holds the site's files and nothing
# else: whatever an earlier build left there and this one does not write is removed.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" TENERE "${TENERE}")
file(GLOB presenti LIST_DIRECTORIES true RELATIVE ${SITO} ${SITO}/*)
foreach(nome IN LISTS presenti)
    if(NOT nome IN_LIST TENERE)
        file(REMOVE_RECURSE ${SITO}/${nome})
    endif()
endforeach()
