#!/usr/bin/python3
"""The window under real X key and mouse events (xdotool under Xvfb), as a person meets it:
what the first keys do to the pre-filled w, and a result copied with the mouse.

    python3 prove_tasti.py PROGRAM MORVESSA-LINEA
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from schermo import LIMITE, Attendi, ConIlProgramma  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from controlli import Centro, Geometria  # noqa: E402

LINEA = None


class Tasti(ConIlProgramma):
    def clic(self, nome, tasto=1):
        x, y = Centro(nome)
        self.xdotool("mousemove", "--window", self.finestra, str(x), str(y), "click", str(tasto))

    def appunti(self, selezione="clipboard"):
        esito = subprocess.run(["xclip", "-o", "-selection", selezione], env=self.ambiente,
                               capture_output=True, text=True, timeout=LIMITE)
        return esito.stdout if esito.returncode == 0 else None

    def linea(self, *argomenti):
        uscita = subprocess.run([LINEA, *argomenti], capture_output=True, text=True, check=True)
        return dict(riga.split(" = ") for riga in uscita.stdout.splitlines())

    def test_la_prima_digitazione_sostituisce_w_e_il_risultato_si_copia(self):
        # The window opens with w = 5 and the cursor in it: typing replaces the 5.
        self.xdotool("type", "--delay", "20", ".8")
        attesa = self.linea(".8", "1.4", "2.74")["Zc"].split()[0]
        self.assertNotEqual(attesa, self.linea("5.8", "1.4", "2.74")["Zc"].split()[0])
        self.clic("Calcola")
        # The result, through its own menu: right click, the first entry, "Copia".
        self.clic("Label1", tasto=3)
        self.xdotool("key", "--delay", "50", "Down", "Return")
        self.assertEqual(Attendi(lambda: self.appunti()), attesa)
        # Dragged across with the mouse: the X selection holds it, and Ctrl+C copies it.
        sinistra, alto, larghezza, altezza = Geometria("Label2")
        self.xdotool("mousemove", "--window", self.finestra, str(sinistra + larghezza - 2),
                     str(alto + altezza // 2), "mousedown", "1", "mousemove", "--window",
                     self.finestra, str(sinistra + 2), str(alto + altezza // 2), "mouseup", "1")
        kv = self.linea(".8", "1.4", "2.74")["kv"]
        self.assertEqual(Attendi(lambda: self.appunti("primary")), kv)
        self.xdotool("key", "ctrl+c")
        self.assertEqual(Attendi(lambda: self.appunti() == kv and kv), kv)
        # Tab still passes the results by: from Esci it goes round to w.
        self.clic("Calcola")  # the focus on Calcola
        self.xdotool("key", "Tab", "Tab", "Tab")
        self.xdotool("type", "7")
        self.clic("Calcola")
        self.clic("Label1", tasto=3)
        self.xdotool("key", "--delay", "50", "Down", "Return")
        self.assertEqual(Attendi(lambda: self.appunti() == self.linea("7", "1.4", "2.74")["Zc"].split()[0]
                                 and self.appunti()),
                         self.linea("7", "1.4", "2.74")["Zc"].split()[0])


if __name__ == "__main__":
    ConIlProgramma.PROGRAMMA, LINEA = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main(verbosity=2)
