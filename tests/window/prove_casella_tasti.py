#!/usr/bin/python3
"""The w field under real X keys, clicks and clipboards (xdotool and xclip under Xvfb),
played against a model of its text and of its history: what Qt's own line edit would hold.
The field's whole text is read over AT-SPI.

    dbus-run-session -- python3 prove_casella_tasti.py PROGRAM
"""

import os
import subprocess
import sys
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from schermo import LIMITE, Attendi as AttendiStato, ConIlProgramma, EventiGLib, Termina  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from controlli import Geometria  # noqa: E402


def Attendi(condizione, secondi=LIMITE):
    return AttendiStato(condizione, secondi, passo=EventiGLib, fallisce=False)


class CasellaSottoITasti(ConIlProgramma):
    AMBIENTE = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        os.environ["DISPLAY"] = cls.schermo
        Atspi.init()
        cls.possessori = []

    def setUp(self):
        super().setUp()

        def W():
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is None or app.get_process_id() != self.programma.pid:
                    continue
                pila = [app]
                while pila:
                    n = pila.pop()
                    if n.get_role() == Atspi.Role.TEXT and n.get_name().startswith("larghezza w"):
                        return n
                    pila += [n.get_child_at_index(j) for j in range(n.get_child_count())]
            return None

        self.w = Attendi(W)
        self.assertIsNotNone(self.w, "the w field never appeared over AT-SPI")

    def tearDown(self):
        for possessore in self.possessori:
            Termina(possessore)
        self.possessori.clear()

    def tasti(self, *tasti):
        self.xdotool("key", "--delay", "30", *tasti)

    def scrivi(self, testo):
        self.xdotool("type", "--delay", "30", testo)

    def appunti(self, testo, selezione="clipboard"):
        """Another program owns the clipboard (or the X selection) with this text."""
        possessore = subprocess.Popen(["xclip", "-quiet", "-selection", selezione, "-i"],
                                      env=self.ambiente, stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.possessori.append(possessore)
        possessore.stdin.write(testo.encode())
        possessore.stdin.close()
        # Owned once another client reads this very text back from it.
        self.assertTrue(Attendi(lambda: subprocess.run(
            ["xclip", "-o", "-selection", selezione], env=self.ambiente, capture_output=True,
            timeout=LIMITE).stdout[:20] == testo.encode()[:20]), f"{selezione} never owned")

    def leggi(self):
        """The whole text of w, read over AT-SPI a thousand characters at a time."""
        n = Atspi.Text.get_character_count(self.w)
        return "".join(Atspi.Text.get_text(self.w, i, min(n, i + 1000)) for i in range(0, n, 1000))

    def vale(self, atteso, messaggio=""):
        ottenuto = Attendi(lambda: self.leggi() == atteso and "ok")
        if not ottenuto:
            t = self.leggi()
            self.fail(f"{messaggio}: {len(t)} characters, {t[:12]!r}…{t[-12:]!r}; wanted "
                      f"{len(atteso)}, {atteso[:12]!r}…{atteso[-12:]!r}")

    def incolla(self, testo):
        self.appunti(testo)
        self.tasti("ctrl+v")

    def test_alla_fine_e_all_inizio_di_un_testo_lungo(self):
        lungo = "1" * 200_002
        self.tasti("ctrl+a")
        self.incolla(lungo)
        self.vale(lungo, "pasted")
        self.tasti("End")
        self.scrivi("123")
        self.vale(lungo + "123", "typed at the end")
        self.tasti("Home")
        self.scrivi("9")
        self.vale("9" + lungo + "123", "typed at the start")
        # Backspace and Delete take one character; Ctrl+Backspace a word.
        self.tasti("Home", "Delete", "End", "BackSpace")
        self.vale(lungo + "12", "Delete at the start, BackSpace at the end")
        self.scrivi(" 42")
        self.tasti("ctrl+BackSpace")
        self.vale(lungo + "12 ", "Ctrl+BackSpace")
        # A click puts the cursor where it lands: the start of what shows, here the left end.
        sinistra, alto, _, altezza = Geometria("W")
        self.xdotool("mousemove", "--window", self.finestra, str(sinistra + 4),
                     str(alto + altezza // 2), "click", "1")
        self.scrivi("0")
        atteso = Attendi(lambda: self.leggi() != lungo + "12 " and self.leggi())
        self.assertEqual(len(atteso), len(lungo) + 4)
        self.assertEqual(atteso.replace("0", "", 1), lungo + "12 ")
        # Select all and type: now, and only now, it is replaced.
        self.tasti("ctrl+a")
        self.scrivi("7")
        self.vale("7", "typed over all")

    def test_oltre_il_limite_scrivendo(self):
        self.tasti("ctrl+a")
        self.incolla("0" * 32_760)
        self.tasti("End")
        self.scrivi("1234567890")
        self.vale("0" * 32_760 + "1234567890", "typed past the limit")

    def test_annulla_passa_per_stati_veri(self):
        a, b, c = ("A" * 40_000), ("B" * 40_000), ("C" * 40_000)
        self.vale("5", "at the start")
        self.tasti("ctrl+a")
        self.incolla(a)
        self.scrivi("7")
        self.incolla(b)
        self.scrivi("8")
        self.incolla(c)
        self.vale(a + "7" + b + "8" + c, "pasted and typed")
        for atteso in (a + "7" + b + "8", a + "7" + b, a + "7", a, "5"):
            self.tasti("ctrl+z")
            self.vale(atteso, "undone")
        self.tasti("ctrl+shift+z", "ctrl+shift+z")
        self.vale(a + "7", "redone")
        # Ctrl+Y is no redo key on X11, as in Qt's own field: nothing changes.
        self.tasti("ctrl+y")
        self.vale(a + "7", "after Ctrl+Y")

    def test_selezione_x_e_clic_centrale(self):
        self.appunti("3.3", "primary")
        self.appunti("2.5")
        self.tasti("End", "ctrl+shift+Insert")
        self.vale("53.3", "Ctrl+Shift+Insert pastes the X selection")
        self.tasti("ctrl+a")
        self.incolla("1" * 50_000)
        self.vale("1" * 50_000, "pasted")
        # Another program's X selection: a long text that shows and moves does not take it.
        self.appunti("3.3", "primary")
        self.tasti("Home", "End")
        primaria = subprocess.run(["xclip", "-o", "-selection", "primary"], env=self.ambiente,
                                  capture_output=True, text=True).stdout
        self.assertEqual(primaria, "3.3")
        # Three middle clicks paste it three times where they land; one undo takes one back.
        sinistra, alto, larghezza, altezza = Geometria("W")
        for _ in range(3):
            self.xdotool("mousemove", "--window", self.finestra, str(sinistra + larghezza - 4),
                         str(alto + altezza // 2), "click", "2")
        self.vale("1" * 50_000 + "3.3" * 3, "three middle clicks")
        self.tasti("ctrl+z")
        self.vale("1" * 50_000 + "3.3" * 2, "undone once")


if __name__ == "__main__":
    ConIlProgramma.PROGRAMMA = sys.argv.pop(1)
    unittest.main(verbosity=2)
