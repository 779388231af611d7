#!/usr/bin/python3
"""The page for every reader, in headless Chromium: phones and zoom, a large minimum font,
screen readers, no script, no WebAssembly, high contrast, print, a key held down, and the site
folder working with no network. Needs scripts/web's build/web/morvessa.html and sito/."""

import base64
import functools
import json
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import PAGINA, SITO, Chromium, ConChromium, LeggiPng  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402

URL = PAGINA.as_uri()
SCREENSHOTS = os.environ.get("MORVESSA_SCREENSHOTS")  # a folder, when the shots are wanted

# Every piece of text a person reads, with its font size, and every target a finger presses.
MISURE = """
    const testi = [];
    for (const e of document.querySelectorAll("main *")) {
        const r = e.getBoundingClientRect();
        const proprio = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
        // The drawing is a picture, named as a whole; its letters are part of it.
        if (proprio && r.width > 0 && !e.closest(".nascosto, noscript, [hidden], [role=img]")) {
            testi.push([e.id || e.tagName, parseFloat(getComputedStyle(e).fontSize)]);
        }
    }
    // What shows: a hidden notice's button is no target until it shows.
    const bersagli = [...document.querySelectorAll("main input, main button")].filter(
            (e) => !e.closest("[hidden]")).map((e) => {
        const r = e.getBoundingClientRect();
        return [e.id, r.width, r.height];
    });
    const d = document.documentElement;
    return {testi, bersagli, colonna: getComputedStyle(Form1).display === "flex",
            largo: d.scrollWidth, vista: d.clientWidth};
"""


class PerOgniLettore(ConChromium):
    def tearDown(self):
        self.cdp("Emulation.setEmulatedMedia", features=[])

    def test_telefono_una_colonna_leggibile(self):
        for larghezza in (360, 320):
            with self.subTest(larghezza=larghezza):
                self.schermo(URL, larghezza, 640, 2, True)
                misure = self.js(MISURE)
                self.assertTrue(misure["colonna"])
                self.assertLessEqual(misure["largo"], misure["vista"])
                piccoli = [t for t in misure["testi"] if t[1] < 16]
                self.assertEqual(piccoli, [])
                stretti = [b for b in misure["bersagli"] if min(b[1:]) < 44]
                self.assertEqual(stretti, [])
                # The same Tab order, and the page still calculates.
                self.js("document.getElementById('Command1').click()")
                self.assertEqual(self.js("return Label1.textContent"), "40.44")
                if SCREENSHOTS and larghezza == 360:
                    self.browser.save_screenshot(os.path.join(SCREENSHOTS,
                                                              "morvessa-web-360.png"))

    def test_lo_zoom_ingrandisce_il_testo(self):
        # Page zoom on a 1280 px screen, as the device scale factor: 200 % leaves 640 CSS px,
        # 400 % 320. The text must grow on the screen, not be scaled back down.
        altezze = []
        for zoom in (1, 2, 4):
            self.schermo(URL, 1280 // zoom, 900 // zoom, zoom)
            altezza = self.js("return Label12.getBoundingClientRect().height")
            altezze.append(altezza * zoom)
            self.assertLessEqual(self.js("return document.documentElement.scrollWidth"),
                                 1280 // zoom)
            if SCREENSHOTS and zoom == 2:
                self.browser.save_screenshot(os.path.join(SCREENSHOTS, "morvessa-web-200.png"))
        self.assertLess(altezze[0], altezze[1])
        self.assertLess(altezze[1], altezze[2])

    def test_albero_accessibile(self):
        self.browser.get(URL)
        self.js("document.getElementById('Command1').click()")
        nodi = self.cdp("Accessibility.getFullAXTree")["nodes"]
        per_id = {n["nodeId"]: n for n in nodi}
        voci = []

        def Visita(nodo):  # the tree in reading order
            if not nodo.get("ignored"):
                voci.append((nodo.get("role", {}).get("value"),
                             nodo.get("name", {}).get("value")))
            for figlio in nodo.get("childIds", []):
                if figlio in per_id:
                    Visita(per_id[figlio])

        Visita(nodi[0])
        self.assertIn(("heading", "Morvessa"), voci)
        self.assertEqual(sum(1 for r, _ in voci if r == "heading" and _ == "Morvessa"), 1)
        self.assertIn(("main", ""), [(r, n or "") for r, n in voci])
        self.assertIn(("image", "disegno della stripline sulla vetronite"), voci)
        # The drawing is one picture: its letters are not read one by one.
        dopo = voci[voci.index(("image", "disegno della stripline sulla vetronite")) + 1:]
        self.assertNotIn(("StaticText", "l"), dopo[:5])
        for nome in ("impedenza caratteristica Zc in ohm", "fattore di velocità kv"):
            self.assertIn(("status", nome), voci)
        # Each symbol comes before its field, and labels it.
        ordine = [n for _, n in voci]
        for simbolo, campo in (("w", "larghezza w in mm"), ("h", "spessore h in mm")):
            self.assertLess(ordine.index(simbolo), ordine.index(campo))
        self.assertEqual(self.js("return Text1.labels.length"), 2)
        # The results are said with their names and units.
        self.assertEqual(self.js("return Annuncio.textContent"), "Zc 40.44 Ω, kv 0.658")

    def test_carattere_minimo_grande(self):
        browser = Chromium(preferenze={"webkit.webprefs.minimum_font_size": 16})
        try:
            browser.get(URL)
            self.assertTrue(browser.execute_script(
                "return document.body.classList.contains('colonna')"))
            scatole = browser.execute_script("""
                return [...document.querySelectorAll('#Form1 [id]')].map((e) => {
                    const r = e.getBoundingClientRect();
                    return [e.id, r.left, r.top, r.right, r.bottom];
                });""")
            sovrapposte = [(a[0], b[0]) for i, a in enumerate(scatole) for b in scatole[i + 1:]
                           if a[1] < b[3] - 0.5 and b[1] < a[3] - 0.5
                           and a[2] < b[4] - 0.5 and b[2] < a[4] - 0.5]
            self.assertEqual(sovrapposte, [])
        finally:
            browser.quit()

    def test_senza_javascript(self):
        self.cdp("Emulation.setScriptExecutionDisabled", value=True)
        try:
            self.browser.get(URL)
            # Scripts are off: the page is read through the driver, as a person sees it.
            corpo = self.browser.find_element(By.TAG_NAME, "body").text
            self.assertIn("JavaScript", corpo)
            self.assertIn("è disattivato", corpo)
            for controllo in ("Command1", "CalcolaW"):
                self.assertFalse(self.browser.find_element(By.ID, controllo).is_enabled(), controllo)
        finally:
            self.cdp("Emulation.setScriptExecutionDisabled", value=False)

    def test_senza_webassembly(self):
        browser = Chromium(argomenti=("--js-flags=--jitless",))
        try:
            browser.get(URL)
            self.assertEqual(browser.execute_script("return typeof WebAssembly"), "undefined")
            avviso = browser.find_element(By.ID, "Avviso")
            self.assertTrue(avviso.is_displayed())
            self.assertIn("WebAssembly", avviso.text)
            for controllo in ("Command1", "Command2", "CalcolaW"):
                self.assertFalse(browser.find_element(By.ID, controllo).is_enabled(), controllo)
        finally:
            browser.quit()

    def test_fuoco_visibile_in_alto_contrasto(self):
        self.browser.get(URL)
        self.cdp("Emulation.setEmulatedMedia",
                 features=[{"name": "forced-colors", "value": "active"}])
        self.js("Text2.focus()")
        stile = self.js("""
            const s = (controllo) => getComputedStyle(document.getElementById(controllo));
            return [s('Text2').outlineStyle, parseFloat(s('Text2').outlineWidth),
                    s('Text1').outlineStyle, parseFloat(s('Text1').borderTopWidth)];""")
        self.assertEqual(stile[0], "solid")
        self.assertGreater(stile[1], stile[3])
        self.assertEqual(stile[2], "none")

    def test_invio_tenuto_premuto_apre_il_messaggio_una_volta(self):
        self.browser.get(URL)
        self.js("Text1.value = ''; Command1.focus()")
        tasto = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13,
                 "nativeVirtualKeyCode": 13, "text": "\r", "unmodifiedText": "\r"}
        self.cdp("Input.dispatchKeyEvent", type="keyDown", **tasto)
        self.assertTrue(self.js("return Messaggio.open"))
        for ripetizione in range(6):
            self.cdp("Input.dispatchKeyEvent", type="keyDown", autoRepeat=True, **tasto)
            self.assertTrue(self.js("return Messaggio.open"), ripetizione)
        self.cdp("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                 windowsVirtualKeyCode=13, nativeVirtualKeyCode=13)
        self.assertTrue(self.js("return Messaggio.open"))
        self.js("Messaggio.close()")

    def test_stampa(self):
        # A4, with the message open: the window prints whole, centred, with its results.
        self.schermo(URL, 360, 640, 2, True)
        self.js("Command1.click(); Text1.value = ''; Command1.click()")
        self.assertTrue(self.js("return Messaggio.open"))
        pdf = self.cdp("Page.printToPDF", paperWidth=8.27, paperHeight=11.69,
                       preferCSSPageSize=True, printBackground=True)["data"]
        with tempfile.TemporaryDirectory() as cartella:
            percorso = os.path.join(cartella, "stampa.pdf")
            with open(percorso, "wb") as uscita:
                uscita.write(base64.b64decode(pdf))
            subprocess.run(["pdftoppm", "-r", "96", "-png", "-f", "1", "-l", "1", percorso,
                            os.path.join(cartella, "pagina")], check=True)
            pagine = sorted(f for f in os.listdir(cartella) if f.endswith(".png"))
            larghezza, altezza, pixel = LeggiPng(os.path.join(cartella, pagine[0]))
            self.assertAlmostEqual(larghezza, 794, delta=2)
            # The window's grey across its whole width, centred, and the result box's white.
            riga = [pixel(x, 23 + 170) for x in range(larghezza)]
            grigi = [x for x, p in enumerate(riga) if p == (0xEF, 0xEF, 0xEF)]
            self.assertGreater(len(grigi), 500)
            sinistra, destra = grigi[0], larghezza - 1 - grigi[-1]
            self.assertLessEqual(abs(sinistra - destra), 4)
            if SCREENSHOTS:
                with open(os.path.join(cartella, pagine[0]), "rb") as sorgente, open(
                        os.path.join(SCREENSHOTS, "morvessa-web-stampa.png"), "wb") as copia:
                    copia.write(sorgente.read())
        self.js("Messaggio.close()")


class Sito(unittest.TestCase):
    def test_si_apre_e_calcola_senza_rete(self):
        servitore = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Silenzioso, directory=str(SITO)))
        filo = threading.Thread(target=servitore.serve_forever, daemon=True)
        filo.start()
        browser = Chromium(registro_rete=True)
        try:
            indirizzo = f"http://127.0.0.1:{servitore.server_address[1]}/"
            browser.get(indirizzo)
            browser.set_script_timeout(180)
            pronto = browser.execute_async_script("""
                const fatto = arguments[arguments.length - 1];
                navigator.serviceWorker.ready.then(() => fatto(true), () => fatto(false));""")
            self.assertTrue(pronto)
            manifesto = browser.execute_script(
                "return document.querySelector('link[rel=manifest]').href")
            self.assertTrue(manifesto.startswith(indirizzo))
            # Every request went to the page's own origin.
            richieste = [m for m in Richieste(browser) if not m.startswith(indirizzo)]
            self.assertEqual(richieste, [])
            servitore.shutdown()
            browser.execute_cdp_cmd("Network.enable", {})
            browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1,
                "uploadThroughput": -1})
            browser.refresh()
            self.assertEqual(browser.title, "Morvessa")
            browser.find_element(By.ID, "Command1").click()
            self.assertEqual(browser.execute_script("return Label1.textContent"), "40.44")
        finally:
            browser.quit()
            servitore.server_close()


class Silenzioso(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *argomenti):
        pass


def Richieste(browser):
    return [json.loads(v["message"])["message"]["params"]["request"]["url"]
            for v in browser.get_log("performance")
            if json.loads(v["message"])["message"]["method"] == "Network.requestWillBeSent"]


if __name__ == "__main__":
    unittest.main(verbosity=2)
