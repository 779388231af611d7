#pragma once

#include "esiti.hpp"

#include <string_view>

namespace morvessa {

// What the first of the three fields holds: the strip's width going forward, the target Zc
// for the inverse.
enum class PrimoCampo : std::uint8_t { Larghezza, Impedenza };

// Each field, for the outcomes that name it.
enum class RuoloCampo : std::uint8_t { Larghezza, Impedenza, Spessore, Costante };

// One field's check with the window's rules, before it is read: Ok, or the outcome that says
// the field is empty or holds a forbidden character.
Esito ControllaIngresso(RuoloCampo ruolo, std::string_view testo);

// The three fields read as numbers, or the outcome that stops the calculation.
struct Ingressi {
    Esito esito = Esito::Ok;
    double primo = 0;    // w in mm, or the target Zc in ohms
    double spessore = 0; // h in mm, never zero when esito is Ok
    double costante = 0; // er
};

// The one check every calculation makes: the fields in the order given, each with the
// window's rules, only the first that fails reported; then each number must be finite, in
// the same order, and h must not be zero.
Ingressi LeggiIngressi(PrimoCampo primo, std::string_view a, std::string_view h,
                       std::string_view er);

} // namespace morvessa
