/*
 * Looks a command-line word up in the option table, returning the first matching entry or null.
 */
#include "opzioni.hpp"

namespace morvessa::riga {

const Opzione *TrovaOpzione(std::string_view parola) {
    for (const Opzione &opzione : Opzioni) {
        if (parola == opzione.nome || (!opzione.altroNome.empty() && parola == opzione.altroNome)) {
            return &opzione;
        }
        // Requiring = right after the name keeps --tol-width from matching --tol-w.
        if (!opzione.argomento.empty() && parola.starts_with(opzione.nome) &&
            parola.size() > opzione.nome.size() && parola[opzione.nome.size()] == '=') {
            return &opzione;
        }
    }
    return nullptr;
}

} // namespace morvessa::riga
