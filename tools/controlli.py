#!/usr/bin/python3
"""Where a control stands in the window, in pixels, read from the control table itself
(resources/controlli.hpp), for the scripts and benchmarks that click on the window.

    tools/controlli.py NAME      prints "left top width height" of the control
"""

import pathlib
import re
import sys

TABELLA = pathlib.Path(__file__).resolve().parents[1] / "resources/controlli.hpp"
TWIPS_PER_PIXEL = 15


def Geometria(nome):
    """(left, top, width, height) in pixels of the named control, inside the window."""
    testo = TABELLA.read_text(encoding="utf-8")
    trovato = re.search(r'\{"' + re.escape(nome) + r'",\s*\w+,\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)',
                        testo)
    if trovato is None:
        raise KeyError(f"no control {nome} in {TABELLA}")
    return tuple(int(v) // TWIPS_PER_PIXEL for v in trovato.groups())


def Centro(nome):
    sinistra, alto, larghezza, altezza = Geometria(nome)
    return sinistra + larghezza // 2, alto + altezza // 2


if __name__ == "__main__":
    print(*Geometria(sys.argv[1]))
