#!/usr/bin/python3
"""The page as its visitors meet it over weeks: a release reaching a site already installed
behind an HTTP cache, a 10 MB paste, one announcement a press, the message on a phone, focus
in high contrast, the page after Esci, and what makes the site installable. In headless
Chromium and Firefox. Needs build/web (scripts/web)."""

import functools
import http.server
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import LINEA, PAGINA, SITO, Attendi, Chromium, ConChromium, LeggiPng  # noqa: E402
from marionette import Firefox  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

URL = PAGINA.as_uri()
AXE = pathlib.Path(__file__).resolve().parent / "node_modules/axe-core/axe.min.js"
DIECI_MEGA = 10 * 1024 * 1024


class Sito:
    """The site in a folder of its own, served on localhost as a static host serves it: every
    file may be kept for a day by the browser's HTTP cache."""

    def __init__(self):
        self.cartella = tempfile.TemporaryDirectory()
        self.radice = pathlib.Path(self.cartella.name)
        shutil.copytree(SITO, self.radice, dirs_exist_ok=True)

        class Gestore(http.server.SimpleHTTPRequestHandler):
            def end_headers(self):
                self.send_header("Cache-Control", "max-age=86400")
                super().end_headers()

            def log_message(self, *argomenti):
                pass

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Gestore, directory=self.cartella.name))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://localhost:{self.server.server_address[1]}/"

    def rilascia(self, contrassegno):
        """A new release: a changed page, and the service worker named after it."""
        pagina = self.radice / "index.html"
        pagina.write_text(pagina.read_text().replace(
            "<title>Morvessa</title>",
            f'<title>Morvessa</title>\n<meta name="rilascio" content="{contrassegno}">', 1))
        sw = self.radice / "sw.js"
        sw.write_text(sw.read_text().replace('const VERSIONE = "morvessa-',
                                             f'const VERSIONE = "morvessa-{contrassegno}-', 1))

    def chiudi(self):
        self.server.shutdown()
        self.server.server_close()
        self.cartella.cleanup()


SERVITA = "return navigator.serviceWorker.controller !== null"
RILASCIO = "const m = document.querySelector('meta[name=rilascio]'); return m ? m.content : ''"
AGGIORNAMENTO = "return document.getElementById('Aggiornamento').childElementCount > 0"
# What a person has typed and where the field stands on the screen.
CAMPI = """
    const $ = (id) => document.getElementById(id);
    const ids = ["Text1", "Text2", "Text3", "TestoZcSintesi", "TolW", "TolH", "TolEr", "ZcObiettivo", "TolZc"];
    if (arguments.length > 0) {
        ids.forEach((id, i) => { $(id).value = arguments[0][i]; });
        $("Parametro").value = "2";
    }
    return [ids.map((id) => $(id).value), $("Parametro").value, $("Text1").getBoundingClientRect().top,
            $("Aggiornamento").getAttribute("role")];
"""
DIGITATI = ["57", "1.4", "2.74", "152,02", "0,05", "7,5%", "0.3", "55", "5"]
# The same release again: the browser looks, and finds nothing new.
NIENTE_DI_NUOVO = """
    return navigator.serviceWorker.ready.then((r) => r.update().then(() =>
        [r.installing === null, r.waiting === null]));
"""


class Rilascio:
    """A visitor who installed the site, and a release made behind a day-long HTTP cache."""

    def prova_rilascio(self, apri, js, larghezza):
        sito = Sito()
        try:
            apri(sito.url)
            self.assertEqual(js("return innerWidth"), larghezza)
            Attendi(lambda: js(SERVITA), messaggio="the service worker never took the page")
            js("document.getElementById('Text1').value = '7'")
            self.assertEqual(js(NIENTE_DI_NUOVO), [True, True])
            self.assertFalse(js(AGGIORNAMENTO))
            sito.rilascia("2")
            apri(sito.url)  # the next visit: the old page, from the cache, with no network wait
            self.assertEqual(js(RILASCIO), "")
            prima = js(CAMPI, DIGITATI)
            Attendi(lambda: js(AGGIORNAMENTO), messaggio="no notice of the new release")
            # A status, said once: its text is written into the region that was there before.
            self.assertEqual(js("return document.getElementById('Aggiornamento').textContent"),
                             "È disponibile una nuova versione Aggiorna")
            # Nothing reloads by itself, and nothing typed moved: the notice stands over the foot.
            self.assertEqual(js(CAMPI), prima)
            self.assertEqual(prima[3], "status")
            self.assertEqual(js(AXE.read_text() + ";return axe.run(document, {resultTypes: "
                                "['violations']}).then((r) => r.violations.map((v) => v.id))"), [])
            js("document.getElementById('Aggiorna').click()")
            Attendi(lambda: js(RILASCIO) == "2", messaggio="Aggiorna did not bring the release")
            # The new release comes with every field as it was typed.
            self.assertEqual(js(CAMPI)[:2], [DIGITATI, "2"])
            apri(sito.url + "index.html")  # the same page under its other name
            self.assertEqual(js(RILASCIO), "2")
            # And with no server at all, the new release is what stays.
            sito.server.shutdown()
            apri(sito.url)
            self.assertEqual(js(RILASCIO), "2")
            self.assertEqual(js("return [document.getElementById('Command1').click(),"
                                " document.getElementById('Label1').textContent][1]"), "40.44")
        finally:
            sito.chiudi()


class Misure:
    """How long a visitor waits: between frames, and from a key to the screen."""

    def intervalli(self):
        """The times between 40 frames in a row, in ms."""
        return self.js("""
            return new Promise((fatto) => {
                const tempi = [];
                const passo = (t) => { tempi.push(t); if (tempi.length < 40) requestAnimationFrame(passo);
                    else fatto(tempi.slice(1).map((t, i) => t - tempi[i])); };
                requestAnimationFrame(passo);
            });""")

    def ascolta_tasti(self):
        """From now on, how long each key in w takes to reach the screen, in ms."""
        self.js("""window.tempiTasti = [];
            Text1.addEventListener('keydown', (e) => { const t = e.timeStamp;
                requestAnimationFrame(() => requestAnimationFrame((f) => tempiTasti.push(performance.now() - t))); });""")

    def sette_tasti(self):
        """Six keys at both ends of w after the Home the caller pressed; the seven times."""
        self.tasti(Keys.DELETE, "4")
        self.tasti(Keys.END, Keys.BACKSPACE, "2", "3")
        Attendi(lambda: len(self.js("return tempiTasti")) == 7)
        return self.js("return tempiTasti")


class InChromium(ConChromium, Rilascio, Misure):
    def test_un_rilascio_arriva_a_chi_ha_il_sito(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.cdp("Emulation.setDeviceMetricsOverride", width=larghezza, height=740,
                         deviceScaleFactor=1, mobile=larghezza < 400)
                self.addCleanup(self.cdp, "Emulation.clearDeviceMetricsOverride")
                self.prova_rilascio(self.browser.get, self.js, larghezza)

    def tasti(self, *tasti, con=()):
        azioni = ActionChains(self.browser)
        modificatori = (con,) if isinstance(con, str) else con
        for modificatore in modificatori:
            azioni.key_down(modificatore)
        for tasto in tasti:
            azioni.send_keys(tasto)
        for modificatore in reversed(modificatori):
            azioni.key_up(modificatore)
        azioni.perform()

    def incolla(self, testo):
        """Puts a text on the real clipboard, and pastes it with Ctrl+V."""
        self.js("return navigator.clipboard.writeText(arguments[0])", testo)
        self.tasti("v", con=Keys.CONTROL)

    def test_dieci_mega_incollati(self):
        self.cdp("Browser.grantPermissions", origin=URL,
                 permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        # The same frames and keys with the field's one-character text first, side by side.
        self.browser.get(URL)
        gaps_corto = self.intervalli()
        self.ascolta_tasti()
        self.browser.find_element("id", "Text1").click()
        self.tasti(Keys.HOME)
        tempi_corto = self.sette_tasti()
        self.browser.get(URL)
        self.cdp("HeapProfiler.collectGarbage")
        heap_prima = self.cdp("Runtime.getHeapUsage")["usedSize"]
        memoria_prima = self.js("return Morvessa.memoria()")
        lungo = "5." + "0" * (DIECI_MEGA - 3) + "1"
        self.js("Text1.select()")
        self.incolla(lungo)
        Attendi(lambda: self.js("return Text1.value.startsWith('…')"))
        self.assertLess(len(self.js("return Text1.value")), 50)
        self.assertEqual(self.js("return Text1.value"), "…" + "0" * 39 + "1")
        # Frames while it is focused, and a key to the screen.
        gaps = self.intervalli()
        self.ascolta_tasti()
        self.tasti(Keys.HOME)
        self.assertEqual(self.js("return [Text1.value, Text1.selectionStart, Text1.selectionEnd]"),
                         ["5." + "0" * 38 + "…", 0, 0])
        tempi = self.sette_tasti()
        # On an idle machine a frame comes within 50 ms and a key shows within 100; on a busy
        # one the same page with a one-character text, measured in this run, sets the pace.
        self.assertLessEqual(max(gaps), max(50, 2 * max(gaps_corto)), (gaps, gaps_corto))
        # Keys by the second slowest of seven on each side: one key held up by another
        # process (105 ms once on 2 busy cores) says nothing of the text.
        self.assertLessEqual(sorted(tempi)[-2], max(100, 2 * sorted(tempi_corto)[-2]),
                             (tempi, tempi_corto))
        atteso = "4." + "0" * (DIECI_MEGA - 3) + "23"
        # Calcola takes the whole text, as the desktop does, within a second on an idle machine;
        # on a busy one, the command line's time for the same text, measured here, sets the pace.
        inizio = time.monotonic()
        nativo = subprocess.run([str(LINEA), "--csv"], input=f"w,h,er\n{atteso},1.4,2.74\n".encode(),
                                capture_output=True, check=True).stdout.decode()
        tempo_nativo = time.monotonic() - inizio
        inizio = time.monotonic()
        self.browser.find_element("id", "Command1").click()
        tempo_pagina = time.monotonic() - inizio
        self.assertLess(tempo_pagina, max(1, 10 * tempo_nativo), (tempo_pagina, tempo_nativo))
        self.assertEqual(self.js("return Label1.textContent"),
                         nativo.splitlines()[1].split(",")[3])
        self.assertEqual(self.js("return [Text2.value, Text3.value]"), ["1.4", "2.74"])
        # A screen reader hears how it starts and how long it is.
        albero = self.cdp("Accessibility.getFullAXTree")["nodes"]
        descrizioni = [n.get("description", {}).get("value", "") for n in albero
                       if n.get("name", {}).get("value") == "larghezza w in mm"
                       and n.get("role", {}).get("value") == "textbox"]
        self.assertEqual(descrizioni, [f"Testo lungo {len(atteso)} caratteri, che inizia con "
                                       "4." + "0" * 38])
        # Copy takes the whole text; undo walks back through every state to before the paste.
        self.browser.find_element("id", "Text1").click()
        self.tasti("a", con=Keys.CONTROL)
        self.tasti("c", con=Keys.CONTROL)
        # Compared in the page: a text handed back to the driver would stay in its memory.
        self.assertTrue(self.js("return navigator.clipboard.readText().then((t) => t === arguments[0])",
                                atteso))
        # Typing at one end merges into one step, as a line edit merges it.
        for attesa in ("…" + "0" * 40, "4." + "0" * 38 + "…", "." + "0" * 39 + "…",
                       "…" + "0" * 39 + "1", "5"):
            self.tasti("z", con=Keys.CONTROL)
            self.assertEqual(self.js("return Text1.value"), attesa)
        self.tasti("z", con=Keys.CONTROL)  # nothing older: the state stays
        self.assertEqual(self.js("return Text1.value"), "5")
        self.tasti("z", con=(Keys.CONTROL, Keys.SHIFT))
        self.assertEqual(self.js("return Text1.value"), "…" + "0" * 39 + "1")
        # Azzera gives the memory back.
        self.browser.find_element("id", "Command2").click()
        self.assertEqual(self.js("return Text1.value"), "")
        self.cdp("HeapProfiler.collectGarbage")
        heap_dopo = self.cdp("Runtime.getHeapUsage")["usedSize"]
        self.assertLessEqual(heap_dopo - heap_prima, 1 << 20)
        self.assertLessEqual(self.js("return Morvessa.memoria()") - memoria_prima, 1 << 20)
        print(f"\n    10 MB: frames at most {max(gaps):.0f} ms apart, keys on screen within "
              f"{max(tempi):.0f} ms, Calcola {tempo_pagina * 1000:.0f} ms (the command line "
              f"{tempo_nativo * 1000:.0f} ms), heap {heap_prima >> 10} -> {heap_dopo >> 10} KiB",
              file=sys.stderr)


# The presses that answer, each with what it should make heard.
PRESSIONI = [("Command1", "Zc 40.44 Ω, kv 0.658"), ("Command1", "Zc 40.44 Ω, kv 0.658"),
             ("CalcolaW", "w 3.741 mm, Zc 50.00 Ω, kv 0.664"),
             ("CalcolaTolleranze", None), ("TracciaZc", None)]


def DettoDa(pulsante):
    """What the tolerance and chart presses should make heard, from morvessa-linea's figures
    for the window's start values."""
    if pulsante == "CalcolaTolleranze":
        riga = subprocess.run([str(LINEA), "--csv", "--tol-w", "0.05", "--tol-h", "10%",
                               "--tol-er", "0.3", "5", "1.4", "2.74"], capture_output=True,
                              check=True).stdout.decode().splitlines()[1].split(",")
        return f"Zc da {riga[9]} a {riga[10]} Ω, kv da {riga[11]} a {riga[12]}"
    # Along w, the band's crossings are the widths the command line's inverse finds.
    da, a = (subprocess.run([str(LINEA), "--csv", "--zc", zc, "1.4", "2.74"], capture_output=True,
                            check=True).stdout.decode().splitlines()[1].split(",")[3]
             for zc in ("55", "45"))
    return f"Zc resta tra 45.00 e 55.00 Ω per w da {da} a {a} mm, dove la curva incrocia la fascia."


# States a visitor meets, each as the script that brings it about, for axe.
STATI = [("all'avvio", ""), ("dopo Calcola", "Command1.click()"),
         ("con un messaggio", "Text1.value = ''; Command1.click()"),
         ("con la sintesi e le tolleranze",
          "CalcolaW.click(); CalcolaTolleranze.click(); TracciaZc.click()"),
         ("con un testo lungo", "Text1.dispatchEvent(new ClipboardEvent('paste', "
          "{clipboardData: (() => { const d = new DataTransfer(); "
          "d.setData('text/plain', '5'.repeat(200000)); return d; })()}))"),
         ("con le figure svuotate", "CalcolaW.click(); CalcolaTolleranze.click(); "
          "TracciaZc.click(); Text2.value = '1.6'; Text2.dispatchEvent(new Event('input', "
          "{bubbles: true}))"),
         ("con le note del grafico", "Text1.value = '0.2'; ZcObiettivo.value = '140'; "
          "TolZc.value = '20'; TracciaZc.click()"),
         ("dopo Esci", "Command3.click()")]

# Focus, in high contrast: every control Tab reaches, with its outline.
FUOCO = """
    const e = document.activeElement, s = getComputedStyle(e);
    return [e.id || e.tagName, parseFloat(s.outlineWidth), s.outlineStyle];
"""
CONTROLLI_DA_TASTIERA = ("Text1", "Command1", "Command2", "Command3", "TestoZcSintesi",
                         "CalcolaW", "TolW", "Parametro", "TracciaZc")


def FuocoVisibile(caso, js, tab):
    """Once round the page with Tab (`tab` presses it), from w, focused at the start: every
    control the keyboard should reach is reached, each with an outline of 2 px or more."""
    id_, larghezza, stile = js(FUOCO)
    visti = {id_: (larghezza, stile)}
    for _ in range(40):
        tab()
        id_, larghezza, stile = js(FUOCO)
        if id_ in ("BODY", "HTML") or id_ in visti:  # once round the page
            break
        visti[id_] = (larghezza, stile)
    for controllo in CONTROLLI_DA_TASTIERA:
        caso.assertIn(controllo, visti)
    caso.assertEqual({c: v for c, v in visti.items() if v[0] < 2 or v[1] == "none"}, {})

# Markup put into the page, which its policy must not run.
INIETTATO = """
    return new Promise((fatto) => {
        const viste = [];
        document.addEventListener('securitypolicyviolation', (e) => viste.push(e.violatedDirective));
        const d = document.createElement('div');
        d.innerHTML = '<img src=x onerror="document.body.dataset.entrato = 1"><span style="color:red">x</span>';
        document.body.append(d);
        const s = document.createElement('script');
        s.textContent = 'document.body.dataset.entrato = 2';
        document.body.append(s);
        setTimeout(() => fatto([document.body.dataset.entrato ?? '', [...new Set(viste)].sort()]), 300);
    });
"""


def TestoDi(nodi, nodo):
    """The text a screen reader finds in an accessibility node and under it."""
    parti = [nodo.get("name", {}).get("value", "")] if nodo["role"]["value"] == "StaticText" else []
    for figlio in nodo.get("childIds", []):
        if figlio in nodi:
            parti.append(TestoDi(nodi, nodi[figlio]))
    return "".join(parti)


class PerChiAscolta(ConChromium):
    """Chromium's accessibility tree, as a screen reader gets it."""

    def regioni(self):
        """Every live region that speaks, with its text."""
        nodi = {n["nodeId"]: n for n in self.cdp("Accessibility.getFullAXTree")["nodes"]}
        vive = {}
        for nodo in nodi.values():
            proprieta = {p["name"]: p["value"].get("value") for p in nodo.get("properties", [])}
            if proprieta.get("live") not in (None, "off"):
                vive[nodo.get("backendDOMNodeId")] = TestoDi(nodi, nodo)
        return vive

    def test_una_pressione_un_annuncio(self):
        self.browser.get(URL)
        # Before any press, every result box says that there is none yet.
        nodi = self.cdp("Accessibility.getFullAXTree")["nodes"]
        vuoti = [n.get("description", {}).get("value") for n in nodi
                 if n.get("role", {}).get("value") == "status" and n.get("name", {}).get("value")]
        self.assertEqual(vuoti, ["nessun risultato"] * 9)
        # The announcements, and the update notice's status, empty until a release comes.
        prima = self.regioni()
        self.assertEqual(sorted(prima.values()), ["", ""])
        for pulsante, detto in PRESSIONI:
            with self.subTest(pulsante=pulsante):
                self.browser.find_element("id", pulsante).click()
                dopo = self.regioni()
                cambiate = [testo for chiave, testo in dopo.items() if prima.get(chiave) != testo]
                self.assertEqual([t.strip() for t in cambiate], [detto or DettoDa(pulsante)])
                prima = dopo
        # The results keep their names, and lose the note once they hold a figure.
        nodi = self.cdp("Accessibility.getFullAXTree")["nodes"]
        risultato = [n for n in nodi if n.get("name", {}).get("value") ==
                     "impedenza caratteristica Zc in ohm" and n["role"]["value"] == "status"]
        self.assertEqual([TestoDi({n["nodeId"]: n for n in nodi}, risultato[0]),
                          risultato[0].get("description")], ["40.44", None])

    def axe(self):
        self.browser.execute_script(AXE.read_text())
        violazioni = self.browser.execute_script(
            "return axe.run(document, {resultTypes: ['violations']}).then((r) => "
            "r.violations.map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))]))")
        return violazioni

    def test_axe_in_ogni_stato(self):
        for nome, azione in STATI:
            with self.subTest(stato=nome):
                self.browser.get(URL)
                self.browser.execute_script(azione)
                self.assertEqual(self.axe(), [])

    def test_telefono(self):
        self.schermo(URL, 360, 740, 2, True)
        self.browser.execute_script("Text1.value = ''; Command1.click()")
        misure = self.browser.execute_script("""
            const r = (id) => document.getElementById(id).getBoundingClientRect();
            const corpo = (id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize);
            return [corpo('MessaggioTesto'), corpo('MessaggioTitolo'), r('MessaggioOK').width,
                    r('MessaggioOK').height, r('Messaggio').right, document.documentElement.clientWidth];""")
        self.assertGreaterEqual(min(misure[:2]), 16)
        self.assertGreaterEqual(min(misure[2:4]), 44)
        self.assertLessEqual(misure[4], misure[5])
        # The panels too: text of 16 px at least, targets of 44 by 44.
        self.browser.execute_script("Messaggio.close()")
        piccoli = self.browser.execute_script("""
            return [...document.querySelectorAll('.pannello input, .pannello button, .pannello select')]
                .filter((e) => !e.closest('[hidden]'))
                .map((e) => [e.id, e.getBoundingClientRect(), parseFloat(getComputedStyle(e).fontSize)])
                .filter(([, r, corpo]) => r.width < 44 || r.height < 44 || corpo < 16)
                .map(([id]) => id);""")
        self.assertEqual(piccoli, [])

    def test_fuoco_nel_contrasto_forzato(self):
        self.browser.get(URL)
        self.cdp("Emulation.setEmulatedMedia", features=[{"name": "forced-colors", "value": "active"}])
        self.addCleanup(self.cdp, "Emulation.setEmulatedMedia", features=[])
        FuocoVisibile(self, self.js,
                      lambda: ActionChains(self.browser).send_keys(Keys.TAB).perform())

    def test_sintesi_in_italiano(self):
        browser = Chromium(lingua="it-IT")
        try:
            browser.get(URL)
            browser.execute_script("CalcolaW.click()")
            self.assertEqual(browser.execute_script(
                "return [SintesiW.textContent, SintesiZc.textContent, SintesiPunto.textContent]"),
                ["3.741", "50,00", "w è scritta con il punto, come la prende il campo w della "
                                   "finestra."])
        finally:
            browser.quit()


def DimensioniPng(percorso):
    dati = pathlib.Path(percorso).read_bytes()
    return struct.unpack(">II", dati[16:24])


class Installabile(unittest.TestCase):
    def test_testa_manifesto_e_icone(self):
        sito = Sito()
        browser = Chromium(registro_rete=False)
        try:
            browser.get(sito.url)
            testa = browser.execute_script("""
                const q = (s, a) => document.querySelector(s)?.getAttribute(a);
                return [q('meta[name=description]', 'content'), q('meta[name=theme-color]', 'content'),
                        q('link[rel=apple-touch-icon]', 'href'),
                        q('meta[http-equiv=Content-Security-Policy]', 'content')];""")
            self.assertTrue(testa[0].startswith("Impedenza caratteristica"))
            self.assertEqual(testa[1:3], ["#efefef", "icona-180.png"])
            self.assertNotIn("unsafe-inline", testa[3])
            self.assertRegex(testa[3], r"script-src 'sha256-[A-Za-z0-9+/]{43}=' 'wasm-unsafe-eval'")
            # The hashes admit the page's own script: it runs, and markup put in cannot.
            self.assertEqual(browser.execute_script("Command1.click(); return Label1.textContent"),
                             "40.44")
            violazioni = browser.execute_script(INIETTATO)
            self.assertEqual(violazioni[0], "")
            self.assertIn("script-src-elem", violazioni[1])
            manifesto = json.loads((sito.radice / "manifest.webmanifest").read_text())
            self.assertEqual(manifesto["id"], "./")
            icone = {(i["src"], i["sizes"], i["purpose"]) for i in manifesto["icons"]}
            self.assertLessEqual({("icona-192.png", "192x192", "any"),
                                  ("icona-512.png", "512x512", "any"),
                                  ("icona-mascherabile.png", "512x512", "maskable")}, icone)
            for nome, lato in (("icona-192.png", 192), ("icona-512.png", 512),
                               ("icona-mascherabile.png", 512), ("icona-180.png", 180)):
                self.assertEqual(DimensioniPng(sito.radice / nome), (lato, lato), nome)
            # The maskable icon's corners are the window's grey, not transparent.
            _, _, pixel = LeggiPng(sito.radice / "icona-mascherabile.png")
            self.assertEqual(pixel(2, 2), (0xEF, 0xEF, 0xEF))
        finally:
            browser.quit()
            sito.chiudi()


class InFirefox(unittest.TestCase, Rilascio, Misure):
    @classmethod
    def setUpClass(cls):
        cls.browser = Firefox(1280, 900)
        cls.cartella = tempfile.TemporaryDirectory()
        cls.cornice = pathlib.Path(cls.cartella.name, "telefono.html")
        cls.cornice.write_text('<!doctype html><body style="margin:0"><iframe width="360" '
                               'height="740" style="border:0"></iframe>')

    @classmethod
    def tearDownClass(cls):
        cls.browser.chiudi()
        cls.cartella.cleanup()

    def tearDown(self):
        self.browser.comando("WebDriver:SwitchToParentFrame")

    def apri_in_cornice(self, url):
        # Headless Firefox keeps its windows wider than a phone: the site goes in a frame 360 px
        # wide. The frame's page comes from disk, since the site's service worker answers
        # every navigation of its own origin with the page itself.
        b = self.browser
        b.comando("WebDriver:SwitchToParentFrame")
        b.apri(self.cornice.as_uri())
        b.js("document.querySelector('iframe').src = arguments[0]", url)
        b.comando("WebDriver:SwitchToFrame", {"id": 0})
        Attendi(lambda: b.js("return document.readyState === 'complete' && location.href") == url,
                messaggio=f"the frame never showed {url}")

    def test_un_rilascio_arriva_a_chi_ha_il_sito(self):
        for larghezza, apri in ((1280, self.browser.apri), (360, self.apri_in_cornice)):
            with self.subTest(larghezza=larghezza):
                self.browser.comando("WebDriver:SwitchToParentFrame")
                self.prova_rilascio(apri, self.browser.js, larghezza)

    def test_dieci_mega_incollati(self):
        b = self.browser
        b.apri(URL)
        b.appunti("5." + "0" * (DIECI_MEGA - 3) + "1")
        b.js("Text1.focus(); Text1.select()")
        b.tasti("v", con=(Keys.CONTROL,))
        self.assertEqual(b.js("return Text1.value"), "…" + "0" * 39 + "1")
        b.tasti(Keys.HOME, Keys.DELETE, "4", Keys.END, Keys.BACKSPACE, "2")
        self.assertEqual(b.js("return Text1.value"), "…" + "0" * 39 + "2")
        b.js("Command1.click()")
        self.assertEqual(b.js("return Label1.textContent"), "47.90")  # as w = 4 mm
        self.assertEqual(b.js("""return Text1.getAttribute('aria-describedby')
            .split(' ').map((id) => document.getElementById(id).textContent)"""),
            [f"Testo lungo {DIECI_MEGA} caratteri, che inizia con 4." + "0" * 38])
        b.js("Text1.focus()")
        for _ in range(5):
            b.tasti("z", con=(Keys.CONTROL,))
        self.assertEqual(b.js("return Text1.value"), "5")
        b.js("Command2.click()")
        self.assertEqual(b.js("return [Text1.value, Text1.hasAttribute('aria-describedby')]"),
                         ["", False])

    def test_una_pressione_un_annuncio(self):
        # Firefox has no tree to read here: the regions that speak, by ARIA's rules.
        self.browser.apri(URL)
        # What changed is kept in the document, which the page and these scripts share.
        self.browser.js("""
            const vive = '[aria-live]:not([aria-live=off]), [role=status], [role=alert], [role=log], output:not([aria-live=off])';
            new MutationObserver((cambi) => { for (const c of cambi) {
                const n = c.target.nodeType === 1 ? c.target : c.target.parentElement;
                const regione = n.closest(vive);
                if (regione) document.body.dataset.parlate += ' ' + regione.id; } })
              .observe(document.body, {subtree: true, childList: true, characterData: true});""")
        for pulsante, _ in PRESSIONI:
            with self.subTest(pulsante=pulsante):
                parlate = self.browser.js(
                    f"document.body.dataset.parlate = ''; {pulsante}.click(); return new Promise("
                    "(f) => setTimeout(() => f(document.body.dataset.parlate), 0))")
                self.assertEqual(sorted(set(parlate.split())), ["Annuncio"])

    def test_messaggio_su_un_telefono(self):
        cornice = pathlib.Path(tempfile.mkdtemp(), "telefono.html")
        self.addCleanup(shutil.rmtree, cornice.parent)
        cornice.write_text('<!doctype html><body style="margin:0"><iframe src="'
                           f'{URL}" width="360" height="740" style="border:0"></iframe>')
        self.browser.apri(cornice.as_uri())
        self.browser.comando("WebDriver:SwitchToFrame", {"id": 0})
        try:
            misure = self.browser.js("""Text1.value = ''; Command1.click();
                const r = MessaggioOK.getBoundingClientRect();
                return [parseFloat(getComputedStyle(MessaggioTesto).fontSize), r.width, r.height,
                        Messaggio.getBoundingClientRect().right, innerWidth];""")
            self.assertGreaterEqual(misure[0], 16)
            self.assertGreaterEqual(min(misure[1:3]), 44)
            self.assertLessEqual(misure[3], misure[4])
        finally:
            self.browser.comando("WebDriver:SwitchToParentFrame")


class PerChiAscoltaInFirefox(unittest.TestCase):
    """The same promises in Firefox: axe, focus in high contrast (Firefox's own override of
    the page's colours), the policy, the closed page, the point in Sintesi."""

    @classmethod
    def setUpClass(cls):
        cls.browser = Firefox(1280, 900, lingua="it-IT",
                              preferenze={"browser.display.document_color_use": 2})

    @classmethod
    def tearDownClass(cls):
        cls.browser.chiudi()

    def test_axe_in_ogni_stato(self):
        for nome, azione in STATI:
            with self.subTest(stato=nome):
                self.browser.apri(URL)
                self.browser.js(azione)
                self.assertEqual(self.browser.js(
                    AXE.read_text() + ";return axe.run(document, {resultTypes: ['violations']})"
                    ".then((r) => r.violations.map((v) => v.id))"), [])

    def test_fuoco_nel_contrasto_forzato(self):
        self.browser.apri(URL)
        self.assertTrue(self.browser.js("return matchMedia('(forced-colors: active)').matches"))
        FuocoVisibile(self, self.browser.js, lambda: self.browser.tasti(Keys.TAB))

    def test_politica_esci_e_sintesi(self):
        self.browser.apri(URL)
        entrato, viste = self.browser.js(INIETTATO)
        self.assertEqual(entrato, "")
        self.assertIn("script-src-elem", viste)
        # Sintesi in Italian: Zc with the comma, w with the point the field takes.
        self.assertEqual(self.browser.js(
            "CalcolaW.click(); return [SintesiW.textContent, SintesiZc.textContent]"),
            ["3.741", "50,00"])
        self.browser.js("Command3.click()")
        self.assertEqual(self.browser.js(
            "return [Form1.checkVisibility(), Chiuso.hidden, document.activeElement.id]"),
            [False, False, "Riapri"])
        self.browser.tasti(Keys.ENTER)
        Attendi(lambda: self.browser.js("return !!document.getElementById('Text1') && "
                                        "Text1.checkVisibility() && Text1.value === '5'"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
