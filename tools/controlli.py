#!/usr/bin/python3
"""Where a control stands in the window, in pixels, read from the control table itself
(resources/controlli.json, the same data the window and the page are built from), for the
scripts, tests and benchmarks that click on the window or look at the page.

    tools/controlli.py NAME      prints "left top width height" of the control
    tools/controlli.py ROLE      the same for the control with that role (W, H, Er, Calcola,
                                 Azzera, Esci, Disegno)
"""

import functools
import json
import pathlib
import sys

TABELLA = pathlib.Path(__file__).resolve().parents[1] / "resources/controlli.json"


@functools.cache
def Tabella():
    """The whole table, as the JSON has it (twips)."""
    return json.loads(TABELLA.read_text(encoding="utf-8"))


def Pixel(twips):
    """Pixels of a length in twips, rounded down as the window does."""
    return twips // Tabella()["twipsPerPixel"]


def Controllo(nome):
    """The row of the control with that name or that role, in twips."""
    for riga in Tabella()["controlli"]:
        if nome in (riga["nome"], riga.get("ruolo")):
            return riga
    raise KeyError(f"no control {nome} in {TABELLA}")


def Nomi():
    """Every control's name, in the table's order."""
    return [riga["nome"] for riga in Tabella()["controlli"]]


def Geometria(nome):
    """(left, top, width, height) in pixels of the control of that name or role, inside the
    window."""
    riga = Controllo(nome)
    return tuple(Pixel(riga[k]) for k in ("sinistra", "alto", "larghezza", "altezza"))


def Finestra():
    """(width, height) in pixels of the window's inside."""
    finestra = Tabella()["finestra"]
    return Pixel(finestra["larghezza"]), Pixel(finestra["altezza"])


def Centro(nome):
    sinistra, alto, larghezza, altezza = Geometria(nome)
    return sinistra + larghezza // 2, alto + altezza // 2


if __name__ == "__main__":
    print(*Geometria(sys.argv[1]))
