#!/usr/bin/python3
"""The panels' figures and the board they belong to, the numbers the page writes typed back,
the chart as a person reads it (ticks, grid, band, crossings, notes, redraw, high contrast
light and dark), the window's edges and focus, the dark scheme, print, and a layout that does
not move on a slow phone. In headless Chromium and Firefox, at 1280 and 360 px. Needs
build/web (scripts/web) and build/ci/command-line/morvessa-linea."""

import base64
import html
import http.server
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import LINEA, NUDA, PAGINA, Attendi, Chromium  # noqa: E402
from marionette import Firefox  # noqa: E402

from selenium.webdriver.common.keys import Keys  # noqa: E402

URL = PAGINA.as_uri()
AXE = pathlib.Path(__file__).resolve().parent / "node_modules/axe-core/axe.min.js"
SCREENSHOTS = os.environ.get("MORVESSA_SCREENSHOTS")


def Contrasto(a, b):
    """WCAG contrast of two "rgb(r, g, b)" colours."""
    def luce(colore):
        canali = [int(c) / 255 for c in colore[colore.index("(") + 1:colore.index(")")].split(",")[:3]]
        lineari = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in canali]
        return 0.2126 * lineari[0] + 0.7152 * lineari[1] + 0.0722 * lineari[2]
    chiaro, scuro = sorted((luce(a), luce(b)), reverse=True)
    return (chiaro + 0.05) / (scuro + 0.05)


def PaginePdf(base64_pdf):
    """The text of each page of a PDF given in base64, by poppler's pdftotext."""
    with tempfile.TemporaryDirectory() as cartella:
        percorso = pathlib.Path(cartella, "pagina.pdf")
        percorso.write_bytes(base64.b64decode(base64_pdf))
        return subprocess.run(["pdftotext", "-layout", str(percorso), "-"], capture_output=True,
                              check=True).stdout.decode().split("\f")


def ParolePdf(base64_pdf):
    """Each word of a PDF given in base64 as (page, word), in reading order, and the number of
    pages, by poppler's pdftotext."""
    with tempfile.TemporaryDirectory() as cartella:
        percorso = pathlib.Path(cartella, "pagina.pdf")
        percorso.write_bytes(base64.b64decode(base64_pdf))
        testo = subprocess.run(["pdftotext", "-bbox", str(percorso), "-"], capture_output=True,
                               check=True).stdout.decode()
    pagine = testo.split("<page ")[1:]
    return [(i, html.unescape(parola)) for i, pagina in enumerate(pagine)
            for parola in re.findall(r"<word [^>]*>([^<]*)</word>", pagina)], len(pagine)


# The chart's parts on paper: its caption, the sentence on the band, the table's caption; then
# the table's head, the first "w (mm)" after its caption (the chart's axis has one too).
PARTI_STAMPATE = (("Zc", "al", "variare", "di", "w", "da"), ("Zc", "resta", "tra"),
                  ("I", "punti", "del", "grafico"))


def PagineDelGrafico(base64_pdf):
    """The page of each of the chart's parts, and the pages that have no word at all."""
    parole, quante = ParolePdf(base64_pdf)
    testi = [parola for _, parola in parole]

    def Dove(sequenza, da=0):
        for i in range(da, len(testi) - len(sequenza) + 1):
            if tuple(testi[i:i + len(sequenza)]) == sequenza:
                return i
        raise AssertionError(f"{' '.join(sequenza)} is not on paper")
    indici = [Dove(sequenza) for sequenza in PARTI_STAMPATE]
    indici.append(Dove(("w", "(mm)"), indici[-1]))
    vuote = sorted(set(range(quante)) - {pagina for pagina, _ in parole})
    return [parole[i][0] for i in indici], vuote


# Anything of any height above the chart (a longer text, a figure): a block that high, kept
# whole and less than a sheet, with a word so that its sheet is not taken for a blank one.
SOPRA = """let d = document.getElementById('Sopra');
if (!d) {
    d = document.createElement('div'); d.id = 'Sopra'; d.textContent = 'Riempitivo';
    d.style.breakInside = 'avoid'; Grafico.before(d);
}
d.style.height = arguments[0] + 'px';"""
# The page without its rules that keep the chart with its table on paper, taken out of its own
# style sheet (Firefox still applied them under a later sheet's !important), and put back.
SENZA_REGOLE = """window.regoleTolte = [];
for (const foglio of document.styleSheets)
    for (const gruppo of foglio.cssRules)
        if (gruppo.media && gruppo.media.mediaText === 'print')
            for (let i = gruppo.cssRules.length - 1; i >= 0; i--)
                if (/break-/.test(gruppo.cssRules[i].cssText)) {
                    regoleTolte.push([gruppo, i, gruppo.cssRules[i].cssText]);
                    gruppo.deleteRule(i);
                }
return regoleTolte.length;"""
RIMETTI_REGOLE = """for (const [gruppo, i, testo] of (window.regoleTolte || []).reverse())
    gruppo.insertRule(testo, i);
window.regoleTolte = [];
document.getElementById('Sopra')?.remove();"""
# Up to an A4 sheet's height in CSS px, in steps smaller than the chart's sentences.
ALTEZZE_SOPRA = range(0, 1100, 50)


def VerificaStampaDovunque(prova, js, stampa, spezzata_senza_regole):
    """The chart, its sentences and its table's head on one printed page wherever the chart
    falls on the sheet, and no blank sheet; spezzata_senza_regole: in this browser the same
    page without its print rules splits them at some height, which shows that the check can
    see the fault."""
    js("TracciaZc.click()")
    try:
        for altezza in ALTEZZE_SOPRA:
            with prova.subTest(sopra=altezza):
                js(SOPRA, altezza)
                pagine, vuote = PagineDelGrafico(stampa())
                prova.assertEqual(len(set(pagine)), 1, pagine)
                prova.assertEqual(vuote, [])
        if spezzata_senza_regole:
            prova.assertGreater(js(SENZA_REGOLE), 0)
            spezzate = []
            for altezza in ALTEZZE_SOPRA:
                js(SOPRA, altezza)
                if len(set(PagineDelGrafico(stampa())[0])) > 1:
                    spezzate.append(altezza)
            prova.assertNotEqual(spezzate, [], "without its rules the chart never split")
    finally:
        js(RIMETTI_REGOLE)


# Every press of the four panel buttons, with the window's fields set first.
PREMI_TUTTO = """
    const [w, h, er] = arguments;
    [Text1.value, Text2.value, Text3.value] = [w, h, er];
    CalcolaW.click(); CalcolaTolleranze.click(); TracciaZc.click();
"""
# What the panels show: their figures, their board, the chart's state and its buttons.
PANNELLI = """
    return {
        sintesi: [SintesiW, SintesiZc, SintesiKv].map((o) => o.textContent),
        tolleranze: [TolZcMin, TolZcMax, TolKvMin, TolKvMax].map((o) => o.textContent),
        schede: [SintesiDati, TolleranzeDati, FinestraDiProcesso].map((p) => p.textContent),
        didascalia: GraficoDidascalia.textContent,
        grafico: [Grafico.hidden, Tabella.hidden, TabellaCurva.tBodies[0].rows.length,
                  GraficoSvg.childElementCount],
        spenti: [CopiaW.disabled, CopiaTabella.disabled],
        messaggio: Messaggio.open ? MessaggioTesto.textContent : "",
    };
"""
CHIUDI = "if (Messaggio.open) Messaggio.close()"
# The chart's parts: ticks with their labels on each axis, the grid, the band's edges.
PARTI = """
    const svg = GraficoSvg, q = (s) => [...svg.querySelectorAll(s)];
    const box = svg.getBoundingClientRect();
    const vista = svg.viewBox.baseVal;
    const asse = q(".assi")[0].getBBox();
    const testi = q("text").map((t) => [t.textContent, t.getBBox()]);
    return {
        sotto: testi.filter(([, b]) => b.y > asse.y + asse.height).map(([t]) => t),
        sinistra: testi.filter(([, b]) => b.x + b.width < asse.x).map(([t]) => t),
        griglia: q(".griglia").map((g) => g.getAttribute("d").includes("V") ? "v" : "h"),
        bordi: q(".bordo").length,
        larghezza: [Math.round(box.width), vista.width],
        corpo: parseFloat(getComputedStyle(q("text")[0]).fontSize) * box.width / vista.width,
        colori: (() => {
            const s = (c) => getComputedStyle(q(c)[0]);
            return {fondo: getComputedStyle(svg).backgroundColor, banda: s(".banda").fill,
                    bordo: s(".bordo").stroke, linea: s(".linea").stroke,
                    dentro: s(".dentro").stroke, testo: s("text").fill};
        })(),
    };
"""
# The window's controls against its grey, and a button's focus mark.
BORDI = """
    const fondo = getComputedStyle(Form1).backgroundColor;
    const casella = getComputedStyle(Text1), pulsante = getComputedStyle(Command1);
    Command1.focus();
    const fuoco = getComputedStyle(Command1);
    return [fondo, casella.borderTopColor, pulsante.borderTopColor, fuoco.outlineColor,
            parseFloat(fuoco.outlineWidth), fuoco.outlineStyle];
"""
# The page around the window and a panel, for the dark scheme.
SCHEMA = """
    const s = (e) => getComputedStyle(e);
    return [s(document.body).backgroundColor, s(Tolleranze).backgroundColor, s(Tolleranze).color,
            s(TolW).backgroundColor, s(TolW).color, s(TolW).borderTopColor, s(Form1).backgroundColor];
"""


def VerificaSchemaScuro(prova, js, larghezza):
    """The page, its panels and the chart drawn in the dark scheme, at this width."""
    prova.assertEqual(js("return innerWidth"), larghezza)
    pagina, pannello, testo, campo, scritto, bordo, finestra = js(SCHEMA)
    prova.assertLess(Contrasto(pannello, "rgb(0, 0, 0)"), 2)  # dark, not the light grey
    prova.assertGreaterEqual(Contrasto(testo, pannello), 4.5)
    prova.assertGreaterEqual(Contrasto(scritto, campo), 4.5)
    prova.assertGreaterEqual(Contrasto(bordo, pannello), 3)
    prova.assertEqual(finestra, "rgb(239, 239, 239)")  # the window keeps the desktop's look
    c = js(PARTI)["colori"]
    prova.assertGreaterEqual(Contrasto(c["banda"], c["fondo"]), 3)
    for parte in ("bordo", "linea", "testo", "dentro"):
        prova.assertGreaterEqual(Contrasto(c[parte], c["fondo"]), 3, parte)
    prova.assertEqual(js(AXE.read_text() + ";return axe.run(document, {resultTypes: ['violations']})"
                         ".then((r) => r.violations.map((v) => v.id))"), [])


def VerificaStampa(prova, js, larghezza, pdf):
    """The chart's caption on the same printed page as its table, the page seen at this width."""
    prova.assertEqual(js("return innerWidth"), larghezza)
    pagine = PaginePdf(pdf)
    dove = [i for i, p in enumerate(pagine) if "I punti del grafico" in p]
    prova.assertEqual(len(dove), 1)
    prova.assertIn("Zc al variare di w da 2,5 a 10 mm", pagine[dove[0]])
    prova.assertIn("Zc resta tra", pagine[dove[0]])


class Verifiche:
    """What both browsers must show. Each browser gives js(), digita(id, text) with real keys,
    and a_larghezza(px)."""

    def premi_tutto(self, w="5", h="1.4", er="2.74"):
        self.js(PREMI_TUTTO, w, h, er)
        return self.js(PANNELLI)

    def verifica_schede_e_figure_vecchie(self):
        esito = self.premi_tutto()
        self.assertEqual(esito["messaggio"], "")
        # In Italian, as the results are written.
        self.assertEqual(esito["schede"][:2], ["per h = 1,4 mm, εr = 2,74",
                                               "per w = 5 mm, h = 1,4 mm, εr = 2,74"])
        self.assertIn("per w = 5 mm, h = 1,4 mm, εr = 2,74", esito["didascalia"])
        self.assertNotIn("", esito["sintesi"] + esito["tolleranze"])
        # A window field typed in: no figure of the old board is left, anywhere.
        for campo, testo in (("Text1", "3"), ("Text2", "1.6"), ("Text3", "4.5")):
            with self.subTest(campo=campo):
                self.premi_tutto()
                self.digita(campo, testo)
                dopo = self.js(PANNELLI)
                self.assertEqual(dopo["tolleranze"], [""] * 4)
                self.assertEqual(dopo["grafico"], [True, True, 0, 0])
                self.assertEqual(dopo["spenti"][1], True)
                self.assertTrue(all(s.startswith("Dati cambiati") for s in dopo["schede"][1:]))
                if campo == "Text1":
                    # Sintesi takes no w: its figures still hold, and say for what.
                    self.assertEqual(dopo["sintesi"], esito["sintesi"])
                    self.assertEqual(dopo["schede"][0], "per h = 1,4 mm, εr = 2,74")
                else:
                    self.assertEqual(dopo["sintesi"], [""] * 3)
                    self.assertTrue(dopo["spenti"][0])
                    self.assertTrue(dopo["schede"][0].startswith("Dati cambiati"))
        # The new board's figures, the command line's; then Azzera clears every panel.
        self.js("[Text1.value, Text2.value, Text3.value] = ['3', '1.6', '4.5']; CalcolaTolleranze.click()")
        self.assertEqual(self.js(PANNELLI)["tolleranze"], ["45,01", "55,92", "0,526", "0,565"])
        self.premi_tutto()
        self.js("Command2.click()")
        dopo = self.js(PANNELLI)
        self.assertEqual(dopo["sintesi"] + dopo["tolleranze"], [""] * 7)
        self.assertEqual(dopo["grafico"], [True, True, 0, 0])
        # A panel's own field counts too: a new ± leaves no old range behind.
        self.premi_tutto()
        self.digita("TolW", "0.1")
        self.assertEqual(self.js(PANNELLI)["tolleranze"], [""] * 4)

    def verifica_si_scrive_come_si_legge(self):
        # What the page writes with the comma goes back in: Sintesi's limit, the tolerances.
        self.js("[Text2.value, Text3.value] = ['1.4', '2.74']")
        self.digita("TestoZcSintesi", "500")
        self.js("CalcolaW.click()")
        frase = self.js(PANNELLI)["messaggio"]
        self.js(CHIUDI)
        massima = frase.rstrip(" Ω.").split(" ")[-1]
        self.assertIn(",", massima, frase)
        self.digita("TestoZcSintesi", massima)
        self.js("CalcolaW.click()")
        esito = self.js(PANNELLI)
        self.assertEqual(esito["messaggio"], "")
        nativo = subprocess.run([str(LINEA), "--csv", "--zc", massima.replace(",", "."), "1.4", "2.74"],
                                capture_output=True, check=True).stdout.decode().splitlines()
        riga = nativo[1].split(",")
        self.assertEqual(esito["sintesi"][:2], [riga[3], riga[4].replace(".", ",")])
        self.js("[Text1.value, Text2.value, Text3.value] = ['3', '1.6', '4.5']")
        for id_, testo in (("TolW", "0,05"), ("TolH", "10%"), ("TolEr", "0,3"), ("TolZc", "7,5%")):
            self.digita(id_, testo)
        self.js("CalcolaTolleranze.click(); TracciaZc.click()")
        esito = self.js(PANNELLI)
        self.assertEqual(esito["messaggio"], "")
        self.assertEqual(esito["tolleranze"], ["45,01", "55,92", "0,526", "0,565"])
        self.assertIn("la fascia è Zc tra 46,25 e 53,75 Ω", esito["didascalia"])
        # Not two marks at once, nor two commas: the core says what is wrong.
        for testo in ("1,234.5", "0,0,5"):
            self.digita("TolW", testo)
            self.js("CalcolaTolleranze.click()")
            self.assertTrue(self.js(PANNELLI)["messaggio"].startswith("La tolleranza di w"))
            self.js(CHIUDI)

    def verifica_grafico(self, larghezza):
        self.js("[Text1.value, Text2.value, Text3.value] = ['3', '1.6', '4.5']; TracciaZc.click()")
        parti = self.js(PARTI)
        # Labelled ticks on both axes, a grid both ways, both edges of the band as lines.
        self.assertGreaterEqual(len(parti["sotto"]), 3 + 1, parti["sotto"])  # and the axis name
        self.assertGreaterEqual(len(parti["sinistra"]), 3, parti["sinistra"])
        self.assertEqual(set(parti["griglia"]), {"v", "h"})
        self.assertEqual(parti["bordi"], 2)
        # Drawn at its box's width: its text is as large as the page says.
        self.assertLessEqual(abs(parti["larghezza"][0] - parti["larghezza"][1]), 2)
        self.assertGreaterEqual(parti["corpo"], 12.5)
        c = parti["colori"]
        self.assertGreaterEqual(Contrasto(c["banda"], c["fondo"]), 3)
        for parte in ("bordo", "linea", "testo"):
            self.assertGreaterEqual(Contrasto(c[parte], c["fondo"]), 3, parte)
        self.assertGreaterEqual(Contrasto(c["dentro"], c["banda"]), 3)
        self.assertGreaterEqual(Contrasto(c["linea"], c["banda"]), 3)
        # Notes: the band going past the chart, the window's range ending within it.
        self.digita("TolZc", "90%")
        self.js("TracciaZc.click()")
        frase = self.js("return FinestraDiProcesso.textContent")
        self.assertIn("A w = 1,500 mm, fine del grafico, Zc è ancora nella fascia", frase)
        self.assertIn("A w = 6,000 mm, fine del grafico", frase)
        self.js("[Text1.value, ZcObiettivo.value, TolZc.value] = ['0.2', '140', '20']; TracciaZc.click()")
        frase = self.js("return FinestraDiProcesso.textContent")
        self.assertIn("la finestra smette di dare Zc", frase)
        # 0.16 mm is 0.1 h exactly in decimals, where the window gives a Zc.
        self.assertIn("Per w da 0,1 a 0,15 mm la finestra non dà Zc: lì la linea manca.", frase)
        # A band down to 0 ohm or below is refused, with the reason.
        for tolleranza in ("100%", "200%", "50"):
            self.js("[Text1.value, ZcObiettivo.value] = ['3', '50']")
            self.digita("TolZc", tolleranza)
            self.js("TracciaZc.click()")
            esito = self.js(PANNELLI)
            self.assertEqual(esito["messaggio"], "La tolleranza di Zc deve essere minore di Zc "
                             "voluta (meno del 100%): la fascia arriverebbe a 0 Ω o sotto")
            self.assertEqual(esito["grafico"][:2], [True, True])
            self.js(CHIUDI)
        if SCREENSHOTS:
            self.digita("TolZc", "10%")
            self.js("TracciaZc.click(); Grafico.scrollIntoView()")
            self.schermata(os.path.join(SCREENSHOTS, f"grafico-{self.nome}-{larghezza}.png"))

    def verifica_ridisegno(self, da, a):
        """Drawn at `da` px, seen at `a`: drawn again at the box's new width."""
        self.a_larghezza(da)
        self.js("[Text1.value, Text2.value, Text3.value] = ['3', '1.6', '4.5']; TracciaZc.click()")
        prima = self.js(PARTI)["larghezza"]
        self.a_larghezza(a, ricarica=False)
        Attendi(lambda: (lambda l: l[0] != prima[0] and abs(l[0] - l[1]) <= 2)(
            self.js(PARTI)["larghezza"]), messaggio="the chart kept its old width")
        self.assertGreaterEqual(self.js(PARTI)["corpo"], 12.5)

    def verifica_bordi_e_fuoco(self):
        fondo, casella, pulsante, fuoco, spessore, stile = self.js(BORDI)
        self.assertGreaterEqual(Contrasto(casella, fondo), 3)
        self.assertGreaterEqual(Contrasto(pulsante, fondo), 3)
        self.assertGreaterEqual(Contrasto(fuoco, fondo), 3)
        self.assertGreaterEqual(spessore, 2)
        self.assertEqual(stile, "dotted")  # the window's own look

    def test_a_1280_e_360(self):
        for larghezza in (1280, 360):
            for prova in (self.verifica_schede_e_figure_vecchie, self.verifica_si_scrive_come_si_legge,
                          lambda: self.verifica_grafico(larghezza), self.verifica_bordi_e_fuoco):
                with self.subTest(larghezza=larghezza, prova=getattr(prova, "__name__", "grafico")):
                    self.a_larghezza(larghezza)
                    prova()

    def test_ridisegno(self):
        self.verifica_ridisegno(1280, 360)


class InChromium(unittest.TestCase, Verifiche):
    nome = "chromium"

    @classmethod
    def setUpClass(cls):
        cls.browser = Chromium(lingua="it-IT")

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def js(self, codice, *argomenti):
        return self.browser.execute_script(codice, *argomenti)

    def cdp(self, comando, **argomenti):
        return self.browser.execute_cdp_cmd(comando, argomenti)

    def digita(self, id_, testo):
        campo = self.browser.find_element("id", id_)
        campo.click()
        campo.send_keys(Keys.CONTROL, "a")
        campo.send_keys(testo)

    def schermata(self, percorso):
        self.browser.save_screenshot(percorso)

    def a_larghezza(self, larghezza, ricarica=True):
        self.cdp("Emulation.setDeviceMetricsOverride", width=larghezza, height=900,
                 deviceScaleFactor=1, mobile=larghezza < 400)
        if ricarica:
            self.browser.get(URL)

    def tearDown(self):
        self.cdp("Emulation.clearDeviceMetricsOverride")
        self.cdp("Emulation.setEmulatedMedia", media="", features=[])
        self.cdp("Emulation.setCPUThrottlingRate", rate=1)

    def test_contrasto_forzato_chiaro_e_scuro(self):
        self.a_larghezza(1280)
        self.js("TracciaZc.click()")
        for schema in ("light", "dark"):
            with self.subTest(schema=schema):
                self.cdp("Emulation.setEmulatedMedia", features=[
                    {"name": "forced-colors", "value": "active"},
                    {"name": "prefers-color-scheme", "value": schema}])
                c = self.js(PARTI)["colori"]
                for parte in ("testo", "linea", "bordo", "dentro"):
                    self.assertGreaterEqual(Contrasto(c[parte], c["fondo"]), 3, (parte, c))
                if SCREENSHOTS:
                    self.js("Grafico.scrollIntoView()")
                    self.schermata(os.path.join(SCREENSHOTS, f"grafico-forzato-{schema}.png"))

    def test_schema_scuro(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.a_larghezza(larghezza)
                self.js("TracciaZc.click()")
                self.cdp("Emulation.setEmulatedMedia", features=[
                    {"name": "prefers-color-scheme", "value": "dark"}])
                VerificaSchemaScuro(self, self.js, larghezza)
                if SCREENSHOTS:
                    self.js("Sintesi.scrollIntoView()")
                    self.schermata(os.path.join(SCREENSHOTS, f"scuro-{larghezza}.png"))
                self.cdp("Emulation.setEmulatedMedia", media="", features=[])

    def test_stampa_didascalia_con_la_tabella(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.a_larghezza(larghezza)
                self.js("TracciaZc.click()")
                VerificaStampa(self, self.js, larghezza,
                               self.cdp("Page.printToPDF", printBackground=True)["data"])
                # On A4, as the page asks; in the narrow frame Chromium happens to keep them
                # together without the rules too.
                VerificaStampaDovunque(self, self.js, lambda: self.cdp(
                    "Page.printToPDF", printBackground=True, preferCSSPageSize=True)["data"],
                    spezzata_senza_regole=larghezza == 1280)

    def test_niente_si_sposta_su_un_telefono_lento(self):
        # 360 px, the CPU four times slower, and the page arriving as over a phone's network:
        # the window first, painted, and its script a second later. Every layout shift from
        # the first paint on counts (no input is sent).
        pagina = PAGINA.read_bytes()
        taglio = pagina.index(b'<script id="modulo"')

        class Lento(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(pagina)))
                self.end_headers()
                self.wfile.write(pagina[:taglio])
                self.wfile.flush()
                time.sleep(1)
                self.wfile.write(pagina[taglio:])

            def log_message(self, *argomenti):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Lento)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        self.cdp("Emulation.setDeviceMetricsOverride", width=360, height=740, deviceScaleFactor=2,
                 mobile=True)
        self.cdp("Emulation.setCPUThrottlingRate", rate=4)
        self.browser.get(f"http://127.0.0.1:{server.server_address[1]}/")
        Attendi(lambda: self.js("return typeof Morvessa === 'object'"))
        spostamento, dipinto = self.browser.execute_async_script("""
            const fatto = arguments[arguments.length - 1];
            let totale = 0;
            new PerformanceObserver((lista) => {
                for (const voce of lista.getEntries()) totale += voce.value;
            }).observe({type: "layout-shift", buffered: true});
            setTimeout(() => fatto([totale, performance.getEntriesByType("paint").length]), 1000);""")
        print(f"\n    layout shift at 360 px, CPU slowed 4 times: {spostamento:.4f}", file=sys.stderr)
        self.assertGreater(dipinto, 0)
        self.assertLessEqual(spostamento, 0.02)

    def test_colonna_senza_script(self):
        # The bare page, with no script at all, is already in one column at 360 px.
        self.cdp("Emulation.setDeviceMetricsOverride", width=360, height=740, deviceScaleFactor=2,
                 mobile=True)
        for url, colonna in ((NUDA.as_uri(), True), (URL, True)):
            self.browser.get(url)
            self.assertEqual(self.js("return getComputedStyle(Form1).display === 'flex'"), colonna)
        self.cdp("Emulation.setDeviceMetricsOverride", width=1280, height=900, deviceScaleFactor=1,
                 mobile=False)
        self.browser.get(NUDA.as_uri())
        self.assertEqual(self.js("return getComputedStyle(Form1).display"), "block")


class ConFirefox(unittest.TestCase):
    """One Firefox for the class, and the page in a frame of the width asked for."""
    nome = "firefox"
    PREFERENZE = {}

    @classmethod
    def setUpClass(cls):
        cls.browser = Firefox(1280, 900, lingua="it-IT", preferenze=cls.PREFERENZE)
        cls.cartella = tempfile.TemporaryDirectory()
        cls.cornice = pathlib.Path(cls.cartella.name, "telefono.html")
        cls.cornice.write_text('<!doctype html><body style="margin:0"><iframe src="'
                               f'{URL}" width="360" height="740" style="border:0"></iframe>')

    @classmethod
    def tearDownClass(cls):
        cls.browser.chiudi()
        cls.cartella.cleanup()

    def js(self, codice, *argomenti):
        return self.browser.js(codice, *argomenti)

    def digita(self, id_, testo):
        self.js(f"document.getElementById('{id_}').focus()")
        self.browser.tasti("a", con=(Keys.CONTROL,))
        self.browser.tasti(*testo)

    def schermata(self, percorso):
        self.browser.schermata(percorso)

    def a_larghezza(self, larghezza, ricarica=True):
        # Headless Firefox keeps its windows wider than a phone: a narrow page goes in a frame
        # of that width, which is its viewport.
        if ricarica:
            self.browser.comando("WebDriver:SwitchToParentFrame")
            self.browser.apri(self.cornice.as_uri())
        else:
            self.browser.comando("WebDriver:SwitchToParentFrame")
        self.browser.js("document.querySelector('iframe').width = arguments[0]", larghezza)
        self.browser.comando("WebDriver:SwitchToFrame", {"id": 0})
        Attendi(lambda: self.js("return window.innerWidth") == larghezza and
                self.js("return typeof Morvessa === 'object'"))

    def tearDown(self):
        self.browser.comando("WebDriver:SwitchToParentFrame")


class InFirefox(ConFirefox, Verifiche):
    def test_colonna_senza_script(self):
        # The bare page, with no script, is in one column at 360 px and the window at 1280.
        for larghezza, atteso in ((360, "flex"), (1280, "block")):
            self.browser.comando("WebDriver:SwitchToParentFrame")
            self.browser.apri(self.cornice.as_uri())
            self.browser.js("const f = document.querySelector('iframe'); f.width = arguments[0];"
                            " f.src = arguments[1]", larghezza, NUDA.as_uri())
            self.browser.comando("WebDriver:SwitchToFrame", {"id": 0})
            Attendi(lambda: self.js("return window.innerWidth") == larghezza and
                    self.js("return !!document.getElementById('Form1')"))
            self.assertEqual(self.js("return getComputedStyle(Form1).display"), atteso)

    def test_stampa_didascalia_con_la_tabella(self):
        self.a_larghezza(1280)
        self.browser.comando("WebDriver:SwitchToParentFrame")
        self.browser.apri(URL)
        self.js("TracciaZc.click()")
        VerificaStampa(self, self.js, 1280,
                       self.browser.comando("WebDriver:Print", {"background": True})["value"])
        VerificaStampaDovunque(self, self.js, lambda: self.browser.comando(
            "WebDriver:Print", {"background": True})["value"], spezzata_senza_regole=True)


class SchemaScuroInFirefox(ConFirefox):
    # The page in its frame of each width, in a browser whose pages are asked for dark.
    PREFERENZE = {"layout.css.prefers-color-scheme.content-override": 0}

    def test_schema_scuro(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.a_larghezza(larghezza)
                self.assertTrue(self.js("return matchMedia('(prefers-color-scheme: dark)').matches"))
                self.js("TracciaZc.click()")
                VerificaSchemaScuro(self, self.js, larghezza)


class ContrastoForzatoInFirefox(unittest.TestCase):
    """Firefox's own high contrast, with light and with dark system colours."""

    def test_chiaro_e_scuro(self):
        for schema, fondo, testo in (("light", "#ffffff", "#000000"), ("dark", "#000000", "#ffffff")):
            with self.subTest(schema=schema):
                browser = Firefox(1280, 900, lingua="it-IT", preferenze={
                    "browser.display.document_color_use": 2,
                    "browser.display.use_system_colors": False,
                    "browser.display.background_color": fondo,
                    "browser.display.foreground_color": testo,
                    "ui.systemUsesDarkTheme": 1 if schema == "dark" else 0})
                try:
                    browser.apri(URL)
                    self.assertTrue(browser.js("return matchMedia('(forced-colors: active)').matches"))
                    browser.js("TracciaZc.click()")
                    c = browser.js(PARTI)["colori"]
                    for parte in ("testo", "linea", "bordo", "dentro"):
                        self.assertGreaterEqual(Contrasto(c[parte], c["fondo"]), 3, (parte, c))
                    if SCREENSHOTS:
                        browser.js("Grafico.scrollIntoView()")
                        browser.schermata(os.path.join(SCREENSHOTS, f"grafico-firefox-forzato-{schema}.png"))
                finally:
                    browser.chiudi()


if __name__ == "__main__":
    unittest.main(verbosity=2)
