#include "lettura.hpp"

#include "scansione.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace morvessa {

double LeggiNumero(std::string_view testo) {
    const FormaNumero forma = ScandisciNumero(testo);
    if (!forma.Numero()) {
        return 0.0;
    }

    // The decimal order of magnitude of the first significant digit, so that a reading out of
    // range can tell overflow from underflow; none when every digit is zero.
    std::int64_t ordine = 0;
    if (const auto k = forma.intere.find_first_not_of('0'); k != std::string_view::npos) {
        ordine = static_cast<std::int64_t>(forma.intere.size() - 1 - k);
    } else if (const auto j = forma.decimali.find_first_not_of('0'); j != std::string_view::npos) {
        ordine = -1 - static_cast<std::int64_t>(j);
    } else {
        return forma.negativo ? -0.0 : 0.0;
    }

    // from_chars takes no leading '+', and is locale-independent and correctly rounded.
    double valore = 0.0;
    const char *const daLeggere = testo.data() + (forma.segno && !forma.negativo ? 1 : 0);
    const auto esito =
        std::from_chars(daLeggere, testo.data() + forma.fine, valore, std::chars_format::general);
    if (esito.ec == std::errc::result_out_of_range) {
        const double modulo =
            ordine + forma.esponente > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return forma.negativo ? -modulo : modulo;
    }
    return valore;
}

} // namespace morvessa
