#!/usr/bin/python3
"""The page in real browsers: headless Chromium through chromedriver, and a Firefox
screenshot. Needs build/web/morvessa.html (scripts/web) and the native outcomes tool."""

import json
import math
import os
import random
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import ESITI, PAGINA, Chromium, ConChromium, LeggiPng  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from controlli import Finestra, Geometria, Nomi  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

URL = PAGINA.as_uri()
SCREENSHOTS = os.environ.get("MORVESSA_SCREENSHOTS")  # a folder, when the shots are wanted

WVUOTO = "Hai dimenticato di scrivere la larghezza della stripline in mm!"
HCARATTERE = ("Errore di inserimento dati per lo spessore della vetronite h. Puoi scrivere "
              "soltanto numeri razionali con il punto come separatore decimale, anche in forma "
              "esponenziale. Ad es: 1.23 , 1E-5 , 5E3")

# Reads the outcome of one press the way a person sees it: the message box, or the results.
LEGGI_ESITO = """
    const scatola = document.getElementById("Messaggio");
    if (scatola.open) {
        const testo = document.getElementById("MessaggioTesto").textContent;
        scatola.close();
        return [testo, "", ""];
    }
    return ["", document.getElementById("Label1").textContent,
            document.getElementById("Label2").textContent];
"""

PREMI_TUTTI = """
    const [terne] = arguments;
    const campi = ["Text1", "Text2", "Text3"].map((controllo) => document.getElementById(controllo));
    const leggi = () => {""" + LEGGI_ESITO + """};
    const esiti = [];
    for (const terna of terne) {
        document.getElementById("Command2").click();
        terna.forEach((testo, i) => { campi[i].value = testo; });
        document.getElementById("Command1").click();
        esiti.push(leggi());
    }
    return esiti;
"""


# The inverse panel, pressed for each (Zc, h, er) as a person would: h and er in the window.
PREMI_SINTESI = """
    const [terne] = arguments;
    const campi = ["TestoZcSintesi", "Text2", "Text3"].map((controllo) => document.getElementById(controllo));
    const scatola = document.getElementById("Messaggio");
    const esiti = [];
    for (const terna of terne) {
        terna.forEach((testo, i) => { campi[i].value = testo; });
        document.getElementById("CalcolaW").click();
        if (scatola.open) {
            esiti.push([document.getElementById("MessaggioTesto").textContent, "", "", ""]);
            scatola.close();
        } else {
            esiti.push(["", ...["SintesiW", "SintesiZc", "SintesiKv"].map(
                (controllo) => document.getElementById(controllo).textContent)]);
        }
    }
    return esiti;
"""


def EsitiNativi(terne, separatore, inversa=False):
    """The native core's outcomes, through the tools/esiti program."""
    esa = lambda testo: testo.encode().hex() or "-"  # noqa: E731
    ingresso = "".join(" ".join(esa(t) for t in (*terna, separatore)) + "\n" for terna in terne)
    comando = [str(ESITI)] + (["--zc"] if inversa else [])
    uscita = subprocess.run(comando, input=ingresso.encode(), capture_output=True,
                            check=True).stdout.decode()
    dalla = lambda campo: "" if campo == "-" else bytes.fromhex(campo).decode()  # noqa: E731
    return [[dalla(c) for c in riga.split(" ")] for riga in uscita.splitlines()]


def Terne():
    """Field triples: the grid bounds and the doubles beside them, every message, odd shapes
    of numbers, and a few thousand drawn at random (always the same ones)."""
    terne = []
    limiti = [0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8,
              0.85, 0.9, 0.95, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9,
              9.5, 10]
    for limite in limiti:
        for w in (limite, math.nextafter(limite, 0), math.nextafter(limite, math.inf)):
            for h, er in (("1", "2.74"), ("1", "4.5"), ("1", "1"), ("2", "3.2")):
                valore = w * float(h)
                terne.append((repr(valore), h, er))
    strani = ["", " ", "5", "05", "5.", ".5", "5.0e0", "5E0", "5e+0", "50e-1", "+5", "-5", "0",
              "-0", "0.0", "1e-5", "1E-5", "5E3", "1e308", "1e309", "1e-400", "1.7976931348623157e308",
              "4.9e-324", "1,4", "1.4.1", "1e", "e5", "E", ".", "-", "+", "--1", "+-1", "1e+",
              "1e--5", "0x10", "inf", "nan", "Infinity", "abc", "ε", "５", "5 ", " 5", "5\u00a0",
              "1_000", "1'000", "00000000000000000000000001.4", "1." + "0" * 400,
              "0." + "0" * 300 + "14e301", "2.74ε", "<b>5</b>", "&amp;", "'\"", "\\", "1e0000000001"]
    for s in strani:
        terne += [(s, "1.4", "2.74"), ("5", s, "2.74"), ("5", "1.4", s)]
    for er in ("0", "-1", "-2.74", "0.5", "1e-9", "-1e300", "1e300", "1e308", "1e309"):
        terne.append(("5", "1.4", er))
    for w, h in (("1e300", "1e300"), ("1e-300", "1e-300"), ("1e308", "1e307"), ("14", "1.4"),
                 ("0.14", "1.4"), ("0.13999999999999999", "1.4"), ("14.000000000000002", "1.4")):
        terne.append((w, h, "2.74"))
    caso = random.Random(20261222)
    while len(terne) < 5400:
        h = caso.uniform(0.05, 5)
        w = h * math.exp(caso.uniform(math.log(0.08), math.log(12)))
        er = caso.uniform(0.5, 12)
        forma = caso.randrange(4)
        if forma == 0:
            testi = (repr(w), repr(h), repr(er))
        elif forma == 1:
            testi = (f"{w:.3f}", f"{h:.2f}", f"{er:.2f}")
        elif forma == 2:
            testi = (f"{w:.4e}", f"{h:.3E}", f"{er:.3g}")
        else:
            testi = (f"{w:.17g}", f"{h:.1f}", f"{er:.0f}")
        terne.append(testi)
    return terne


def TerneSintesi():
    """(Zc, h, er) triples for the inverse: every message, and a few thousand at random."""
    terne = [("", "1.6", "4.5"), ("50,0", "1.6", "4.5"), ("1e999", "1.6", "4.5"),
             ("50", "", "4.5"), ("50", "1,6", "4.5"), ("50", "1e999", "4.5"), ("50", "0", "4.5"),
             ("50", "2e6", "4.5"), ("50", "0.00001", "4.5"), ("50", "1.6", ""),
             ("50", "1.6", "x"), ("50", "1.6", "1e999"), ("50", "1.6", "-0.5"),
             ("50", "1.6", "0.05"), ("500", "1.6", "4.5"), ("0", "1.6", "4.5"),
             ("50", "-1.6", "4.5"), ("50", "1E6", "4.5")]
    caso = random.Random(20261223)
    while len(terne) < 2400:
        zc = caso.uniform(10, 200)
        h = math.exp(caso.uniform(math.log(0.01), math.log(10)))
        er = caso.uniform(1, 12)
        if caso.randrange(3) == 0:
            terne.append((f"{zc:.2f}", f"{h:.3f}", f"{er:.2f}"))
        else:
            terne.append((repr(zc), repr(h), repr(er)))
    return terne


class Pagina(ConChromium):
    OPZIONI = {"registro_rete": True}

    def setUp(self):
        self.browser.get(URL)

    def valore(self, controllo):
        return self.js(f"return document.getElementById('{controllo}').value")

    def contenuto(self, controllo):
        return self.js(f"return document.getElementById('{controllo}').textContent")

    def premi(self, controllo):
        self.browser.find_element(By.ID, controllo).click()

    def attivo(self):
        return self.js("return document.activeElement.id")

    def test_stato_iniziale(self):
        self.assertEqual(self.browser.title, "Morvessa")
        self.assertEqual([self.valore(c) for c in ("Text1", "Text2", "Text3")],
                         ["5", "1.4", "2.74"])
        self.assertEqual([self.contenuto(c) for c in ("Label1", "Label2")], ["", ""])
        self.assertEqual(self.attivo(), "Text1")
        finestra = self.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                           "return [r.width, r.height]")
        self.assertEqual(finestra, list(Finestra()))
        ids = self.js("return [...document.querySelectorAll('#Form1 [id]')].map(e => e.id)")
        self.assertEqual(sorted(ids), sorted(["Text1", "Text2", "Text3", "Command1", "Command2",
                                              "Command3", "Image1"] +
                                             [f"Label{i}" for i in range(1, 24)]))
        for campo in ("Text1", "Text2", "Text3"):
            self.assertEqual(self.js(f"return document.getElementById('{campo}').type"), "text")

    def test_posizioni_e_caratteri(self):
        # The same places as on the desktop, relative to the window: every control where the
        # control table puts it.
        for controllo in Nomi():
            attesa = list(Geometria(controllo))
            vista = self.js("""
                const f = document.getElementById('Form1').getBoundingClientRect();
                const r = document.getElementById(arguments[0]).getBoundingClientRect();
                return [r.left - f.left, r.top - f.top, r.width, r.height];""", controllo)
            self.assertEqual(vista, attesa, controllo)
        for controllo, corpo in (("Label12", "11px"), ("Label11", "13px"), ("Label10", "16px"),
                          ("Command1", "11px"), ("Text1", "11px")):
            stile = self.js("const s = getComputedStyle(document.getElementById(arguments[0]));"
                            "return [s.fontFamily, s.fontWeight, s.fontSize]", controllo)
            self.assertTrue(stile[0].startswith('"MS Sans Serif", "Microsoft Sans Serif", '
                                                '"Liberation Sans", Arial'), stile[0])
            self.assertEqual(stile[1:], ["700", corpo], controllo)
        self.assertEqual(self.contenuto("Label9"), "[Ω]")
        self.assertEqual(self.contenuto("Command1"), "Calcola")
        for risultato in ("Label1", "Label2"):
            sfondo, bordo = self.js("const s = getComputedStyle(document.getElementById("
                                    "arguments[0])); return [s.backgroundColor, s.borderTopStyle]",
                                    risultato)
            self.assertEqual((sfondo, bordo), ("rgb(255, 255, 255)", "solid"))
        self.assertEqual(self.js("return document.querySelectorAll('#Image1 > svg').length"), 1)

    def test_calcola_risponde_subito_e_azzera(self):
        # The outcome is on the page when the click returns.
        self.assertEqual(self.js("document.getElementById('Command1').click();"
                                 "return [document.getElementById('Label1').textContent,"
                                 "        document.getElementById('Label2').textContent]"),
                         ["40.44", "0.658"])
        self.premi("Command2")
        self.assertEqual([self.valore(c) for c in ("Text1", "Text2", "Text3")], ["", "", ""])
        self.assertEqual([self.contenuto(c) for c in ("Label1", "Label2")], ["", ""])

    def test_invio_non_calcola(self):
        for campo in ("Text1", "Text2", "Text3"):
            self.browser.find_element(By.ID, campo).send_keys(Keys.ENTER)
        self.assertEqual(self.contenuto("Label1"), "")
        self.assertFalse(self.js("return document.getElementById('Messaggio').open"))
        self.assertEqual(self.browser.current_url, URL)

    def test_giro_del_tab(self):
        visti = []
        for _ in range(5):
            ActionChains(self.browser).send_keys(Keys.TAB).perform()
            visti.append(self.attivo())
        self.assertEqual(visti, ["Text2", "Text3", "Command1", "Command2", "Command3"])
        indietro = []
        for _ in range(5):
            ActionChains(self.browser).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
                Keys.SHIFT).perform()
            indietro.append(self.attivo())
        self.assertEqual(indietro, ["Command2", "Command1", "Text3", "Text2", "Text1"])

    def test_scatola_del_messaggio(self):
        self.premi("Command1")
        self.js("document.getElementById('Text1').value = ''")
        for chiudi in ("OK", "Invio", "Esc"):
            self.premi("Command1")
            stato = self.js("""
                const s = document.getElementById('Messaggio');
                const t = document.getElementById('MessaggioTesto');
                return [s.open, s.matches(':modal'), s.innerText.split('\\n').filter(r => r),
                        t.textContent, t.childElementCount, document.activeElement.id];""")
            self.assertEqual(stato, [True, True, ["Morvessa", WVUOTO, "OK"], WVUOTO, 0,
                                     "MessaggioOK"], chiudi)
            # Modal: the window behind takes no click.
            dietro = self.js("const r = document.getElementById('Command2')"
                             ".getBoundingClientRect();"
                             "return document.elementFromPoint(r.left + 5, r.top + 5).id")
            self.assertNotEqual(dietro, "Command2")
            if chiudi == "OK":
                self.premi("MessaggioOK")
            else:
                ActionChains(self.browser).send_keys(
                    Keys.ENTER if chiudi == "Invio" else Keys.ESCAPE).perform()
            self.assertFalse(self.js("return document.getElementById('Messaggio').open"), chiudi)
            self.assertEqual([self.contenuto("Label1"), self.contenuto("Label2")], ["40.44", "0.658"])
            self.assertEqual([self.valore(c) for c in ("Text1", "Text2", "Text3")],
                             ["", "1.4", "2.74"])

    def test_esci_chiude_la_finestra_aperta_da_uno_script(self):
        prima = set(self.browser.window_handles)
        self.js("window.open(arguments[0], 'esci')", URL)
        nuova = (set(self.browser.window_handles) - prima).pop()
        self.browser.switch_to.window(nuova)
        self.premi("Command3")
        self.assertEqual(set(self.browser.window_handles), prima)
        self.browser.switch_to.window(prima.pop())

    def test_esci_dove_la_scheda_resta(self):
        # A tab the user opened stays: the program in it ends, the page says so, and
        # "Riapri" starts it again as it started.
        self.js("Text1.value = '7'")
        self.premi("Command3")
        self.assertFalse(self.browser.find_element(By.ID, "Form1").is_displayed())
        self.assertEqual(self.js("return document.body.innerText.split('\\n').filter((r) => r.trim())"),
                         "Morvessa\nIl programma è chiuso. Puoi chiudere questa scheda, o riaprire "
                         "il programma com'era all'avvio.\nRiapri".split("\n"))
        self.assertEqual(self.attivo(), "Riapri")
        albero = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        ruoli = [(n.get("role", {}).get("value"), n.get("name", {}).get("value"))
                 for n in albero if not n.get("ignored")]
        self.assertIn(("main", ""), ruoli)
        self.assertIn(("heading", "Morvessa"), ruoli)
        self.assertNotIn(("textbox", "larghezza w in mm"), ruoli)
        ActionChains(self.browser).send_keys(Keys.ENTER).perform()
        self.assertEqual(self.valore("Text1"), "5")
        self.premi("Command1")
        self.assertEqual(self.contenuto("Label1"), "40.44")

    def test_un_campo_da_un_mega(self):
        lungo = "5." + "0" * (1 << 20)
        self.js("document.getElementById('Text1').value = arguments[0]", lungo)
        self.premi("Command1")
        self.assertEqual(self.contenuto("Label1"), "40.44")
        self.assertEqual(len(self.valore("Text1")), len(lungo))

    def test_mille_pressioni_non_crescono(self):
        self.js("document.getElementById('Text1').value = '5.' + '0'.repeat(100000)")
        self.premi("Command1")
        prima = self.js("return Morvessa.memoria()")
        dopo = self.js("""
            for (let i = 0; i < 1000; i++) document.getElementById('Command1').click();
            return Morvessa.memoria();""")
        self.assertEqual(dopo, prima)
        self.assertEqual(self.contenuto("Label1"), "40.44")

    def test_nomi_accessibili(self):
        attesi = {"Text1": "larghezza w in mm", "Text2": "spessore h in mm",
                  "Text3": "costante dielettrica relativa εr",
                  "Label1": "impedenza caratteristica Zc in ohm",
                  "Label2": "fattore di velocità kv"}
        for controllo, nome in attesi.items():
            self.assertEqual(self.js(f"return document.getElementById('{controllo}')"
                                     ".getAttribute('aria-label')"), nome)
        self.assertEqual(self.js("return document.getElementById('Annuncio')"
                                 ".getAttribute('aria-live')"), "polite")
        albero = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        nomi = {n.get("name", {}).get("value") for n in albero}
        for nome in attesi.values():
            self.assertIn(nome, nomi)

    def test_stessi_esiti_del_nucleo(self):
        terne = Terne()
        self.assertGreaterEqual(len(terne), 5000)
        native = EsitiNativi(terne, ".")
        pagina = self.js(PREMI_TUTTI, [list(t) for t in terne])
        diversi = [(t, n, p) for t, n, p in zip(terne, native, pagina) if n != p]
        self.assertEqual(diversi[:5], [])
        self.assertEqual(len(pagina), len(terne))
        # Every kind of outcome is among them.
        messaggi = {n[0] for n in native}
        self.assertGreaterEqual(len(messaggi - {""}), 12)
        self.assertGreater(sum(1 for n in native if n[0] == ""), 3000)
        print(f"\n    {len(terne)} triples: page and native core agree on every one",
              file=sys.stderr)

    def test_sintesi_come_il_nucleo(self):
        terne = TerneSintesi()
        # Sintesi's own field takes the comma too: one comma and no point is the decimal mark.
        con_punto = [(zc.replace(",", ".") if zc.count(",") == 1 and "." not in zc else zc, h, er)
                     for zc, h, er in terne]
        native = EsitiNativi(con_punto, ".", inversa=True)
        pagina = self.js(PREMI_SINTESI, [list(t) for t in terne])
        diversi = [(t, n, p) for t, n, p in zip(terne, native, pagina) if n != p]
        self.assertEqual(diversi[:5], [])
        self.assertEqual(len(pagina), len(terne))
        self.assertGreaterEqual(len({n[0] for n in native} - {""}), 14)
        self.assertGreater(sum(1 for n in native if n[0] == ""), 1500)
        print(f"\n    {len(terne)} inverse triples: page and native core agree on every one",
              file=sys.stderr)

    def test_copia_w_e_calcola_la_conferma(self):
        self.assertTrue(self.js("return document.getElementById('CopiaW').disabled"))
        self.js("Text2.value = '1.6'; Text3.value = '4.5'")
        self.browser.find_element(By.ID, "TestoZcSintesi").clear()
        self.browser.find_element(By.ID, "TestoZcSintesi").send_keys("50")
        self.premi("CalcolaW")
        self.assertEqual([self.contenuto(c) for c in ("SintesiW", "SintesiZc", "SintesiKv")],
                         ["3.025", "50.00", "0.545"])
        self.assertEqual(self.contenuto("SintesiDati"), "per h = 1.6 mm, εr = 4.5")
        self.premi("CopiaW")
        self.assertEqual(self.valore("Text1"), "3.025")
        self.assertEqual(self.attivo(), "Text1")
        self.premi("Command1")
        self.assertEqual([self.contenuto("Label1"), self.contenuto("Label2")], ["50.00", "0.545"])

    def test_messaggio_della_sintesi(self):
        self.js("document.getElementById('TestoZcSintesi').value = ''")
        self.premi("CalcolaW")
        self.assertEqual(self.js("return [Messaggio.open, MessaggioTesto.textContent]"),
                         [True, "Hai dimenticato di scrivere l'impedenza caratteristica Zc "
                                "desiderata in ohm!"])
        ActionChains(self.browser).send_keys(Keys.ESCAPE).perform()
        self.assertFalse(self.js("return Messaggio.open"))
        self.assertEqual(self.attivo(), "CalcolaW")
        self.js("TestoZcSintesi.value = '500'; Text2.value = '1.6'; Text3.value = '4.5'")
        self.premi("CalcolaW")
        self.assertEqual(self.js("return MessaggioTesto.textContent"),
                         "Con questi valori di h e εr, Zc può andare soltanto da 14.05 a 152.02 Ω")
        self.assertEqual(self.contenuto("SintesiW"), "")  # a message is never an answer

    def test_sintesi_da_tastiera_e_per_chi_non_vede(self):
        self.browser.find_element(By.ID, "Command3")  # the window's last control
        self.js("document.getElementById('Command3').focus()")
        visti = []
        for _ in range(2):
            ActionChains(self.browser).send_keys(Keys.TAB).perform()
            visti.append(self.attivo())
        self.assertEqual(visti, ["TestoZcSintesi", "CalcolaW"])
        ActionChains(self.browser).send_keys(Keys.ENTER).perform()
        self.assertNotEqual(self.contenuto("SintesiW"), "")
        albero = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        nomi = {(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in albero}
        for voce in (("region", "Sintesi"), ("textbox", "Zc desiderata [Ω]"),
                     ("button", "Calcola w"), ("button", "Copia w nella finestra")):
            self.assertIn(voce, nomi)

    def test_nessuna_richiesta_in_rete(self):
        self.browser.get_log("performance")  # what came before
        self.browser.get(URL)
        for controllo in ("Command1", "Command2", "Command1"):
            self.premi(controllo)
        ActionChains(self.browser).send_keys(Keys.ESCAPE).perform()
        richieste = []
        for voce in self.browser.get_log("performance"):
            messaggio = json.loads(voce["message"])["message"]
            if messaggio["method"] == "Network.requestWillBeSent":
                richieste.append(messaggio["params"]["request"]["url"])
        self.assertEqual(richieste, [URL])

    def test_stretto_come_un_telefono(self):
        self.schermo(URL, 360, 740, 2, True)
        misure = self.js("""
            const d = document.documentElement;
            const r = document.getElementById('Form1').getBoundingClientRect();
            return [d.scrollWidth, d.clientWidth, r.left, r.right];""")
        self.assertLessEqual(misure[0], misure[1])
        self.assertGreaterEqual(misure[2], 0)
        self.assertLessEqual(misure[3], 360)
        self.premi("Command1")
        self.assertEqual(self.contenuto("Label1"), "40.44")
        # The panel below the window: targets a finger can hit, text that can be read.
        for controllo in ("TestoZcSintesi", "CalcolaW", "CopiaW"):
            larghezza, altezza = self.js("const r = document.getElementById(arguments[0])"
                                         ".getBoundingClientRect(); return [r.width, r.height]",
                                         controllo)
            self.assertGreaterEqual(min(larghezza, altezza), 44, controllo)
        self.premi("CalcolaW")
        self.assertEqual(self.contenuto("SintesiW"), "3.741")
        if SCREENSHOTS:
            self.browser.save_screenshot(os.path.join(SCREENSHOTS, "morvessa-web-360.png"))


class PaginaInItaliano(unittest.TestCase):
    def test_virgola_nei_risultati_punto_nei_campi(self):
        browser = Chromium(lingua="it-IT")
        try:
            browser.get(URL)
            self.assertTrue(browser.execute_script("return navigator.language").startswith("it"))
            browser.find_element(By.ID, "Command1").click()
            self.assertEqual(browser.execute_script(
                "return [Label1.textContent, Label2.textContent]"), ["40,44", "0,658"])
            browser.execute_script("Text2.value = '1,4'")
            browser.find_element(By.ID, "Command1").click()
            self.assertEqual(browser.execute_script(LEGGI_ESITO), [HCARATTERE, "", ""])
            # The comma too gives the same bits as the native core.
            terne = Terne()[::10]
            pagina = browser.execute_script(PREMI_TUTTI, [list(t) for t in terne])
            self.assertEqual(pagina, EsitiNativi(terne, ","))
            # The inverse: Zc and kv with the comma, w a field text with the point.
            browser.execute_script("Text2.value = '1.6'; Text3.value = '4.5'")
            browser.find_element(By.ID, "CalcolaW").click()
            self.assertEqual(browser.execute_script(
                "return [SintesiW.textContent, SintesiZc.textContent, SintesiKv.textContent]"),
                ["3.025", "50,00", "0,545"])
            terne = TerneSintesi()[::10]
            pagina = browser.execute_script(PREMI_SINTESI, [list(t) for t in terne])
            self.assertEqual(pagina, EsitiNativi(terne, ",", inversa=True))
        finally:
            browser.quit()


class Firefox(unittest.TestCase):
    def test_schermata_da_disco(self):
        with tempfile.TemporaryDirectory() as cartella:
            schermata = os.path.join(cartella, "firefox.png")
            profilo = os.path.join(cartella, "profilo")
            os.mkdir(profilo)
            ambiente = dict(os.environ, HOME=cartella, MOZ_HEADLESS="1")
            subprocess.run(["firefox-esr", "--headless", "--no-remote", "--profile", profilo,
                            "--window-size=900,700", "--screenshot", schermata, URL],
                           env=ambiente, check=True, timeout=120, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            larghezza, altezza, pixel = LeggiPng(schermata)
            self.assertEqual((larghezza, altezza), (900, 700))
            # The window's grey, the white of the drawing and the black strip in it.
            x0 = (900 - Finestra()[0]) // 2
            sinistra, alto, _, _ = Geometria("Image1")
            grigio = sum(1 for x in range(x0 + 20, x0 + 500, 4) for y in range(250, 280, 4)
                         if pixel(x, y) == (0xEF, 0xEF, 0xEF))
            self.assertGreater(grigio, 0.9 * 120 * 8)
            striscia = [pixel(x0 + sinistra + x, 16 + alto + 50) for x in range(80, 240, 5)]
            self.assertTrue(all(max(p) < 40 for p in striscia), striscia[:3])
            bianco = pixel(x0 + sinistra + 227, 16 + alto + 140)
            self.assertEqual(bianco, (255, 255, 255))
            if SCREENSHOTS:
                with open(schermata, "rb") as sorgente, open(
                        os.path.join(SCREENSHOTS, "morvessa-web-firefox.png"), "wb") as copia:
                    copia.write(sorgente.read())


if __name__ == "__main__":
    unittest.main(verbosity=2)
