"""What the page's tests and benchmark share: the page's paths, a headless Chromium driven
through Debian's chromedriver, a test case that keeps one open, a poll with a deadline, and a PNG reader for
screenshots."""

import os
import pathlib
import struct
import time
import unittest
import zlib

RADICE = pathlib.Path(__file__).resolve().parents[2]
PAGINA = RADICE / "build/web/morvessa.html"
NUDA = RADICE / "build/web/nuda.html"
SITO = RADICE / "build/web/sito"
ESITI = RADICE / "build/strumenti/tools/esiti"
LINEA = RADICE / "build/ci/command-line/morvessa-linea"


def Attendi(condizione, scadenza=180, messaggio="the state never came"):
    """Polls until condizione() is true (and returns it), or fails after scadenza seconds."""
    fine = time.monotonic() + scadenza
    while True:
        valore = condizione()
        if valore:
            return valore
        if time.monotonic() > fine:
            raise AssertionError(messaggio)
        time.sleep(0.05)


def Chromium(lingua="en-US", registro_rete=False, preferenze=None, argomenti=()):
    # Debian's own browser and driver; Selenium is told where they are and looks for nothing.
    os.environ["SE_OFFLINE"] = "true"
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service

    opzioni = Options()
    opzioni.binary_location = "/usr/bin/chromium"
    # Chromium's sandbox cannot start as root; any other user keeps it.
    sandbox = ("--no-sandbox",) if hasattr(os, "geteuid") and os.geteuid() == 0 else ()
    for argomento in ("--headless=new", *sandbox, "--disable-gpu", "--disable-dev-shm-usage",
                      "--window-size=1000,800", f"--lang={lingua}", "--no-first-run",
                      "--disable-extensions", "--disable-background-networking",
                      "--disable-component-update", "--disable-sync", *argomenti):
        opzioni.add_argument(argomento)
    opzioni.add_experimental_option("prefs", {"intl.accept_languages": lingua,
                                              **(preferenze or {})})
    if registro_rete:
        opzioni.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opzioni)



class ConChromium(unittest.TestCase):
    """Tests that share one Chromium, with its script and DevTools at hand. The browser is
    ended by a class cleanup, which runs even when a subclass's setUpClass fails after this
    one (tearDownClass then does not)."""

    OPZIONI = {}

    @classmethod
    def setUpClass(cls):
        cls.browser = Chromium(**cls.OPZIONI)
        cls.addClassCleanup(cls.browser.quit)

    @classmethod
    def tearDownClass(cls):
        pass

    def js(self, codice, *argomenti):
        return self.browser.execute_script(codice, *argomenti)

    def cdp(self, comando, **argomenti):
        return self.browser.execute_cdp_cmd(comando, argomenti)

    def schermo(self, url, larghezza, altezza, scala=1, telefono=False):
        """Opens url in a viewport of this size, as a phone if told, until the test ends."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=larghezza, height=altezza,
                 deviceScaleFactor=scala, mobile=telefono)
        self.addCleanup(self.cdp, "Emulation.clearDeviceMetricsOverride")
        self.browser.get(url)


def LeggiPng(percorso):
    """Width, height and a pixel(x, y) -> (r, g, b) function for an 8-bit RGB or RGBA PNG."""
    dati = pathlib.Path(percorso).read_bytes()
    assert dati[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    posizione, compresso = 8, b""
    larghezza = altezza = tipo = 0
    while posizione < len(dati):
        (lunghezza,) = struct.unpack(">I", dati[posizione:posizione + 4])
        nome = dati[posizione + 4:posizione + 8]
        corpo = dati[posizione + 8:posizione + 8 + lunghezza]
        if nome == b"IHDR":
            larghezza, altezza, profondita, tipo, _, _, interlacciato = struct.unpack(
                ">IIBBBBB", corpo)
            assert profondita == 8 and tipo in (2, 6) and interlacciato == 0, "unusual PNG"
        elif nome == b"IDAT":
            compresso += corpo
        posizione += 12 + lunghezza
    canali = 3 if tipo == 2 else 4
    passo = larghezza * canali
    grezzo = zlib.decompress(compresso)
    righe, precedente = [], bytearray(passo)
    for y in range(altezza):
        inizio = y * (passo + 1)
        filtro, riga = grezzo[inizio], bytearray(grezzo[inizio + 1:inizio + 1 + passo])
        for i in range(passo):
            a = riga[i - canali] if i >= canali else 0
            b = precedente[i]
            c = precedente[i - canali] if i >= canali else 0
            if filtro == 1:
                riga[i] = (riga[i] + a) & 255
            elif filtro == 2:
                riga[i] = (riga[i] + b) & 255
            elif filtro == 3:
                riga[i] = (riga[i] + (a + b) // 2) & 255
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                riga[i] = (riga[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        righe.append(riga)
        precedente = riga

    def pixel(x, y):
        riga = righe[y]
        return tuple(riga[x * canali:x * canali + 3])

    return larghezza, altezza, pixel
