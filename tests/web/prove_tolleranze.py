#!/usr/bin/python3
"""The page's "Tolleranze" panel in Chromium and Firefox, at 1280 and 360 px: its figures
against morvessa-linea's, the chart's table against the same points, the process window,
copying the table, high contrast and print. Needs build/web/morvessa.html (scripts/web) and
build/ci/command-line/morvessa-linea."""

import csv
import io
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import LINEA, PAGINA, Chromium, ConChromium  # noqa: E402
from marionette import Firefox  # noqa: E402

URL = PAGINA.as_uri()
SCREENSHOTS = os.environ.get("MORVESSA_SCREENSHOTS")

# The panel as a person fills it: the window's fields, the tolerances, a press; then the
# chart for one parameter. Returns what the page shows.
PANNELLO = """
    const [w, h, er, tolleranze, parametro] = arguments;
    const $ = (id) => document.getElementById(id);
    [$("Text1").value, $("Text2").value, $("Text3").value] = [w, h, er];
    [$("TolW").value, $("TolH").value, $("TolEr").value] = tolleranze;
    $("CalcolaTolleranze").click();
    const estremi = ["TolZcMin", "TolZcMax", "TolKvMin", "TolKvMax"].map((c) => $(c).textContent);
    $("Parametro").value = String(parametro);
    $("TracciaZc").click();
    const tabella = [...$("TabellaCurva").rows].map((r) => [...r.cells].map((c) => c.textContent));
    return {
        estremi,
        tabella,
        finestra: $("FinestraDiProcesso").textContent,
        didascalia: $("GraficoDidascalia").textContent,
        dentro: [...$("GraficoSvg").querySelectorAll(".dentro")].map((l) => l.getAttribute("points").split(" ").length),
        linea: [...$("GraficoSvg").querySelectorAll(".linea")].map((l) => l.getAttribute("points").split(" ").length),
        messaggio: $("Messaggio").open ? $("MessaggioTesto").textContent : "",
        largo: [document.documentElement.scrollWidth, document.documentElement.clientWidth],
        grafico: (() => { const r = $("GraficoSvg").getBoundingClientRect(); return [r.left, r.right]; })(),
    };
"""

# w, h, er, the swept one's series in morvessa-linea's form, the table's first header.
SERIE = [
    (0, "1.5:6:0.15,1.6,4.5", "w (mm)"),
    (1, "3,0.8:3.2:0.08,4.5", "h (mm)"),
    (2, "3,1.6,2.25:9:0.225", "εr"),
]


def Linea(*argomenti):
    uscita = subprocess.run([str(LINEA), "--csv", *argomenti], capture_output=True, check=True,
                            env=dict(os.environ, LC_ALL="C.UTF-8")).stdout.decode()
    return list(csv.DictReader(io.StringIO(uscita)))


class Verifiche:
    """What both browsers must show; `self.pannello(...)` runs PANNELLO in one of them."""

    def verifica_pannello(self):
        tolleranze = ["0.05", "10%", "0.3"]
        attesa = Linea("--tol-w", "0.05", "--tol-h", "10%", "--tol-er", "0.3", "3", "1.6", "4.5")[0]
        for parametro, serie, intestazione in SERIE:
            with self.subTest(parametro=parametro):
                esito = self.pannello("3", "1.6", "4.5", tolleranze, parametro)
                self.assertEqual(esito["messaggio"], "")
                self.assertEqual(esito["estremi"], [attesa[c] for c in (
                    "zc_min_ohm", "zc_max_ohm", "kv_min", "kv_max")])
                # The chart's points are morvessa-linea's series, value for value.
                righe = Linea(*serie.split(","))
                colonna = ("w_mm", "h_mm", "er")[parametro]
                self.assertEqual(esito["tabella"][0], [intestazione, "Zc (Ω)"])
                self.assertEqual(esito["tabella"][1:], [[r[colonna], r["zc_ohm"]] for r in righe])
                self.assertEqual(len(righe), 31)
                # The marked run goes from crossing to crossing through the points between 45
                # and 55 ohm; the sentence names the crossings.
                dentro = [r[colonna] for r in righe if 45 <= float(r["zc_ohm"]) <= 55]
                self.assertTrue(dentro)
                self.assertEqual(esito["dentro"], [len(dentro) + 2])
                self.assertEqual(sum(esito["linea"]), 31)
                unita = "" if parametro == 2 else " mm"
                simbolo = intestazione.split(" ")[0]
                parole = esito["finestra"].split(" ")
                da, a = parole[parole.index("da") + 1], parole[parole.index("a") + 1].rstrip(",")
                self.assertEqual(esito["finestra"], f"Zc resta tra 45.00 e 55.00 Ω per {simbolo} "
                                 f"da {da} a {a}{unita}, dove la curva incrocia la fascia.")
                # Each crossing lies within the chart, and there the command line's Zc is in the
                # band and at its edge, to the thousandth the crossing is written with.
                x = [float(r[colonna]) for r in righe]
                for fine, bordo in ((da, 55 if parametro != 1 else 45),
                                    (a, 45 if parametro != 1 else 55)):
                    valori = {"w": "3", "h": "1.6", "εr": "4.5"}
                    valori[simbolo] = fine
                    zc = float(Linea(valori["w"], valori["h"], valori["εr"])[0]["zc_ohm"])
                    self.assertLessEqual(abs(zc - bordo), 0.05, (fine, zc))
                    self.assertTrue(45 <= zc <= 55, (fine, zc))
                    self.assertTrue(x[0] < float(fine) < x[-1])
                if parametro == 0:
                    # Along w, they are the widths the command line's inverse finds.
                    self.assertEqual([da, a], [Linea("--zc", z, "1.6", "4.5")[0]["w_mm"]
                                               for z in ("55", "45")])
                self.assertIn("in 31 punti", esito["didascalia"])
                # Nothing wider than the screen.
                self.assertLessEqual(esito["largo"][0], esito["largo"][1])
                self.assertGreaterEqual(esito["grafico"][0], 0)
                self.assertLessEqual(esito["grafico"][1], esito["largo"][1])

    def verifica_messaggi(self):
        esito = self.pannello("3", "1.6", "4.5", ["abc", "10%", "0.3"], 0)
        self.assertEqual(esito["messaggio"], "La tolleranza di w deve essere un numero non "
                         "negativo, in mm o in percentuale (0.05 o 2%)")
        # A box past w/h = 0.1 names the limit, as the command line does.
        esito = self.pannello("0.2", "1.6", "4.5", ["0.05", "10%", "0.3"], 0)
        errore = subprocess.run([str(LINEA), "--tol-w", "0.05", "--tol-h", "10%", "--tol-er",
                                 "0.3", "0.2", "1.6", "4.5"], capture_output=True)
        self.assertNotEqual(errore.returncode, 0)
        self.assertIn(esito["messaggio"], errore.stderr.decode() + errore.stdout.decode())
        self.assertIn("0.1", esito["messaggio"])


class TolleranzeInChromium(ConChromium, Verifiche):
    def pannello(self, *argomenti):
        esito = self.browser.execute_script(PANNELLO, *argomenti)
        if esito["messaggio"]:
            self.browser.execute_script("document.getElementById('Messaggio').close()")
        return esito

    def a_larghezza(self, larghezza):
        self.schermo(URL, larghezza, 900, telefono=larghezza < 400)

    def test_pannello_a_1280_e_360(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.a_larghezza(larghezza)
                self.verifica_pannello()
                if SCREENSHOTS:
                    self.browser.execute_script("Tolleranze.scrollIntoView()")
                    self.browser.save_screenshot(os.path.join(
                        SCREENSHOTS, f"morvessa-web-tolleranze-{larghezza}.png"))

    def test_messaggi(self):
        self.browser.get(URL)
        self.verifica_messaggi()

    def test_mille_punti(self):
        self.browser.get(URL)
        righe, punti = self.browser.execute_script("""
            Morvessa.traccia(1000);
            return [TabellaCurva.tBodies[0].rows.length,
                    [...GraficoSvg.querySelectorAll('.linea')].map((l) => l.getAttribute('points').split(' ').length)];""")
        self.assertEqual(righe, 1001)
        self.assertEqual(sum(punti), 1001)

    def test_per_chi_non_vede(self):
        self.browser.get(URL)
        self.pannello("3", "1.6", "4.5", ["0.05", "10%", "0.3"], 0)
        albero = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        nomi = {(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in albero}
        for voce in (("region", "Tolleranze"), ("textbox", "± w"), ("textbox", "± h"),
                     ("textbox", "± εr"), ("button", "Calcola tolleranze"),
                     ("combobox", "Dato che varia"), ("button", "Traccia Zc"),
                     ("button", "Copia la tabella"), ("columnheader", "w (mm)"),
                     ("columnheader", "Zc (Ω)"), ("cell", "50.31")):
            self.assertIn(voce, nomi)
        immagine = [n for n in albero if n.get("role", {}).get("value") == "image"
                    and n.get("name", {}).get("value", "").startswith("Zc al variare di w")]
        self.assertEqual(len(immagine), 1)
        # What is said after each press.
        self.assertEqual(self.browser.execute_script("return Annuncio.textContent"),
                         "Zc resta tra 45.00 e 55.00 Ω per w da 2.619 a 3.560 mm, dove la curva "
                         "incrocia la fascia.")

    def test_contrasto_forzato_e_stampa(self):
        self.browser.get(URL)
        self.pannello("3", "1.6", "4.5", ["0.05", "10%", "0.3"], 0)
        colori = """
            const prova = document.createElement('span');
            document.body.append(prova);
            const sistema = (c) => { prova.style.color = c; return getComputedStyle(prova).color; };
            const stile = (s) => getComputedStyle(GraficoSvg.querySelector(s));
            const esito = [stile('.linea').stroke, stile('.dentro').stroke, stile('.banda').fill,
                           sistema('CanvasText'), sistema('Highlight'), sistema('Canvas')];
            prova.remove();
            return esito;"""
        proprio = self.browser.execute_script(colori)
        self.assertEqual(proprio[:3], ["rgb(0, 0, 0)", "rgb(26, 26, 110)", "rgb(106, 156, 88)"])
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "forced-colors", "value": "active"}]})
        try:
            linea, dentro, banda, testo, evidenza, fondo = self.browser.execute_script(colori)
            self.assertEqual((linea, dentro, banda), (testo, testo, fondo))
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
            # Printed, the whole table is on paper, not in a box that scrolls.
            altezze = self.browser.execute_script(
                "const s = TabellaCurva.parentElement; return [s.clientHeight, s.scrollHeight,"
                " getComputedStyle(s).overflowY]")
            self.assertEqual(altezze[0], altezze[1])
            self.assertEqual(altezze[2], "visible")
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "", "features": []})


class TolleranzeInItaliano(unittest.TestCase):
    def test_virgola_e_copia_per_un_foglio_di_calcolo(self):
        browser = Chromium(lingua="it-IT")
        try:
            browser.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": URL, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            browser.get(URL)
            esito = browser.execute_script(PANNELLO, "3", "1.6", "4.5", ["0.05", "10%", "0.3"], 0)
            self.assertEqual(esito["estremi"], ["45,01", "55,92", "0,526", "0,565"])
            self.assertEqual(esito["tabella"][1], ["1,5", "71,77"])
            browser.find_element("id", "CopiaTabella").click()
            incollato = browser.execute_async_script(
                "const fatto = arguments[arguments.length - 1];"
                "navigator.clipboard.readText().then(fatto, (e) => fatto('errore: ' + e));")
            righe = incollato.split("\n")
            self.assertEqual(righe[0], "w (mm)\tZc (Ω)")
            self.assertEqual(righe[1:3], ["1,5\t71,77", "1,65\t69,22"])
            self.assertEqual(len(righe), 33)  # 31 points, the header and the final line end
            self.assertEqual(righe[-1], "")
        finally:
            browser.quit()


class TolleranzeInFirefox(unittest.TestCase, Verifiche):
    @classmethod
    def setUpClass(cls):
        cls.browser = Firefox(1280, 900)
        cls.addClassCleanup(cls.browser.chiudi)
        cls.cartella = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.cartella.cleanup)

    def pannello(self, *argomenti):
        esito = self.browser.js(PANNELLO, *argomenti)
        if esito["messaggio"]:
            self.browser.js("document.getElementById('Messaggio').close()")
        return esito

    def test_pannello_a_1280(self):
        self.browser.apri(URL)
        self.assertEqual(self.browser.js("return window.innerWidth"), 1280)
        self.verifica_pannello()
        self.verifica_messaggi()

    def test_pannello_a_360(self):
        # Headless Firefox keeps its windows wider than a phone: the page goes in a frame
        # 360 px wide, which is its viewport.
        cornice = pathlib.Path(self.cartella.name, "telefono.html")
        cornice.write_text('<!doctype html><body style="margin:0"><iframe src="'
                           f'{URL}" width="360" height="740" style="border:0"></iframe>')
        self.browser.apri(cornice.as_uri())
        self.browser.comando("WebDriver:SwitchToFrame", {"id": 0})
        try:
            self.assertEqual(self.browser.js("return window.innerWidth"), 360)
            self.verifica_pannello()
            if SCREENSHOTS:
                self.browser.js("Tolleranze.scrollIntoView()")
                self.browser.schermata(os.path.join(SCREENSHOTS,
                                                    "morvessa-web-tolleranze-firefox-360.png"))
        finally:
            self.browser.comando("WebDriver:SwitchToParentFrame")


if __name__ == "__main__":
    unittest.main(verbosity=2)
