/*
 * Turns the name of a key into one call on a TestoLungo and lists cases that say what a run of
 * such keys must leave behind. A case starts from its text with the cursor at the end, sends its
 * keys through Premi in order, and ends with a text and a pair of points to compare. Premi keeps
 * nothing between calls, so all that one key leaves for the next, cursor and selection included,
 * lives in the TestoLungo. The same cases can be played on a real line edit, since the keys are
 * plain names.
 */
#pragma once
// Keys, by the names Qt's QKeySequence gives them, played on the field's model; and cases of
// what Qt's own line edit does with them on a short text, which the window's tests hold both
// the model and Qt's field to.
#include "testo_lungo.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace prove {

using morvessa::finestra::Moto;
using morvessa::finestra::Punti;
using morvessa::finestra::TestoLungo;

// Looks the name up in two tables, one of movements and one of deletions, and types it if it is in
// neither and is one char long. An empty or longer unknown name changes nothing, so a misspelt key
// in a case shows only through its result.
inline void Premi(TestoLungo &testo, std::string_view tasto) {
    struct Movimento {
        std::string_view nome;
        Moto moto;
        bool estendi;
    };
    // Each Shift entry has the motion of its plain twin and differs only in estendi, which keeps
    // the selection's fixed end where it is. Ctrl+A needs no estendi, as Moto::Tutto selects by
    // itself.
    static constexpr Movimento Movimenti[] = {
        {"Home", Moto::Inizio, false},
        {"End", Moto::Fine, false},
        {"Left", Moto::Sinistra, false},
        {"Right", Moto::Destra, false},
        {"Ctrl+Left", Moto::ParolaPrima, false},
        {"Ctrl+Right", Moto::ParolaDopo, false},
        {"Shift+Home", Moto::Inizio, true},
        {"Shift+End", Moto::Fine, true},
        {"Shift+Left", Moto::Sinistra, true},
        {"Shift+Right", Moto::Destra, true},
        {"Ctrl+Shift+Left", Moto::ParolaPrima, true},
        {"Ctrl+Shift+Right", Moto::ParolaDopo, true},
        {"Ctrl+A", Moto::Tutto, false},
    };
    struct Cancellazione {
        std::string_view nome;
        Moto moto;
    };
    // A deletion is named by the motion whose stretch it removes: Ctrl+K cuts to Fine, so "12345"
    // with the cursor at 1 becomes "1". When something is selected the cases expect just the
    // selection to go, whatever the motion.
    static constexpr Cancellazione Cancellazioni[] = {
        {"Backspace", Moto::Sinistra},  {"Shift+Backspace", Moto::Sinistra},
        {"Del", Moto::Destra},          {"Ctrl+Backspace", Moto::ParolaPrima},
        {"Ctrl+Del", Moto::ParolaDopo}, {"Ctrl+K", Moto::Fine},
    };
    const auto *m = std::find_if(std::begin(Movimenti), std::end(Movimenti),
                                 [&](const Movimento &v) { return v.nome == tasto; });
    const auto *c = std::find_if(std::begin(Cancellazioni), std::end(Cancellazioni),
                                 [&](const Cancellazione &v) { return v.nome == tasto; });
    if (m != std::end(Movimenti)) {
        testo.Muovi(m->moto, m->estendi);
    } else if (c != std::end(Cancellazioni)) {
        testo.Taglia(c->moto);
    } else if (tasto.size() == 1) {
        // One char widens to one UTF-16 unit, which holds for ASCII only; a character of several
        // UTF-8 bytes fails the size test above. The array has no terminator, hence the explicit
        // length 1.
        const char16_t scritto[] = {static_cast<char16_t>(tasto[0])};
        testo.Scrivi({scritto, 1});
    }
    // Up, Down, Page Up and Page Down: a one-line field has no line to go to.
}

// The texts and names are views and pointers that own nothing, so they must refer to literals or
// other storage that outlives the table.
struct Caso {
    const char *nome;
    std::u16string_view testo; // with the cursor at its end, as setText leaves it
    std::vector<std::string_view> tasti;
    std::u16string_view atteso;
    // The moving end first, then the end that stays; equal when nothing is selected. Shift+Home
    // from the end of "12345" gives {0, 5}, Ctrl+A gives {5, 0}. Positions count UTF-16 units, so
    // a surrogate pair spans two.
    Punti punti;
};

// Blanks and Qt's word separators between digits, as in a number typed with a slip.
inline constexpr std::u16string_view Numeri = u"12.5e-3 4,7  89";

// Built on the first call and shared by reference afterwards. In Numeri, 15 units long, separators
// are words of their own and blanks go with the word before them: Ctrl+Right from 0 stops at 2, 3,
// 5, 6 and 8, and Ctrl+Left from the end at 13, 10 and 9.
inline const std::vector<Caso> &Casi() {
    static const std::vector<Caso> casi = {
        {"a part selected to the end",
         u"12345",
         {"Home", "Right", "Shift+End", "Del"},
         u"1",
         {1, 1}},
        {"three selected back",
         u"12345",
         {"End", "Shift+Left", "Shift+Left", "Shift+Left", "Del"},
         u"12",
         {2, 2}},
        {"Shift+Home from the end", u"12345", {"End", "Shift+Home"}, u"12345", {0, 5}},
        {"Left leaves a selection at its start",
         u"12345",
         {"Shift+Left", "Shift+Left", "Left"},
         u"12345",
         {3, 3}},
        {"Right leaves it at its end",
         u"12345",
         {"Home", "Shift+Right", "Shift+Right", "Right"},
         u"12345",
         {2, 2}},
        {"a selection taken back",
         u"12345",
         {"Home", "Shift+Right", "Shift+Left"},
         u"12345",
         {0, 0}},
        {"Shift+End, then Shift+Left",
         u"12345",
         {"Home", "Right", "Shift+End", "Shift+Left"},
         u"12345",
         {4, 1}},
        {"Up and Down move nothing",
         u"12345",
         {"Left", "Up", "x", "PgUp", "Down", "y", "PgDown"},
         u"1234xy5",
         {6, 6}},
        {"typed over a selection", u"12345", {"Shift+Left", "Shift+Left", "7"}, u"1237", {4, 4}},
        {"all, typed over", u"12345", {"Ctrl+A", "7"}, u"7", {1, 1}},
        {"Ctrl+A selects to the end", u"12345", {"Home", "Ctrl+A"}, u"12345", {5, 0}},
        {"Backspace at the start", u"12345", {"Home", "Backspace"}, u"12345", {0, 0}},
        {"Delete at the end", u"12345", {"Del"}, u"12345", {5, 5}},
        {"Shift+Backspace as Backspace", u"12345", {"Left", "Shift+Backspace"}, u"1235", {3, 3}},
        {"Backspace takes a selection",
         u"12345",
         {"Home", "Shift+Right", "Shift+Right", "Backspace"},
         u"345",
         {0, 0}},
        {"Ctrl+K from the cursor", u"12345", {"Home", "Right", "Ctrl+K"}, u"1", {1, 1}},
        {"Ctrl+K at the start", u"12345", {"Home", "Ctrl+K"}, u"", {0, 0}},
        {"words back", Numeri, {"Ctrl+Left", "Ctrl+Left", "Ctrl+Left"}, Numeri, {9, 9}},
        {"words on, selected",
         Numeri,
         {"Home", "Ctrl+Shift+Right", "Ctrl+Shift+Right"},
         Numeri,
         {3, 0}},
        {"a word on stops past the blanks",
         Numeri,
         {"Home", "Ctrl+Right", "Ctrl+Right", "Ctrl+Right", "Ctrl+Right", "Ctrl+Right"},
         Numeri,
         {8, 8}},
        {"a word back taken", Numeri, {"Ctrl+Backspace"}, u"12.5e-3 4,7  ", {13, 13}},
        {"a word on taken", Numeri, {"Home", "Ctrl+Del"}, u".5e-3 4,7  89", {0, 0}},
        {"blanks taken as a word",
         Numeri,
         {"Left", "Left", "Left", "Left", "Ctrl+Del"},
         u"12.5e-3 4,789",
         {11, 11}},
        {"a word selected back, deleted",
         Numeri,
         {"Ctrl+Shift+Left", "Del"},
         u"12.5e-3 4,7  ",
         {13, 13}},
        {"a pair of surrogates is one character",
         u"1\U0001F600"
         u"2",
         {"Left", "Left"},
         u"1\U0001F600"
         u"2",
         {1, 1}},
        {"and one for Backspace",
         u"1\U0001F600"
         u"2",
         {"Left", "Backspace"},
         u"12",
         {1, 1}},
        {"and one selected",
         u"1\U0001F600"
         u"2",
         {"Left", "Shift+Left"},
         u"1\U0001F600"
         u"2",
         {1, 3}},
        {"and one for Delete",
         u"1\U0001F600"
         u"2",
         {"Home", "Right", "Del"},
         u"12",
         {1, 1}},
    };
    return casi;
}

} // namespace prove
