#pragma once

#include "decimale.hpp"
#include "esiti.hpp"
#include "linea.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace morvessa {

// What a board's spread does to the line: the lowest and highest Zc and kv that the window
// shows anywhere in the box w ± dw, h ± dh, er ± der. For er >= 1, Zc and kv fall as w/h grows
// and as er grows, so both extremes stand at corners: the lowest at (w + dw, h - dh, er + der),
// the highest at (w - dw, h + dh, er - der). A box that reaches er below 1 is refused, where
// that no longer holds.
// The one bound of the tables where, in double arithmetic, Zc rises as w/h grows: by at most
// two ulps, as the tests measure.
inline constexpr double GiuntoFuoriOrdine = 0.7;

struct EsitoTolleranze {
    Esito esito = Esito::Ok;
    // The two corners as field texts, worked out exactly in decimal ("3" and "0.05" give
    // "3.05"), in the order w, h, er: typed into the window, each shows the figures below.
    std::array<std::string, 3> angoloBasso, angoloAlto;
    // The lowest Zc and kv, the highest: the figures of the table's Limitate, each worked out
    // once from these (CalcolaLimitate).
    Linea bassa{}, alta{};
};

// A tolerance as typed: an amount, or a share of the nominal value in percent.
struct Tolleranza {
    Decimale valore;
    bool percento = false;

    // The amount around that nominal value.
    Decimale Attorno(const Decimale &nominale) const;
};

// The one check of a tolerance text: a non-negative number, alone or followed by '%'; no value
// for anything else.
std::optional<Tolleranza> LeggiTolleranza(std::string_view testo);

// A tolerance text made absolute: LeggiTolleranza's, around the nominal value.
std::optional<Decimale> LeggiTolleranza(std::string_view testo, const Decimale &nominale);

// The field texts as the window takes them, and each tolerance as a text: a non-negative
// number ("0.05") or one followed by '%' ("10%", of the field's own value). The fields are
// checked first, as "Calcola" checks them; a box that crosses w/h = 0.1 or 10, makes h zero or
// less or er less than 1 gives the outcome that names that limit.
EsitoTolleranze CalcolaTolleranze(std::string_view w, std::string_view h, std::string_view er,
                                  std::string_view dw, std::string_view dh, std::string_view der);

// The same with tolerances already read, for a caller that checks each text once and uses it
// for many lines.
EsitoTolleranze CalcolaTolleranze(std::string_view w, std::string_view h, std::string_view er,
                                  const Tolleranza &dw, const Tolleranza &dh,
                                  const Tolleranza &der);

} // namespace morvessa
