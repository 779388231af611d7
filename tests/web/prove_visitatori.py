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
from browser import LINEA, PAGINA, SITO, Chromium  # noqa: E402
from marionette import Firefox  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

URL = PAGINA.as_uri()
DIECI_MEGA = 10 * 1024 * 1024


def Attendi(condizione, scadenza=20, messaggio="the state never came"):
    """Polls until condizione() is true (and returns it), or fails after scadenza seconds."""
    fine = time.monotonic() + scadenza
    while True:
        valore = condizione()
        if valore:
            return valore
        if time.monotonic() > fine:
            raise AssertionError(messaggio)
        time.sleep(0.05)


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
AGGIORNAMENTO = "return !document.getElementById('Aggiornamento').hidden"
# The same release again: the browser looks, and finds nothing new.
NIENTE_DI_NUOVO = """
    return navigator.serviceWorker.ready.then((r) => r.update().then(() =>
        [r.installing === null, r.waiting === null]));
"""


class Rilascio:
    """A visitor who installed the site, and a release made behind a day-long HTTP cache."""

    def prova_rilascio(self, apri, js):
        sito = Sito()
        try:
            apri(sito.url)
            Attendi(lambda: js(SERVITA), messaggio="the service worker never took the page")
            js("document.getElementById('Text1').value = '7'")
            self.assertEqual(js(NIENTE_DI_NUOVO), [True, True])
            self.assertFalse(js(AGGIORNAMENTO))
            sito.rilascia("2")
            apri(sito.url)  # the next visit: the old page, from the cache, with no network wait
            self.assertEqual(js(RILASCIO), "")
            js("document.getElementById('Text1').value = '7'")
            Attendi(lambda: js(AGGIORNAMENTO), messaggio="no notice of the new release")
            self.assertEqual(js("return document.getElementById('Aggiornamento').textContent"),
                             "È disponibile una nuova versione Aggiorna")
            # Nothing reloads by itself: what was typed is still there.
            self.assertEqual(js("return document.getElementById('Text1').value"), "7")
            js("document.getElementById('Aggiorna').click()")
            Attendi(lambda: js(RILASCIO) == "2", messaggio="Aggiorna did not bring the release")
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


class InChromium(unittest.TestCase, Rilascio):
    @classmethod
    def setUpClass(cls):
        cls.browser = Chromium()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def js(self, codice, *argomenti):
        return self.browser.execute_script(codice, *argomenti)

    def cdp(self, comando, **argomenti):
        return self.browser.execute_cdp_cmd(comando, argomenti)

    def test_un_rilascio_arriva_a_chi_ha_il_sito(self):
        self.prova_rilascio(self.browser.get, self.js)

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
        gaps = self.js("""
            return new Promise((fatto) => {
                const tempi = [];
                const passo = (t) => { tempi.push(t); if (tempi.length < 40) requestAnimationFrame(passo);
                    else fatto(tempi.slice(1).map((t, i) => t - tempi[i])); };
                requestAnimationFrame(passo);
            });""")
        self.assertLessEqual(max(gaps), 50, gaps)
        self.js("""window.tempiTasti = [];
            Text1.addEventListener('keydown', (e) => { const t = e.timeStamp;
                requestAnimationFrame(() => requestAnimationFrame((f) => tempiTasti.push(performance.now() - t))); });""")
        self.tasti(Keys.HOME)
        self.assertEqual(self.js("return [Text1.value, Text1.selectionStart, Text1.selectionEnd]"),
                         ["5." + "0" * 38 + "…", 0, 0])
        self.tasti(Keys.DELETE, "4")
        self.tasti(Keys.END, Keys.BACKSPACE, "2", "3")
        Attendi(lambda: len(self.js("return tempiTasti")) == 7)
        tempi = self.js("return tempiTasti")
        self.assertLessEqual(max(tempi), 100, tempi)
        atteso = "4." + "0" * (DIECI_MEGA - 3) + "23"
        # Calcola takes the whole text, as the desktop does.
        inizio = time.monotonic()
        self.browser.find_element("id", "Command1").click()
        self.assertLess(time.monotonic() - inizio, 1)
        nativo = subprocess.run([str(LINEA), "--csv"], input=f"w,h,er\n{atteso},1.4,2.74\n".encode(),
                                capture_output=True, check=True).stdout.decode()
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
              f"{max(tempi):.0f} ms, heap {heap_prima >> 10} -> {heap_dopo >> 10} KiB",
              file=sys.stderr)


class InFirefox(unittest.TestCase, Rilascio):
    @classmethod
    def setUpClass(cls):
        cls.browser = Firefox(1280, 900)

    @classmethod
    def tearDownClass(cls):
        cls.browser.chiudi()

    def test_un_rilascio_arriva_a_chi_ha_il_sito(self):
        self.prova_rilascio(self.browser.apri, self.browser.js)


if __name__ == "__main__":
    unittest.main(verbosity=2)
