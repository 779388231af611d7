// The field's model without Qt: keys as Qt's line edit takes them, and the history of whole
// states within its memory budget. The window's tests hold the same cases to Qt's own field.
#include "tasti_modello.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using morvessa::finestra::Punti;
using morvessa::finestra::TestoLungo;
using Modo = TestoLungo::Modo;

std::string Utf8(std::u16string_view testo) {
    std::string fuori;
    for (char16_t c : testo) {
        fuori += c < 0x80 ? std::string(1, static_cast<char>(c)) : "\\u" + std::to_string(c);
    }
    return fuori;
}

TestoLungo Con(std::u16string_view testo, std::size_t memoria = TestoLungo::Memoria) {
    TestoLungo t(memoria);
    t.Ricomincia(std::u16string(testo));
    return t;
}

void Premi(TestoLungo &t, std::initializer_list<std::string_view> tasti) {
    for (std::string_view tasto : tasti) {
        prove::Premi(t, tasto);
    }
}

TEST(TestoLungo, ITastiComeIlCampoDiQt) {
    for (const prove::Caso &caso : prove::Casi()) {
        TestoLungo t = Con(caso.testo);
        for (std::string_view tasto : caso.tasti) {
            prove::Premi(t, tasto);
        }
        EXPECT_EQ(Utf8(t.Testo()), Utf8(caso.atteso)) << caso.nome;
        EXPECT_EQ(t.Ora().punti.cursore, caso.punti.cursore) << caso.nome;
        EXPECT_EQ(t.Ora().punti.ancora, caso.punti.ancora) << caso.nome;
    }
}

// Which keys make one step together, and where undo and redo then go: each row's texts are
// those undo walks back through, from the last.
TEST(TestoLungo, IPassiDellaStoria) {
    struct Riga {
        const char *nome;
        std::u16string_view testo;
        std::initializer_list<std::string_view> tasti;
        std::vector<std::u16string_view> indietro;
    };
    const Riga righe[] = {
        {"typing merges", u"5", {"1", "2", "3"}, {u"5123", u"5"}},
        {"deleting merges", u"45", {"Backspace", "Backspace"}, {u"", u"45"}},
        {"typing after deleting is a step", u"45", {"Backspace", "7", "8"}, {u"478", u"4", u"45"}},
        {"a move ends the step", u"45", {"1", "Left", "2"}, {u"4521", u"451", u"45"}},
        {"typing over a selection is a step",
         u"45",
         {"Shift+Left", "7", "8"},
         {u"478", u"47", u"45"}},
        {"a word is a step", u"45", {"Ctrl+Backspace", "Ctrl+Backspace"}, {u"", u"45"}},
        {"a key that changes nothing is none",
         u"45",
         {"Del", "Home", "Backspace", "1"},
         {u"145", u"45"}},
    };
    for (const Riga &riga : righe) {
        TestoLungo t = Con(riga.testo);
        Premi(t, riga.tasti);
        for (std::size_t i = 0; i < riga.indietro.size(); ++i) {
            EXPECT_EQ(Utf8(t.Testo()), Utf8(riga.indietro[i])) << riga.nome << ", undo " << i;
            EXPECT_EQ(t.Annulla(), i + 1 < riga.indietro.size()) << riga.nome << ", undo " << i;
        }
        // And forward again to the last.
        while (t.Ripeti()) {
        }
        EXPECT_EQ(Utf8(t.Testo()), Utf8(riga.indietro.front())) << riga.nome;
    }
}

// A state comes back with its own cursor and selection; an edit after undo drops what redo had.
TEST(TestoLungo, AnnullareRendeLoStatoIntero) {
    TestoLungo t = Con(u"12345");
    Premi(t, {"Home", "Right", "Shift+Right", "Shift+Right"});
    Premi(t, {"Del"});
    ASSERT_EQ(Utf8(t.Testo()), "145");
    ASSERT_TRUE(t.Annulla());
    EXPECT_EQ(Utf8(t.Testo()), "12345");
    EXPECT_EQ(t.Ora().punti, (Punti{3, 1}));
    ASSERT_TRUE(t.Ripeti());
    EXPECT_EQ(t.Ora().punti, (Punti{1, 1}));
    ASSERT_TRUE(t.Annulla());
    Premi(t, {"9"});
    EXPECT_EQ(Utf8(t.Testo()), "1945");
    EXPECT_FALSE(t.PuoiRipetere());
    ASSERT_TRUE(t.Annulla());
    EXPECT_FALSE(t.PuoiAnnullare());
}

// Past the budget the oldest states go whole; the state now always stays.
TEST(TestoLungo, LaMemoria) {
    struct Riga {
        std::size_t memoria;   // bytes
        std::size_t annullati; // how many undos the history then holds
        char16_t primo;        // the oldest state kept: empty, or ten of this
    };
    // After the empty start, four texts of 10 characters (20 bytes each), each over the last.
    for (const Riga riga : {Riga{1000, 4, 0}, Riga{80, 4, 0}, Riga{79, 2, 'b'}, Riga{59, 1, 'c'},
                            Riga{39, 0, 'd'}, Riga{0, 0, 'd'}}) {
        TestoLungo t(riga.memoria);
        for (char16_t c : std::u16string_view(u"abcd")) {
            Premi(t, {"Ctrl+A"});
            t.Metti(std::u16string(10, c));
        }
        std::size_t annullati = 0;
        while (t.Annulla()) {
            ++annullati;
        }
        EXPECT_EQ(annullati, riga.annullati) << riga.memoria << " bytes";
        EXPECT_EQ(Utf8(t.Testo()),
                  Utf8(riga.primo == 0 ? std::u16string() : std::u16string(10, riga.primo)))
            << riga.memoria << " bytes";
    }
}

// What each edit tells assistive technology: where, what went and how much came.
TEST(TestoLungo, ICambi) {
    struct Riga {
        const char *nome;
        std::initializer_list<std::string_view> tasti;
        bool annulla;
        int da;
        std::u16string_view tolto;
        int messi;
    };
    const Riga righe[] = {
        {"typed", {"Home", "Right", "7"}, false, 1, u"", 1},
        {"a selection typed over", {"Home", "Shift+Right", "Shift+Right", "7"}, false, 0, u"12", 1},
        {"Backspace", {"Backspace"}, false, 4, u"5", 0},
        {"a word", {"Home", "Ctrl+Del"}, false, 0, u"12345", 0},
        {"undone", {"Home", "Right", "7"}, true, 1, u"7", 0},
    };
    for (const Riga &riga : righe) {
        TestoLungo t = Con(u"12345");
        t.PrendiCambio();
        Premi(t, riga.tasti);
        if (riga.annulla) {
            t.PrendiCambio();
            t.Annulla();
        }
        const TestoLungo::Cambio cambio = t.PrendiCambio();
        EXPECT_EQ(cambio.da, riga.da) << riga.nome;
        EXPECT_EQ(Utf8(cambio.tolto), Utf8(riga.tolto)) << riga.nome;
        EXPECT_EQ(cambio.messi, riga.messi) << riga.nome;
        const auto nessuno = [](const TestoLungo::Cambio &c) {
            return c.tolto.empty() && c.messi == 0;
        };
        EXPECT_TRUE(nessuno(t.PrendiCambio())) << riga.nome << ": told once";
        Premi(t, {"Left"});
        EXPECT_TRUE(nessuno(t.PrendiCambio())) << riga.nome << ": a move changes no text";
    }
}

} // namespace
