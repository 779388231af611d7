#!/usr/bin/python3
"""The field solver's slow reference: Debian's atlc (run as a program), extrapolated.

For each case below it draws the cross-section as a 24-bit BMP, runs atlc at several grid
sizes (cells per h) and extrapolates Zc and eps_eff to zero cell size d (the median of five
fits, see estrapola), and writes tests/campo/riferimento_atlc.csv. Where a thickness (copper,
mask) is not a whole number of cells at a grid, the two nearest whole numbers are drawn and
the result is interpolated linearly to the true thickness. atlc's boundary is a conductor, so
the open microstrip sits in a grounded box; at the coarsest grid the box is also drawn 1.5, 2
and 3 times as large and the result is extrapolated to an infinite box (as 1/B^2). A row's
uncertainty is the spread of the fits, the box's, and the method's miss on the zero-thickness
case of its geometry (the stripline's exact closed form, Hammerstad-Jensen's microstrip).

    tools/riferimento_atlc.py [--lavori N] [--casi NOME,...] [--uscita FILE]

A row is written as soon as its case is done, so that a stopped run keeps what it made, and
atlc's answers are kept under build/riferimento_atlc/, so that a rerun goes on from there.
"""

import argparse
import concurrent.futures
import hashlib
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
USCITA = os.path.join(RADICE, "tests", "campo", "riferimento_atlc.csv")
# atlc's answers, by the drawing and the options they came from: a stopped run goes on
# where it was.
MEMORIA = os.path.join(RADICE, "build", "riferimento_atlc")
INTESTAZIONE = ("caso,geometria,w_mm,h_mm,er,t_mm,s_mm,maschera_mm,maschera_er,incisione,modo,"
                "zc_ohm,eps_eff,incertezza_pct,griglie")

# atlc stops iterating when two passes differ by less than this; at its default (1e-4) an
# open microstrip is still 0.02 % from converged, at 1e-7 within 0.0002 % on a 257k-pixel
# grid, and the finest grids here are up to six times larger.
SOGLIA = "1e-8"

VERDE = (0, 255, 0)    # ground
ROSSO = (255, 0, 0)    # the strip (the first strip of a pair)
BLU = (0, 0, 255)      # the second strip of a pair: atlc then gives odd and even modes
BIANCO = (255, 255, 255)  # vacuum
# Dielectrics of our own, each told to atlc with -d: none of atlc's predefined colours.
COLORI_DIELETTRICI = [(0x12, 0x34, 0x10 + 8 * k) for k in range(24)]


class Caso:
    def __init__(self, nome, geometria, w, h, er, t=0.0, s=None, m=0.0, em=None, griglie=(),
                 margine=8.0, cielo=8.0, scatole=None):
        self.nome, self.geometria = nome, geometria
        self.w, self.h, self.er, self.t, self.s, self.m, self.em = w, h, er, t, s, m, em
        self.griglie = tuple(griglie)  # cells per h, coarsest first
        # The box: side walls this many h beyond the outer copper edge, the lid this many h
        # above the ground plane (microstrip only; the stripline's planes are its own).
        self.margine, self.cielo = margine, cielo
        # The box, scaled by these factors at the coarsest grid. The stripline's side walls
        # barely matter (its field dies exponentially): two sizes show it. The microstrip's
        # box matters (its far field is a line dipole's, whose energy outside a distance B
        # goes as 1/B^2): four sizes, extrapolated to an infinite box.
        if scatole is None:
            scatole = (1.0, 1.5) if geometria == "stripline" else (1.0, 1.5, 2.0, 3.0)
        self.scatole = tuple(scatole)

    def modi(self):
        return ("dispari", "pari") if self.s is not None else ("singolo",)


# Grids (cells per h) put every copper edge on a pixel, at whole cells from x = 0 for all of
# a case or at half cells for all (the two differ in the leading error term, and mixing them
# spoils the fit); the finest four give the value.
FINI_STRIPLINE = (20, 40, 80, 160, 240)
FINI_MICRO = (16, 32, 48, 64, 80)
CASI = [
    # Checks of the method: the zero-thickness stripline and stripline pair have exact closed
    # forms, the zero-thickness microstrip Hammerstad-Jensen's.
    Caso("stripline_w1_t0", "stripline", 1.0, 1.0, 4.5, griglie=FINI_STRIPLINE, margine=4.0),
    Caso("micro_w3_t0", "microstriscia", 3.0, 1.6, 4.5, griglie=FINI_MICRO),
    Caso("stripline_coppia_w1_s05", "stripline", 1.0, 1.0, 4.5, s=0.5, griglie=FINI_STRIPLINE,
         margine=4.0),
    Caso("stripline_w1_t035", "stripline", 1.0, 1.0, 4.5, t=0.035, griglie=FINI_STRIPLINE,
         margine=4.0),
    Caso("micro_w3_t035", "microstriscia", 3.0, 1.6, 4.5, t=0.035, griglie=FINI_MICRO),
    # The rest in a smaller box (its correction, from the box's four sizes, is larger), so
    # that the whole table is made within about an hour on four cores.
    Caso("micro_w3_t07", "microstriscia", 3.0, 1.6, 4.5, t=0.07, griglie=FINI_MICRO,
         margine=6.0, cielo=6.0),
    Caso("micro_coppia_w03_s02", "microstriscia", 0.3, 0.2, 4.2, t=0.035, s=0.2,
         griglie=FINI_MICRO, margine=6.0, cielo=6.0),
    Caso("micro_w05_t035", "microstriscia", 0.5, 1.6, 4.5, t=0.035, griglie=(16, 48, 80, 112),
         margine=5.0, cielo=5.0),
    Caso("micro_w3_t035_maschera", "microstriscia", 3.0, 1.6, 4.5, t=0.035, m=0.02, em=3.5,
         griglie=FINI_MICRO, margine=6.0, cielo=6.0),
]

VICINO = 1e-9


def scrivi_bmp(percorso, righe, larghezza):
    """righe: bottom row first, each a bytes of larghezza BGR triples."""
    passo = (larghezza * 3 + 3) // 4 * 4
    riempi = bytes(passo - larghezza * 3)
    dati = b"".join(r + riempi for r in righe)
    testa = struct.pack("<2sIHHI", b"BM", 54 + len(dati), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, larghezza, len(righe), 1, 24, 0, len(dati), 2835, 2835,
                       0, 0)
    with open(percorso, "wb") as f:
        f.write(testa + info + dati)


def intero(v, cosa):
    n = round(v)
    if abs(v - n) > 1e-6:
        raise ValueError(f"{cosa} = {v} cells is not a whole number at this grid")
    return n


def disegna(caso, celle, scatola, kt, km, percorso):
    """Draws the case with celle cells per h, copper kt cells thick and mask km cells thick,
    in a box scaled by scatola.

    atlc's unknowns sit on the pixels: a conductor of n pixels spans n - 1 cells, so a strip
    of one row of pixels has no thickness. The copper's pixels run from its bottom edge to its
    top edge inclusive. Returns the width and height in pixels and {colour: permittivity}."""
    d = caso.h / celle
    nh = intero(caso.h / d, "h")
    bordi = [caso.w / 2] if caso.s is None else [caso.s / 2, caso.s / 2 + caso.w]
    # Columns sit at whole or at half cells from x = 0, whichever puts the copper's edges on
    # pixels.
    for scarto in (0.0, 0.5):
        if all(abs(b / d - scarto - round(b / d - scarto)) < 1e-6 for b in bordi):
            break
    else:
        raise ValueError(f"{caso.nome}: no column offset puts the edges on pixels at {celle}")
    esterno = bordi[-1] / d
    margine = scatola * caso.margine * nh
    meta = int(math.ceil(esterno + margine - scarto))  # columns right of centre
    colonne = [(k + scarto) for k in range(-meta - (1 if scarto else 0), meta + 1)]
    # Strips as column intervals (in cells), with their colours.
    if caso.s is None:
        strisce = [(-esterno, esterno, ROSSO)]
    else:
        a = caso.s / 2 / d
        strisce = [(a, esterno, ROSSO), (-esterno, -a, BLU)]

    if caso.geometria == "stripline":
        # Planes at rows 0 and 2 nh; the copper centred on row nh, kt cells thick in all
        # (kt even, so that it stays centred).
        if kt % 2:
            raise ValueError("stripline copper needs an even number of cells")
        alto = 2 * nh
        rame = (nh - kt // 2, nh + kt // 2)
    else:
        alto = int(math.ceil(scatola * caso.cielo * nh))
        rame = (nh, nh + kt)

    def materiale(x, y):
        """The permittivity at a point between pixels (in cells)."""
        if caso.geometria == "stripline" or y < nh:
            return caso.er
        if km:
            # The coating: km cells over the bare board, km cells over the copper, km cells
            # on each side of each strip up to the coating's top over the copper.
            if y < nh + km:
                return caso.em
            for a, b, _ in strisce:
                if a - km < x < b + km and y < rame[1] + km:
                    return caso.em
        return 1.0

    colori = {}  # permittivity -> colour, each told to atlc with -d

    def colore(x, y):
        for a, b, c in strisce:
            if a - VICINO <= x <= b + VICINO and rame[0] <= y <= rame[1]:
                return c
        # A pixel on a boundary between dielectrics takes the mean of the four quarters of
        # its cell, as a node of the differences sees them.
        er = sum(materiale(x + sx, y + sy) for sx in (-0.25, 0.25) for sy in (-0.25, 0.25)) / 4
        if er == 1.0:
            return BIANCO
        if er not in colori:
            colori[er] = COLORI_DIELETTRICI[len(colori)]
        return colori[er]

    larghezza = len(colonne) + 2
    righe = []
    bgr = {}

    def tripla(c):
        if c not in bgr:
            bgr[c] = bytes((c[2], c[1], c[0]))
        return bgr[c]

    muro = tripla(VERDE)
    for y in range(alto + 1):
        if y == 0 or y == alto:
            righe.append(muro * larghezza)
            continue
        righe.append(muro + b"".join(tripla(colore(x, y)) for x in colonne) + muro)
    scrivi_bmp(percorso, righe, larghezza)
    return larghezza, len(righe), {c: er for er, c in colori.items()}


RIGA_SINGOLA = re.compile(r"Er=\s*(\S+)\s+Zo=\s*(\S+)\s+Ohms\s+C=\s*(\S+)")
RIGA_COPPIA = re.compile(r"Er_odd=\s*(\S+)\s+Er_even=\s*(\S+)\s+Zodd=\s*(\S+)\s+Zeven=\s*(\S+)")


def esegui_atlc(caso, celle, scatola, kt, km):
    """One atlc run. Returns ({modo: (zc, eps_eff)}, seconds, pixels)."""
    cartella = tempfile.mkdtemp(prefix="atlc_")
    try:
        bmp = os.path.join(cartella, "sezione.bmp")
        larghezza, altezza, dielettrici = disegna(caso, celle, scatola, kt, km, bmp)
        comando = ["atlc", "-s", "-S", "-vv", "-c", SOGLIA]
        for c, er in sorted(dielettrici.items()):
            comando += ["-d", "%02x%02x%02x=%r" % (c + (er,))]
        comando.append(bmp)
        impronta = hashlib.sha256()
        with open(bmp, "rb") as f:
            impronta.update(f.read())
        impronta.update(" ".join(comando[:-1]).encode())
        memoria = os.path.join(MEMORIA, impronta.hexdigest() + ".json")
        if os.path.exists(memoria):
            with open(memoria, encoding="utf-8") as f:
                salvato = json.load(f)
            righe, secondi = salvato["uscita"].splitlines(), salvato["secondi"]
        else:
            inizio = time.monotonic()
            esito = subprocess.run(comando, cwd=cartella, capture_output=True, text=True)
            secondi = time.monotonic() - inizio
            if esito.returncode != 0:
                raise RuntimeError(f"atlc failed ({esito.returncode}) on {caso.nome} at "
                                   f"{celle}: {esito.stderr.strip()[-500:]}")
            righe = esito.stdout.splitlines()
            os.makedirs(MEMORIA, exist_ok=True)
            with open(memoria + ".tmp", "w", encoding="utf-8") as f:
                json.dump({"uscita": esito.stdout, "secondi": secondi}, f)
            os.replace(memoria + ".tmp", memoria)
        if caso.s is None:
            trovate = [RIGA_SINGOLA.search(r) for r in righe]
            trovate = [t for t in trovate if t]
            if not trovate:
                raise RuntimeError(f"no result line from atlc on {caso.nome} at {celle}")
            # With -vv every pass prints its figures in full; the last one is the answer
            # (the summary line after it has only three decimals).
            piene = [t for t in trovate if len(t.group(2).split(".")[-1]) > 6] or trovate
            er, zc = float(piene[-1].group(1)), float(piene[-1].group(2))
            return {"singolo": (zc, er)}, secondi, larghezza * altezza
        trovate = [t for t in (RIGA_COPPIA.search(r) for r in righe) if t]
        if not trovate:
            raise RuntimeError(f"no coupler line from atlc on {caso.nome} at {celle}")
        u = trovate[-1]
        return ({"dispari": (float(u.group(3)), float(u.group(1))),
                 "pari": (float(u.group(4)), float(u.group(2)))}, secondi, larghezza * altezza)
    finally:
        shutil.rmtree(cartella, ignore_errors=True)


def spessori(reale, passo):
    """The whole cell counts (multiples of passo) around reale, with their weights."""
    basso = math.floor(reale / passo + 1e-9) * passo
    if abs(reale - basso) < 1e-9:
        return [(basso, 1.0)]
    alto = basso + passo
    p = (reale - basso) / passo
    return [(basso, 1 - p), (alto, p)]


def prove_di(caso, celle):
    """The runs a (case, grid) needs, as [(kt, km, weight)]."""
    d = caso.h / celle
    passo_t = 2 if caso.geometria == "stripline" else 1
    lista = []
    for kt, pt in spessori(caso.t / d, passo_t):
        for km, pm in (spessori(caso.m / d, 1) if caso.m else [(0, 1.0)]):
            lista.append((kt, km, pt * pm))
    return lista


def risolvi(a, b):
    """Gaussian elimination with partial pivoting on a small square system."""
    n = len(b)
    m = [list(r) + [v] for r, v in zip(a, b)]
    for c in range(n):
        piv = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[piv] = m[piv], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def adatta(ds, vs, termini):
    """Least squares of v = a + sum of b_k f_k(d); returns a."""
    righe = [[1.0] + [f(d) for f in termini] for d in ds]
    ata = [[sum(r[i] * r[j] for r in righe) for j in range(len(righe[0]))]
           for i in range(len(righe[0]))]
    atb = [sum(r[i] * v for r, v in zip(righe, vs)) for i in range(len(righe[0]))]
    return risolvi(ata, atb)[0]


def potenza(ds, vs):
    """v = a + b d^p through three grids, p free; returns (a, p), or None where the three do
    not lie on such a curve (not monotonic, or p outside 0.3 - 3)."""
    (d1, d2, d3), (v1, v2, v3) = ds, vs
    if (v1 - v2) * (v2 - v3) <= 0:
        return None
    rapporto = (v1 - v2) / (v2 - v3)

    def f(p):
        return (d1 ** p - d2 ** p) / (d2 ** p - d3 ** p) - rapporto
    basso, alto = 0.3, 3.0
    if f(basso) * f(alto) > 0:
        return None
    for _ in range(200):
        mezzo = (basso + alto) / 2
        if f(basso) * f(mezzo) <= 0:
            alto = mezzo
        else:
            basso = mezzo
    p = (basso + alto) / 2
    return v3 - (v2 - v3) / (d2 ** p - d3 ** p) * d3 ** p, p


# The error of atlc's differences does not go as d: at a copper edge the field is singular.
# Over the stripline's exact answer the series goes as d^0.8, and as well as d and d log d.
LOG_D = [lambda d: d, lambda d: d * math.log(d)]
QUADRATO = [lambda d: d, lambda d: d * d]


def estrapola(ds, vs):
    """Returns (value, spread) from five estimates of the limit: a + b d^p (p free) through
    the three finest grids and through the three next to them, a + b d + c d log d through
    the three and the four finest, a + b d + c d^2 through the four finest. On the stripline,
    whose exact answer is known, the series goes as d^0.8; on the finest grids atlc's own
    iteration error (about 1e-4) tilts the fitted power, so no one of them is the answer: the
    value is their median, the spread its largest distance from the others."""
    ordine = sorted(zip(ds, vs), reverse=True)  # coarsest first
    ds, vs = [o[0] for o in ordine], [o[1] for o in ordine]
    if len(ds) < 4:
        raise ValueError("the extrapolation needs four grids at least")
    stime = [adatta(ds[-3:], vs[-3:], LOG_D), adatta(ds[-4:], vs[-4:], LOG_D),
             adatta(ds[-4:], vs[-4:], QUADRATO)]
    for tre in (slice(-3, None), slice(-4, -1)):
        p = potenza(ds[tre], vs[tre])
        if p is not None:
            stime.append(p[0])
    stime.sort()
    n = len(stime)
    valore = stime[n // 2] if n % 2 else (stime[n // 2 - 1] + stime[n // 2]) / 2
    return valore, max(abs(valore - x) for x in stime)


def scatola_infinita(fattori, valori):
    """Returns (correction, uncertainty) from the values in boxes scaled by fattori (the
    first is the box of the grids). With two boxes there is no correction, the difference
    is the uncertainty. With more: v = v_inf + a / B^2 + b / B^3 through the three largest;
    the uncertainty is its distance from v_inf + a / B^2 through the two largest."""
    if len(fattori) == 2:
        return 0.0, abs(valori[1] - valori[0])
    inf3 = risolvi([[1.0, b ** -2, b ** -3] for b in fattori[-3:]], valori[-3:])[0]
    inf2 = risolvi([[1.0, b ** -2] for b in fattori[-2:]], valori[-2:])[0]
    return inf3 - valori[0], abs(inf3 - inf2)


def formato(v, cifre):
    return f"{v:.{cifre}f}"


def lavori_di(caso):
    """Every run the case needs: {(cells per h, large box, kt, km): weight}."""
    lavori = {}
    for celle in caso.griglie:
        for kt, km, p in prove_di(caso, celle):
            lavori[(celle, 1.0, kt, km)] = p
    # The box's effect, at the coarsest grid.
    for scatola in caso.scatole:
        for kt, km, p in prove_di(caso, caso.griglie[0]):
            lavori[(caso.griglie[0], scatola, kt, km)] = p
    # Whether that effect depends on the grid: the first step of the box at the next grid.
    if len(caso.scatole) > 2:
        for kt, km, p in prove_di(caso, caso.griglie[1]):
            lavori[(caso.griglie[1], caso.scatole[1], kt, km)] = p
    return lavori


def avvia(caso, esecutore):
    """Submits the case's runs, the largest first, so that the small ones fill the gaps."""
    chiavi = sorted(lavori_di(caso), key=lambda k: (-k[0], -k[1]))
    return {k: esecutore.submit(esegui_atlc, caso, k[0], k[1], k[2], k[3]) for k in chiavi}


def ellittica_k(k):
    """The complete elliptic integral of the first kind, by the arithmetic-geometric mean."""
    a, b = 1.0, math.sqrt(1 - k * k)
    while abs(a - b) > 1e-15 * a:
        a, b = (a + b) / 2, math.sqrt(a * b)
    return math.pi / (2 * a)


def stripline_esatta(w, b, er):
    """Zero-thickness strip midway between planes b apart (conformal mapping)."""
    k = 1 / math.cosh(math.pi * w / (2 * b))
    return 30 * math.pi / math.sqrt(er) * ellittica_k(k) / ellittica_k(math.sqrt(1 - k * k))


def coppia_stripline_esatta(w, s, b, er):
    """Zodd and Zeven of two zero-thickness strips, edge to edge s apart, midway between
    planes b apart (conformal mapping)."""
    a, c = math.tanh(math.pi * w / (2 * b)), math.pi * (w + s) / (2 * b)
    ke, ko = a * math.tanh(c), a / math.tanh(c)

    def z(k):
        return 30 * math.pi / math.sqrt(er) * ellittica_k(math.sqrt(1 - k * k)) / ellittica_k(k)
    return {"dispari": z(ko), "pari": z(ke)}


def hammerstad_jensen(w, h, er):
    """Zc and eps_eff of the zero-thickness microstrip, as tools/hammerstad_jensen.hpp."""
    u = w / h
    f = 6 + (2 * math.pi - 6) * math.exp(-((30.666 / u) ** 0.7528))
    z_aria = 376.730313668 / (2 * math.pi) * math.log(f / u + math.sqrt(1 + (2 / u) ** 2))
    a = (1 + math.log((u ** 4 + (u / 52) ** 2) / (u ** 4 + 0.432)) / 49
         + math.log(1 + (u / 18.1) ** 3) / 18.7)
    b = 0.564 * ((er - 0.9) / (er + 3)) ** 0.053
    ee = (er + 1) / 2 + (er - 1) / 2 * (1 + 10 / u) ** (-a * b)
    return z_aria / math.sqrt(ee), ee


def completa(caso, futuri, registro, metodo):
    """Waits for the case's runs; returns its rows. metodo: {geometry: percent}, how far the
    method missed the exact or closed-form answer on the check case of that geometry; it is
    filled here by the check cases (which come first) and added to every row's uncertainty."""
    risultati = {}
    tempo = 0.0
    for k in sorted(futuri):
        valori, secondi, pixel = futuri[k].result()
        risultati[k] = valori
        tempo += secondi
        registro(f"  {caso.nome} celle/h={k[0]} box={k[1]} "
                 f"kt={k[2]} km={k[3]} pixel={pixel} {secondi:.1f} s: " +
                 " ".join(f"{m} Zc={v[0]:.6f} eeff={v[1]:.6f}" for m, v in valori.items()))

    def interpolato(celle, scatola, modo, i):
        return sum(p * risultati[(celle, scatola, kt, km)][modo][i]
                   for kt, km, p in prove_di(caso, celle))

    righe = []
    for modo in caso.modi():
        ds = [caso.h / c for c in caso.griglie]
        zs = [interpolato(c, 1.0, modo, 0) for c in caso.griglie]
        es = [interpolato(c, 1.0, modo, 1) for c in caso.griglie]
        zc, dz = estrapola(ds, zs)
        ee, de = estrapola(ds, es)
        c0, c1 = caso.griglie[0], caso.griglie[1]
        zb = [interpolato(c0, b, modo, 0) for b in caso.scatole]
        eb = [interpolato(c0, b, modo, 1) for b in caso.scatole]
        cz, iz = scatola_infinita(caso.scatole, zb)
        ce, ie = scatola_infinita(caso.scatole, eb)
        if len(caso.scatole) > 2:
            # The same first step at the next grid: how much the correction moves with it.
            passo0 = zb[1] - zb[0]
            passo1 = interpolato(c1, caso.scatole[1], modo, 0) - interpolato(c1, 1.0, modo, 0)
            iz += abs(cz * (passo1 - passo0) / passo0) if passo0 else abs(passo1)
            registro(f"  {caso.nome} {modo}: box step x{caso.scatole[1]} at {c0}/h "
                     f"{passo0:+.5f}, at {c1}/h {passo1:+.5f} ohm")
        zc, ee = zc + cz, ee + ce
        riferimento = None
        if caso.t == 0 and caso.s is not None and caso.geometria == "stripline":
            riferimento = coppia_stripline_esatta(caso.w, caso.s, 2 * caso.h, caso.er)[modo]
        elif caso.t == 0 and caso.s is None and caso.geometria == "stripline":
            riferimento = stripline_esatta(caso.w, 2 * caso.h, caso.er)
        elif caso.t == 0 and caso.s is None:
            riferimento = hammerstad_jensen(caso.w, caso.h, caso.er)[0]
        if riferimento is not None:
            metodo[caso.geometria] = max(metodo.get(caso.geometria, 0.0),
                                         abs(100 * (zc / riferimento - 1)))
        propria = 100 * (dz + iz) / zc
        registro(f"{caso.nome} {modo}: Zc={zc:.5f} eps_eff={ee:.5f} "
                 f"(±{100 * (de + ie) / ee:.3f} %) incertezza propria Zc {propria:.3f} % "
                 f"(estrapolazione {100 * dz / zc:.3f} %, scatola {100 * cz / zc:+.4f} % "
                 f"± {100 * iz / zc:.4f} %); "
                 f"per griglia Zc: "
                 + " ".join(f"{z:.5f}" for z in zs) + "; eps_eff: "
                 + " ".join(f"{e:.5f}" for e in es) + "; per scatola Zc: "
                 + " ".join(f"{z:.5f}" for z in zb) + f"; {tempo:.0f} s di atlc")
        if caso.t == 0 and caso.s is not None and caso.geometria == "stripline":
            esatto = coppia_stripline_esatta(caso.w, caso.s, 2 * caso.h, caso.er)[modo]
            registro(f"  confronto: forma esatta {esatto:.5f} ohm, "
                     f"scarto {100 * (zc / esatto - 1):+.4f} %")
        if caso.t == 0 and caso.s is None:
            if caso.geometria == "stripline":
                esatto = stripline_esatta(caso.w, 2 * caso.h, caso.er)
                registro(f"  confronto: forma esatta {esatto:.5f} ohm, "
                         f"scarto {100 * (zc / esatto - 1):+.4f} %")
            else:
                zhj, ehj = hammerstad_jensen(caso.w, caso.h, caso.er)
                registro(f"  confronto: Hammerstad-Jensen {zhj:.5f} ohm, eps_eff {ehj:.5f}; "
                         f"scarto Zc {100 * (zc / zhj - 1):+.4f} %, "
                         f"eps_eff {100 * (ee / ehj - 1):+.4f} %")
        righe.append((caso, modo, zc, ee, propria))
    return righe


def riga(caso, modo, zc, ee, propria, metodo):
    """The table's row: the uncertainty is the case's own and the method's miss on the check
    case of its geometry."""
    return ",".join([
        caso.nome, caso.geometria, repr(caso.w), repr(caso.h), repr(caso.er), repr(caso.t),
        "" if caso.s is None else repr(caso.s), repr(caso.m) if caso.m else "0",
        repr(caso.em) if caso.em else "", "", modo, formato(zc, 4), formato(ee, 5),
        formato(propria + metodo.get(caso.geometria, 0.0), 3),
        ";".join(str(c) for c in caso.griglie)])


def versione_atlc():
    esito = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "atlc"], capture_output=True,
                           text=True)
    if esito.returncode != 0 or not esito.stdout:
        raise RuntimeError("atlc is not installed (scripts/setup riferimento installs it)")
    return esito.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lavori", type=int, default=4, help="atlc runs at once (4)")
    parser.add_argument("--casi", default="", help="only these cases, comma-separated")
    parser.add_argument("--uscita", default=USCITA)
    args = parser.parse_args()
    if shutil.which("atlc") is None:
        print("riferimento_atlc: atlc is not installed (scripts/setup riferimento)",
              file=sys.stderr)
        return 1
    scelti = [c for c in CASI if not args.casi or c.nome in args.casi.split(",")]
    if not scelti:
        print(f"riferimento_atlc: no case named {args.casi}", file=sys.stderr)
        return 2
    # The check cases of every geometry chosen come too: their misses go into the rows.
    geometrie = {c.geometria for c in scelti}
    scelti = [c for c in CASI if c in scelti or (c.t == 0 and c.geometria in geometrie)]
    commento = (f"# Made by tools/riferimento_atlc.py with atlc {versione_atlc()} (Debian), "
                f"cutoff {SOGLIA}: Zc and eps_eff extrapolated to zero cell size d over the "
                f"grids (cells per h)"
                f" and to an infinite box; incertezza_pct is the spread of the extrapolations, the "
                f"box's and the method's miss on the zero-thickness case of the same geometry "
                f"(exact closed form for the stripline, Hammerstad-Jensen for the microstrip); "
                f"remake with: scripts/setup riferimento && tools/riferimento_atlc.py")
    os.makedirs(os.path.dirname(os.path.abspath(args.uscita)), exist_ok=True)
    temporaneo = args.uscita + ".parziale"
    # Rows of the cases not rerun stay as they are in the table.
    tenute = {}
    if os.path.exists(args.uscita):
        with open(args.uscita, encoding="utf-8") as f:
            for r in f.read().splitlines()[2:]:
                tenute.setdefault(r.split(",")[0], []).append(r)
    nuove = {}
    metodo = {}

    def registro(testo):
        print(testo, flush=True)

    def salva():
        righe = []
        for c in CASI:
            if c.nome in nuove:
                righe += [riga(*r, metodo) for r in nuove[c.nome]]
            else:
                righe += tenute.get(c.nome, [])
        with open(temporaneo, "w", encoding="utf-8", newline="\n") as f:
            f.write(commento + "\n" + INTESTAZIONE + "\n" + "".join(r + "\n" for r in righe))
        os.replace(temporaneo, args.uscita)

    inizio = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.lavori) as esecutore:
        # All the runs are queued at once, case by case: the cases end about in order.
        futuri = [(caso, avvia(caso, esecutore)) for caso in scelti]
        for caso, f in futuri:
            nuove[caso.nome] = completa(caso, f, registro, metodo)
            salva()
            registro(f"{caso.nome}: done after {time.monotonic() - inizio:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
