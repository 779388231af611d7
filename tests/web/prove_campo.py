#!/usr/bin/python3
"""The page's field solver panel ("Sezione reale") on the site, in Chromium and Firefox at 1280
and 360 px: its figures against the native solver's texts (build/strumenti/tools/campo_pagina),
its refusals, the drawing following the fields, the figures cleared when a field changes, what
a screen reader finds, axe in each state; and in the one-file page the panel saying what it
needs while the tables keep working. Needs build/web (scripts/web)."""

import json
import os
import pathlib
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import PAGINA, RADICE, ConChromium  # noqa: E402
from marionette import Firefox  # noqa: E402
from prove_visitatori import AXE, Attendi, Sito  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

NATIVO = RADICE / "build/strumenti/tools/campo_pagina"
LINEA = RADICE / "build/ci/command-line/morvessa-linea"
SCREENSHOTS = os.environ.get("MORVESSA_SCREENSHOTS")
CAMPI = ["CampoGeometria", "CampoW", "CampoH", "CampoEr", "CampoT", "CampoS", "CampoM", "CampoEm",
         "CampoF"]
USCITE = ["CampoZc", "CampoEpsEff", "CampoKv", "CampoErrore", "CampoZcTabelle", "CampoScarto",
          "CampoZodd", "CampoZeven", "CampoZdiff", "CampoZcomm"]
# Sections as a person types them: the worked example with no copper, copper and a mask with the
# comma, two pairs, a stripline with an etched strip; then two the solver refuses.
SEZIONI = [
    ("microstriscia", "3", "1.6", "4.5", "", "", "", "", ""),
    ("microstriscia", "3", "1,6", "4,5", "0,035", "", "0,02", "3,5", ""),
    ("microstriscia", "0.3", "0.2", "4.5", "0.035", "0.2", "", "3.5", ""),
    # The narrowest pair: its 150 MB of memory send the worker away, and a new one solves the next.
    ("microstriscia", "0.02", "2", "4.5", "", "0.002", "", "", ""),
    ("stripline", "1", "1", "4.5", "0.035", "", "", "", "2"),
]
RIFIUTATE = [
    ("microstriscia", "3", "1.6", "4.5", "4", "", "", "", ""),
    ("stripline", "3", "1.6", "4.5", "", "", "0.02", "3.5", ""),
]

# Fills the panel, presses its button and answers once the solver has (the worker replies
# asynchronously, so the script polls for it).
CALCOLA = """
    const [valori, fatto] = [arguments[0], arguments[arguments.length - 1]];
    const $ = (id) => document.getElementById(id);
    const campi = %s;
    campi.forEach((id, i) => {
        $(id).value = valori[i];
        $(id).dispatchEvent(new Event("input", { bubbles: true }));
    });
    $("CalcolaCampo").click();
    const inizio = performance.now();
    const guarda = () => {
        const dati = $("CampoDati").textContent;
        if (dati !== "Calcolo in corso…" || $("Messaggio").open) {
            const esito = {
                messaggio: $("Messaggio").open ? $("MessaggioTesto").textContent : "",
                uscite: %s.map((id) => $(id).textContent),
                dati, ms: Number($("CampoDati").dataset.ms ?? "NaN"),
                annuncio: $("Annuncio").textContent,
                coppia: $("CampoCoppia").getClientRects().length > 0,
                singola: $("CampoSingola").getClientRects().length > 0,
            };
            if ($("Messaggio").open) { $("Messaggio").close(); }
            fatto(esito);
        } else if (performance.now() - inizio > 240000) {
            fatto({ scaduto: true });
        } else {
            setTimeout(guarda, 20);
        }
    };
    guarda();
""" % (CAMPI, USCITE)

# The drawing's shapes, and the copper's width and the board's height in pixels.
DISEGNO = """
    const svg = document.getElementById("CampoSvg");
    const conta = (c) => svg.querySelectorAll("." + c).length;
    const rame = svg.querySelector(".rame")?.getBBox();
    const vetronite = svg.querySelector(".vetronite")?.getBBox();
    return { rame: conta("rame"), massa: conta("massa"), maschera: conta("maschera"),
             larghezza: rame?.width, altezza: vetronite?.height,
             didascalia: document.getElementById("CampoDidascalia").textContent };
"""

# Waits for the field's lines after a press: each level's path, the legend, and, for the 0.5
# line, its points in pixels beside the ground line's and the copper's bottom.
LINEE = """
    const fatto = arguments[arguments.length - 1];
    const inizio = performance.now();
    const guarda = () => {
        const svg = document.getElementById("CampoSvg");
        const tratti = [...svg.querySelectorAll(".equipotenziali path")];
        if (tratti.length > 0) {
            const punti = (d) => d.slice(1).split(/[ML]/).map((p) => p.split(",").map(Number));
            const rame = svg.querySelector(".rame").getBBox();
            fatto({ tratti: tratti.map((t) => t.getAttribute("d")),
                    mezzo: punti(tratti[4].getAttribute("d")),
                    massa: svg.querySelector(".massa").getBBox().y,
                    rame: [rame.x, rame.x + rame.width, rame.y + rame.height],
                    legenda: CampoLegenda.hidden ? null : CampoLegenda.textContent,
                    ms: Number(CampoDati.dataset.msLinee) });
        } else if (performance.now() - inizio > 60000) {
            fatto({ scaduto: true });
        } else {
            setTimeout(guarda, 20);
        }
    };
    guarda();
"""


# The panel's searches and its tolerance box against the command line's, for the same inputs:
# the panel's section (w not read by Trova w, s not read by Trova s), the target or the three
# tolerances, and the command line's options for them.
RICERCHE = [
    ("TrovaW", ("microstriscia", "", "1.6", "4.5", "", "", "", "", ""), "50",
     ["--zc", "--campo", "50", "1.6", "4.5"]),
    ("TrovaW", ("microstriscia", "3", "1,6", "4,5", "0,035", "", "0,02", "3,5", ""), "50",
     ["--zc", "--campo", "--t", "0.035", "--maschera-h", "0.02", "--maschera-er", "3.5", "50",
      "1.6", "4.5"]),
    ("TrovaW", ("microstriscia", "0.3", "0.2", "4.3", "0.035", "0.2", "", "", ""), "100",
     ["--zc", "--campo", "--t", "0.035", "--coppia", "0.2", "100", "0.2", "4.3"]),
    ("TrovaS", ("microstriscia", "0.15", "0.2", "4.3", "0.035", "", "", "", ""), "100",
     ["--zc", "--campo", "--trova", "s", "--t", "0.035", "--w", "0.15", "100", "0.2", "4.3"]),
    ("TrovaS", ("stripline", "0.1", "0.2", "4.3", "", "0.5", "", "", ""), "90",
     ["--zc", "--campo", "--trova", "s", "--geometria", "stripline", "--w", "0.1", "90", "0.2",
      "4.3"]),
    # Out of reach, for a strip and for a pair's gap: the range is named.
    ("TrovaW", ("microstriscia", "3", "1.6", "4.5", "", "", "", "", ""), "500",
     ["--zc", "--campo", "500", "1.6", "4.5"]),
    ("TrovaS", ("microstriscia", "0.15", "0.2", "4.3", "0.035", "", "", "", ""), "300",
     ["--zc", "--campo", "--trova", "s", "--t", "0.035", "--w", "0.15", "300", "0.2", "4.3"]),
    # A target that is not a number.
    ("TrovaW", ("microstriscia", "3", "1.6", "4.5", "", "", "", "", ""), "cinquanta",
     ["--zc", "--campo", "cinquanta", "1.6", "4.5"]),
]
SCATOLE = [
    (("microstriscia", "3", "1.6", "4.5", "", "", "", "", ""), ("0.05", "10%", "0.3"), []),
    (("microstriscia", "3", "1,6", "4,5", "0,035", "", "0,02", "3,5", ""), ("2%", "0,16", "7%"),
     ["--t", "0.035", "--maschera-h", "0.02", "--maschera-er", "3.5"]),
    (("microstriscia", "0.3", "0.2", "4.3", "0.035", "0.2", "", "", ""), ("0.02", "0", "0.1"),
     ["--t", "0.035", "--coppia", "0.2"]),
    # A box too small for the solver to show the order: the note beside the figures.
    (("microstriscia", "3", "1.6", "4.5", "", "", "", "", ""), ("0.0000005", "0", "0"), []),
    # A corner the solver refuses (copper wider than the strip), named.
    (("stripline", "0.11", "0.1", "4.5", "0.1", "", "", "", ""), ("0.05", "0.01", "0"),
     ["--geometria", "stripline", "--t", "0.1"]),
    # A box the tables refuse.
    (("microstriscia", "3", "1.6", "4.5", "", "", "", "", ""), ("3", "0", "0"), []),
]
# The box on the section's own inputs: the section, ± w, h, εr, the new fields typed (each
# of TOLLERANZE_SEZIONE, in its order, "" for none), the command line's options for the section and for
# the tolerances the panel sends, and the new fields the panel shows. A field typed where the
# section has no such input stays hidden and is not sent; one on a mask or an etch factor of 0
# is shown and refused with the core's sentence.
TOLLERANZE_SEZIONE = ["CampoTolT", "CampoTolS", "CampoTolM", "CampoTolEm", "CampoTolF"]
SCATOLE_SEZIONE = [
    (("microstriscia", "0.3", "0.2", "4.3", "0.035", "0.2", "", "", ""), ("0.02", "0", "0"),
     ("10%", "0,01", "", "", ""),
     ["--t", "0.035", "--coppia", "0.2", "--tol-t", "10%", "--tol-coppia", "0.01"],
     ["CampoTolT", "CampoTolS"]),
    (("microstriscia", "3", "1,6", "4,5", "0,035", "", "0,02", "3,5", "2"), ("0", "0", "0"),
     ("", "", "0,005", "10%", "0.5"),
     ["--t", "0.035", "--maschera-h", "0.02", "--maschera-er", "3.5", "--incisione", "2",
      "--tol-maschera-h", "0.005", "--tol-maschera-er", "10%", "--tol-incisione", "0.5"],
     ["CampoTolT", "CampoTolM", "CampoTolEm", "CampoTolF"]),
    # Typed on inputs this strip does not have: hidden, not sent, the box the same as without.
    (("microstriscia", "3", "1.6", "4.5", "0.035", "", "", "3.5", ""), ("0.05", "0", "0"),
     ("0.005", "0.01", "0.005", "0.3", "0.5"), ["--t", "0.035", "--tol-t", "0.005"],
     ["CampoTolT"]),
    # A stripline has no mask: a mask of 0 there is none, and its tolerances are not shown.
    (("stripline", "1", "1", "4.5", "0.035", "", "0", "3.5", "2"), ("0", "0", "0"),
     ("", "", "0.005", "", "10%"),
     ["--geometria", "stripline", "--t", "0.035", "--incisione", "2", "--tol-incisione", "10%"],
     ["CampoTolT", "CampoTolF"]),
    # Refused with the core's sentence: a mask of no thickness, an etch factor taken to 0.
    (("microstriscia", "3", "1.6", "4.5", "0.035", "", "0", "3.5", ""), ("0", "0", "0"),
     ("", "", "0.005", "", ""),
     ["--t", "0.035", "--maschera-h", "0", "--maschera-er", "3.5", "--tol-maschera-h", "0.005"],
     ["CampoTolT", "CampoTolM", "CampoTolEm"]),
    (("microstriscia", "3", "1.6", "4.5", "0.035", "", "", "", "2"), ("0", "0", "0"),
     ("", "", "", "", "100%"), ["--t", "0.035", "--incisione", "2", "--tol-incisione", "100%"],
     ["CampoTolT", "CampoTolF"]),
]
# The command line's JSON keys, in the order of the panel's figures.
CHIAVI = ["zc_campo_ohm", "eps_eff_campo", "kv_campo", "errore_campo_pct", "zc_ohm", None,
          "zodd_ohm", "zeven_ohm", "zdiff_ohm", "zcomm_ohm"]
CHIAVI_SCATOLA = ["zc_campo_min_ohm", "zc_campo_max_ohm", "kv_campo_min", "kv_campo_max",
                  "zdiff_min_ohm", "zdiff_max_ohm", "zcomm_min_ohm", "zcomm_max_ohm"]
ESTREMI = ["CampoTolZcMin", "CampoTolZcMax", "CampoTolKvMin", "CampoTolKvMax", "CampoTolZdiffMin",
           "CampoTolZdiffMax", "CampoTolZcommMin", "CampoTolZcommMax"]


def Linea(argomenti):
    """The command line's one JSON object for these arguments, its numbers as it printed them."""
    uscita = subprocess.run([str(LINEA), "--json", *argomenti], capture_output=True)
    return json.loads(uscita.stdout.decode(), parse_float=str, parse_int=str)


def Scritto(valore, separatore):
    return "" if valore is None else str(valore).replace(".", separatore)


# Fills the panel, presses a button and answers once its busy state is over.
PREMI = """
    const [valori, extra, pulsante, fatto] = arguments;
    const $ = (id) => document.getElementById(id);
    for (const [id, v] of [...%s.map((id, i) => [id, valori[i]]), ...Object.entries(extra)]) {
        $(id).value = v;
        $(id).dispatchEvent(new Event("input", { bubbles: true }));
    }
    $(pulsante).click();
    const occupato = $(pulsante).getAttribute("aria-busy");
    const inizio = performance.now();
    let [prima, buco] = [performance.now(), 0];
    const battito = setInterval(() => {
        const ora = performance.now();
        buco = Math.max(buco, ora - prima);
        prima = ora;
    }, 10);
    const guarda = () => {
        if ($(pulsante).getAttribute("aria-busy") !== "true") {
            clearInterval(battito);
            const esito = {
                occupato, buco, messaggio: $("Messaggio").open ? $("MessaggioTesto").textContent : "",
                campi: %s.map((id) => $(id).value),
                uscite: %s.map((id) => $(id).textContent),
                estremi: %s.map((id) => $(id).textContent),
                nota: $("CampoTolNota").textContent, trovata: $("CampoTrovata").textContent,
                ms: Number(($(pulsante).id === "CalcolaTolCampo" ? $("CampoTolDati") : $("CampoTrovata")).dataset.ms ?? "NaN"),
                annuncio: $("Annuncio").textContent, separatore: MorvessaPagina.Separatore(),
            };
            if ($("Messaggio").open) { $("Messaggio").close(); }
            fatto(esito);
        } else if (performance.now() - inizio > 240000) {
            fatto({ scaduto: true });
        } else {
            setTimeout(guarda, 20);
        }
    };
    guarda();
""" % (CAMPI, CAMPI, USCITE, ESTREMI)


def Nativo(sezioni, separatore="."):
    """The native solver's texts for each section: message, the tables' message, the figures."""
    esa = lambda t: t.encode().hex() or "-"  # noqa: E731
    righe = "".join(" ".join(esa(t) for t in (*s, separatore)) + "\n" for s in sezioni)
    uscita = subprocess.run([str(NATIVO)], input=righe.encode(), capture_output=True, check=True)
    return [[bytes.fromhex(t).decode() if t != "-" else "" for t in riga.split(" ")]
            for riga in uscita.stdout.decode().splitlines()]


class Verifiche:
    """What both browsers must show; self.js runs a script, self.asincrono one that calls back."""

    def attendi_risposta(self, pulsante):
        # A button is busy from its press until the worker's answer is shown.
        Attendi(lambda: self.js(f"return {pulsante}.getAttribute('aria-busy')") is None, 60,
                f"{pulsante} stayed busy: the worker never answered")

    def verifica_figure(self):
        attese = Nativo(SEZIONI + RIFIUTATE)
        tempi = []
        for sezione, attesa in zip(SEZIONI + RIFIUTATE, attese):
            with self.subTest(sezione=sezione):
                esito = self.asincrono(CALCOLA, list(sezione))
                self.assertNotIn("scaduto", esito)
                self.assertEqual(esito["messaggio"], attesa[0])
                self.assertEqual(esito["uscite"], attesa[2:])
                if attesa[0]:
                    self.assertEqual(esito["dati"], "")
                    continue
                coppia = attesa[2 + 6] != ""
                self.assertEqual([esito["coppia"], esito["singola"]], [coppia, not coppia])
                # The figures name the section they belong to, and the tables' note if any.
                self.assertTrue(esito["dati"].startswith(f"per {sezione[0]}, w = "), esito["dati"])
                if attesa[1]:
                    self.assertTrue(esito["dati"].endswith(attesa[1]))
                z = attesa[2:]
                detto = (f"Zodd {z[6]} Ω, Zeven {z[7]} Ω, Zdiff {z[8]} Ω, Zcomm {z[9]} Ω, "
                         f"errore stimato {z[3]} %") if coppia else (
                    f"Zc {z[0]} Ω, εeff {z[1]}, kv {z[2]}, errore stimato {z[3]} %" +
                    (f", Zc tabelle {z[4]} Ω, differenza {z[5]} %" if z[4] else ""))
                self.assertEqual(esito["annuncio"].strip(), detto)
                tempi.append((sezione, esito["ms"]))
        for sezione, ms in tempi:
            print(f"  {self.NOME}: {ms} ms for {' '.join(t or '-' for t in sezione)}",
                  file=sys.stderr)

    def verifica_disegno_e_dati_cambiati(self):
        self.asincrono(CALCOLA, list(SEZIONI[0]))
        prima = self.js(DISEGNO)
        self.assertEqual([prima["rame"], prima["massa"], prima["maschera"]], [1, 1, 0])
        # To scale: w / h = 3 / 1.6 on the screen too.
        self.assertAlmostEqual(prima["larghezza"] / prima["altezza"], 3 / 1.6, delta=0.05)
        self.assertIn("una pista larga 3 mm", prima["didascalia"])
        self.assertEqual(self.js("return CampoZc.textContent") != "", True)
        # A changed field: the drawing follows, the figures go and say why.
        self.js("""const $ = (id) => document.getElementById(id);
                   for (const [id, v] of [["CampoW", "1,5"], ["CampoS", "0.5"], ["CampoM", "0.02"]]) {
                       $(id).value = v; $(id).dispatchEvent(new Event("input", { bubbles: true }));
                   }""")
        dopo = self.js(DISEGNO)
        self.assertEqual([dopo["rame"], dopo["massa"]], [2, 1])
        self.assertEqual(dopo["maschera"], 3)  # over the board and over each strip
        self.assertAlmostEqual(dopo["larghezza"] / dopo["altezza"], 1.5 / 1.6, delta=0.05)
        self.assertIn("due piste larghe 1,5 mm a 0.5 mm", dopo["didascalia"])
        self.assertEqual(self.js("return [" + ",".join(f"{u}.textContent" for u in USCITE) + "]"),
                         [""] * len(USCITE))
        self.assertEqual(self.js("return CampoDati.textContent"),
                         "Dati cambiati: premi Calcola la sezione per i risultati dei nuovi dati.")
        self.js("""CampoGeometria.value = "stripline";
                   CampoGeometria.dispatchEvent(new Event("change", { bubbles: true }));""")
        self.assertEqual(self.js(DISEGNO)["massa"], 2)
        self.js("""CampoW.value = "abc"; CampoW.dispatchEvent(new Event("input", { bubbles: true }));""")
        self.assertEqual(self.js(DISEGNO)["rame"], 0)

    def verifica_linee(self):
        # A wide strip: under its middle the field is a parallel plate's, so the 0.5 line lies
        # midway between the ground line and the copper, to a pixel, on the drawing's scale.
        larga = ("microstriscia", "16", "1.6", "4.5", "", "", "", "", "")
        self.asincrono(CALCOLA, list(larga))
        linee = self.asincrono(LINEE)
        self.assertNotIn("scaduto", linee)
        self.assertEqual(len(linee["tratti"]), 9)
        sinistra, destra, fondo = linee["rame"]
        margine = (destra - sinistra) * 3 * 1.6 / 16
        sotto = [y for x, y in linee["mezzo"] if sinistra + margine < x < destra - margine
                 and y > fondo]
        self.assertGreater(len(sotto), 0)
        for y in sotto:
            self.assertAlmostEqual(y, (fondo + linee["massa"]) / 2, delta=1)
        self.assertIn("con la pista a 1 V e la massa a 0 V", linee["legenda"])
        print(f"  {self.NOME}: lines in {linee['ms']} ms for a 16 mm strip", file=sys.stderr)
        # A changed field takes them away, with the legend; the new section's press brings its
        # own, different lines.
        self.js("""CampoW.value = "3"; CampoW.dispatchEvent(new Event("input", { bubbles: true }));""")
        self.assertEqual(self.js("return [CampoSvg.querySelectorAll('.equipotenziali').length, "
                                 "CampoLegenda.hidden]"), [0, True])
        self.asincrono(CALCOLA, list(SEZIONI[0]))
        altre = self.asincrono(LINEE)
        self.assertEqual(len(altre["tratti"]), 9)
        self.assertNotEqual(altre["tratti"], linee["tratti"])
        print(f"  {self.NOME}: lines in {altre['ms']} ms for {' '.join(t or '-' for t in SEZIONI[0])}",
              file=sys.stderr)
        # Drawn again at a new width, the same lines stay: only a changed field takes them.
        largo = self.js("return CampoSvg.viewBox.baseVal.width")
        self.js("CampoFigura.style.width = '300px'")
        Attendi(lambda: self.js("return CampoSvg.viewBox.baseVal.width") != largo, 10)
        self.assertEqual(self.js("return CampoSvg.querySelectorAll('.equipotenziali path').length"), 9)
        self.js("CampoFigura.style.width = ''")
        # A pair: its odd mode, said so.
        self.asincrono(CALCOLA, list(SEZIONI[2]))
        coppia = self.asincrono(LINEE)
        self.assertEqual(len(coppia["tratti"]), 9)
        self.assertIn("modo dispari", coppia["legenda"])
        print(f"  {self.NOME}: lines in {coppia['ms']} ms for {' '.join(t or '-' for t in SEZIONI[2])}",
              file=sys.stderr)
        # A section the solver refuses has none.
        self.asincrono(CALCOLA, list(RIFIUTATE[0]))
        self.assertEqual(self.js("return [CampoSvg.querySelectorAll('.equipotenziali').length, "
                                 "CampoLegenda.hidden]"), [0, True])

    def verifica_ricerche(self):
        for pulsante, sezione, obiettivo, argomenti in RICERCHE:
            with self.subTest(pulsante=pulsante, sezione=sezione, obiettivo=obiettivo):
                attesa = Linea(argomenti)
                esito = self.asincrono(PREMI, list(sezione), {"CampoObiettivo": obiettivo}, pulsante)
                self.assertNotIn("scaduto", esito)
                self.assertEqual(esito["occupato"], "true")
                sep = esito["separatore"]
                if attesa["messaggio"] is not None:
                    messaggio = attesa["messaggio"]
                    if attesa["codice"] == "campo_zc_fuori_portata":
                        messaggio = messaggio.replace(".", sep)
                        self.assertIn("può andare soltanto da", messaggio)
                    self.assertEqual(esito["messaggio"], messaggio)
                    self.assertEqual(esito["uscite"], [""] * len(USCITE))
                    self.assertEqual(list(esito["campi"]), list(sezione))
                    continue
                # The dimension found is in its field, as the command line writes it.
                nome, indice = ("w", 1) if pulsante == "TrovaW" else ("s", 5)
                chiave = "w_mm" if nome == "w" else "s_mm"
                trovata = attesa.get(chiave) or attesa.get("s_mm")
                self.assertEqual(esito["campi"][indice], trovata)
                self.assertEqual(esito["campi"][:indice] + esito["campi"][indice + 1:],
                                 list(sezione[:indice] + sezione[indice + 1:]))
                figure = [Scritto(attesa.get(k), sep) if k else None for k in CHIAVI]
                for i, (cifra, pagina) in enumerate(zip(figure, esito["uscite"])):
                    # The tables' Zc stands beside one microstrip's figures only, as going forward.
                    if cifra is not None and not (i == 4 and (sezione[0] == "stripline" or
                                                              esito["uscite"][6] != "")):
                        self.assertEqual(pagina, cifra, USCITE[i])
                self.assertTrue(esito["trovata"].startswith(f"{nome} = {trovata} mm"), esito["trovata"])
                self.assertTrue(esito["annuncio"].startswith(f"{nome} {trovata} mm, "), esito["annuncio"])
                print(f"  {self.NOME}: {pulsante} in {esito['ms']} ms for {' '.join(t or '-' for t in sezione)}"
                      f" -> {trovata} mm; the page's longest pause {esito['buco']:.0f} ms", file=sys.stderr)
                self.assertLess(esito["buco"], 250)

    def verifica_scatole(self):
        for sezione, tolleranze, opzioni in SCATOLE:
            with self.subTest(sezione=sezione, tolleranze=tolleranze):
                punto = [t.replace(",", ".") for t in sezione]
                argomenti = [*opzioni, "--tol-w", tolleranze[0].replace(",", "."), "--tol-h",
                             tolleranze[1].replace(",", "."), "--tol-er",
                             tolleranze[2].replace(",", "."), "--campo", *punto[1:4]]
                attesa = Linea(argomenti)
                extra = dict(zip(["CampoTolW", "CampoTolH", "CampoTolEr"], tolleranze))
                esito = self.asincrono(PREMI, list(sezione), extra, "CalcolaTolCampo")
                self.assertNotIn("scaduto", esito)
                sep = esito["separatore"]
                cifre = [Scritto(attesa.get(k), sep) for k in CHIAVI_SCATOLA]
                nota = attesa["codice"] == "campo_tol_ordine_non_mostrato"
                if attesa["messaggio"] is not None and not nota:
                    self.assertEqual(esito["messaggio"], attesa["messaggio"])
                    self.assertEqual(esito["estremi"], [""] * len(ESTREMI))
                    continue
                self.assertEqual(esito["messaggio"], "")
                self.assertEqual(esito["estremi"], cifre)
                self.assertEqual(esito["nota"], attesa["messaggio"] if nota else "")
                self.assertTrue(all(cifre[:4]) or all(cifre[4:]), cifre)
                print(f"  {self.NOME}: the solver's box in {esito['ms']} ms for "
                      f"{' '.join(t or '-' for t in sezione)} ± {' '.join(tolleranze)}", file=sys.stderr)
        # A changed field takes the extremes away and says why.
        self.asincrono(PREMI, list(SCATOLE[0][0]), dict(zip(["CampoTolW", "CampoTolH", "CampoTolEr"],
                                                            SCATOLE[0][1])), "CalcolaTolCampo")
        self.js("""CampoW.value = "2"; CampoW.dispatchEvent(new Event("input", { bubbles: true }));""")
        self.assertEqual(self.js("return [CampoTolZcMin.textContent, CampoTolDati.textContent]"),
                         ["", "Dati cambiati: premi Calcola le tolleranze della sezione per i "
                              "risultati dei nuovi dati."])

    def verifica_scatole_sezione(self):
        for sezione, tolleranze, sezionali, opzioni, mostrati in SCATOLE_SEZIONE:
            with self.subTest(sezione=sezione, sezionali=sezionali):
                punto = [t.replace(",", ".") for t in sezione]
                attesa = Linea([*opzioni, "--tol-w", tolleranze[0], "--tol-h", tolleranze[1],
                                "--tol-er", tolleranze[2], "--campo", *punto[1:4]])
                extra = {**dict(zip(["CampoTolW", "CampoTolH", "CampoTolEr"], tolleranze)),
                         **dict(zip(TOLLERANZE_SEZIONE, sezionali))}
                esito = self.asincrono(PREMI, list(sezione), extra, "CalcolaTolCampo")
                self.assertNotIn("scaduto", esito)
                self.assertEqual(self.js("return %s.filter((id) => !document.getElementById(id)"
                                         ".closest('.riga').hidden)" % TOLLERANZE_SEZIONE), mostrati)
                sep = esito["separatore"]
                if attesa["codice"] in ("campo_tol_senza_ingresso", "campo_tol_incisione_zero"):
                    self.assertEqual(esito["messaggio"], attesa["messaggio"])
                    self.assertEqual(esito["estremi"], [""] * len(ESTREMI))
                    continue
                # Where the solver does not show an order, the same note beside the figures.
                nota = attesa["codice"] == "campo_tol_ordine_non_mostrato"
                self.assertEqual(esito["nota"], attesa["messaggio"] if nota else "")
                self.assertTrue(nota or attesa["messaggio"] is None, attesa)
                self.assertEqual(esito["messaggio"], "")
                cifre = [Scritto(attesa.get(k), sep) for k in CHIAVI_SCATOLA]
                self.assertTrue(all(cifre[:4]) or all(cifre[4:]), cifre)
                self.assertEqual(esito["estremi"], cifre)
                # The box's data say each tolerance sent, and none of the hidden ones.
                dati = self.js("return CampoTolDati.textContent")
                for id, testo in zip(TOLLERANZE_SEZIONE, sezionali):
                    etichetta = self.js("return document.querySelector(`label[for=${arguments[0]}]`)"
                                        ".textContent", id)
                    voce = f"{etichetta} {testo.replace('.', sep)}"
                    self.assertEqual(voce in dati, id in mostrati and testo != "", (voce, dati))
                print(f"  {self.NOME}: the solver's box in {esito['ms']} ms for "
                      f"{' '.join(t or '-' for t in sezione)} ± {' '.join(tolleranze)} "
                      f"and {' '.join(t or '-' for t in sezionali)}", file=sys.stderr)
        # The next box is of w, h and εr alone again.
        self.js("for (const id of %s) { document.getElementById(id).value = ''; }" % TOLLERANZE_SEZIONE)

    def verifica_superata(self):
        # A field typed over while a pair's gap is searched: at once no figure and the reason,
        # the busy state over, and nothing of the old search comes later.
        self.asincrono(PREMI, list(SEZIONI[0]), {}, "CalcolaCampo")
        stato = self.asincrono("""
            const fatto = arguments[arguments.length - 1];
            const $ = (id) => document.getElementById(id);
            for (const [id, v] of [["CampoW", "0.15"], ["CampoH", "0.2"], ["CampoS", ""],
                                   ["CampoObiettivo", "100"]]) {
                $(id).value = v; $(id).dispatchEvent(new Event("input", { bubbles: true }));
            }
            TrovaS.click();
            const occupato = [TrovaS.getAttribute("aria-busy"), CampoDati.textContent, CampoZc.textContent];
            setTimeout(() => {
                CampoEr.value = "4.4";
                CampoEr.dispatchEvent(new Event("input", { bubbles: true }));
                const dopo = [TrovaS.getAttribute("aria-busy"), CampoDati.textContent];
                setTimeout(() => fatto({ occupato, dopo, s: CampoS.value, zodd: CampoZodd.textContent,
                                         dati: CampoDati.textContent }), 4000);
            }, 150);""")
        self.assertEqual(stato["occupato"], ["true", "Ricerca di s in corso…", ""])
        cambiati = "Dati cambiati: premi Trova s per i risultati dei nuovi dati."
        self.assertEqual(stato["dopo"], [None, cambiati])
        self.assertEqual([stato["s"], stato["zodd"], stato["dati"]], ["", "", cambiati])
        # And the panel answers the next press at once, from a new worker.
        esito = self.asincrono(PREMI, list(SEZIONI[0]), {"CampoObiettivo": "60"}, "TrovaW")
        self.assertEqual(esito["campi"][1], Linea(["--zc", "--campo", "60", "1.6", "4.5"])["w_mm"])

    def verifica_axe(self):
        stati = [
            ("all'inizio", None),
            ("una pista", SEZIONI[1]),
            ("una pista e le sue linee", SEZIONI[0]),
            ("una coppia", SEZIONI[2]),
            ("un rifiuto", RIFIUTATE[0]),
            ("w trovata", "TrovaW"),
            ("le tolleranze della sezione", "CalcolaTolCampo"),
        ]
        for nome, sezione in stati:
            with self.subTest(stato=nome):
                if isinstance(sezione, str):
                    self.asincrono(PREMI, list(SEZIONI[0]), {}, sezione)
                elif sezione is not None:
                    self.asincrono(CALCOLA, list(sezione))
                if nome.endswith("linee"):
                    self.assertNotIn("scaduto", self.asincrono(LINEE))
                self.js(AXE.read_text())
                violazioni = self.js(
                    "return axe.run(document, {resultTypes: ['violations']}).then((r) => "
                    "r.violations.map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))]))")
                self.assertEqual(violazioni, [])

    def verifica_curva(self):
        # The chart of Zc against w, h or er with the solver's curve beside the tables': its
        # column is the native solver's Zc at the table's points, and the dashed line has them.
        for parametro in (0, 1, 2):
            with self.subTest(parametro=parametro):
                # The page keeps answering while the worker solves: the longest gap between
                # ticks of a 10 ms timer, from the press to the column.
                esito = self.asincrono("""
                    const [parametro, fatto] = arguments;
                    Text1.value = "3"; Text2.value = "1.6"; Text3.value = "4.5";
                    Parametro.value = String(parametro);
                    Parametro.dispatchEvent(new Event("change", { bubbles: true }));
                    TracciaZc.click();
                    let [prima, buco] = [performance.now(), 0];
                    const battito = setInterval(() => {
                        const ora = performance.now();
                        buco = Math.max(buco, ora - prima);
                        prima = ora;
                    }, 10);
                    const inizio = performance.now();
                    TracciaCampo.click();
                    const guarda = () => {
                        if (!document.getElementById("TabellaCampo")) {
                            setTimeout(guarda, 20);
                            return;
                        }
                        clearInterval(battito);
                        fatto({ tabella: [...TabellaCurva.rows].map((r) => [...r.cells].map((c) => c.textContent)),
                                ms: performance.now() - inizio, lavoro: Number(TracciaCampo.dataset.ms), buco });
                    };
                    guarda();""", parametro)
                tabella = esito["tabella"]
                print(f"  {self.NOME}: {len(tabella) - 1} points of the solver's curve in "
                      f"{esito['lavoro']} ms in the worker, {esito['ms']:.0f} ms from the press; "
                      f"the page's longest pause {esito['buco']:.0f} ms", file=sys.stderr)
                self.assertLess(esito["buco"], 250)
                self.assertEqual(tabella[0][2], "Zc campo (Ω)")
                punti = []
                for riga in tabella[1:]:
                    valori = ["3", "1.6", "4.5"]
                    valori[parametro] = riga[0]
                    punti.append(("microstriscia", *valori, "", "", "", "", ""))
                self.assertEqual([r[2] for r in tabella[1:]],
                                 [n[2] for n in Nativo(punti)])
                linea = self.js("return [...GraficoSvg.querySelectorAll(':scope > .campo')]"
                                ".map((l) => l.getAttribute('points').split(' ').length)")
                self.assertEqual(sum(linea), len(tabella) - 1)
                self.assertIn("La linea tratteggiata è Zc del risolutore di campo",
                              self.js("return GraficoDidascalia.textContent"))
                # Its legend, in the lines' own styles, inside the chart and drawn again with it.
                legenda = """return [...GraficoSvg.querySelectorAll('#GraficoLegenda > *')].map(
                    (e) => e.getAttribute('class') ?? e.textContent)"""
                self.assertEqual(self.js(legenda), ["linea", "tabelle", "campo", "risolutore di campo"])
                self.js("MorvessaPagina.Ridisegna()")
                Attendi(lambda: self.js(legenda) == ["linea", "tabelle", "campo", "risolutore di campo"], 10)
                if parametro == 0:
                    # The panel's figure for the chart's own point w = 3 mm is the curve's there.
                    riga = next(r for r in tabella[1:] if float(r[0].replace(",", ".")) == 3)
                    pannello = self.asincrono(CALCOLA, ["microstriscia", "3", "1.6", "4.5", "", "", "", "", ""])
                    self.assertEqual(pannello["uscite"][0], riga[2])
        self.js(AXE.read_text())
        self.assertEqual(self.js("return axe.run(document, {resultTypes: ['violations']})"
                                 ".then((r) => r.violations.map((v) => v.id))"), [])
        # A new chart comes without it.
        self.js("TracciaZc.click()")
        self.assertEqual(self.js("return [!!document.getElementById('TabellaCampo'), "
                                 "GraficoSvg.querySelectorAll('.campo').length]"), [False, 0])


class CampoInChromium(ConChromium, Verifiche):
    NOME = "Chromium"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.sito = Sito()

    @classmethod
    def tearDownClass(cls):
        cls.sito.chiudi()
        super().tearDownClass()

    def asincrono(self, codice, *argomenti):
        self.browser.set_script_timeout(300)
        return self.browser.execute_async_script(codice, *argomenti)

    def apri(self, larghezza):
        self.schermo(self.sito.url, larghezza, 900, telefono=larghezza < 400)
        Attendi(lambda: self.js("return !CampoCorpo.hidden"), 120, "the panel never came on")

    def test_figure_a_1280_e_360(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.apri(larghezza)
                self.verifica_figure()
                largo = self.js("return [document.documentElement.scrollWidth, "
                                "document.documentElement.clientWidth]")
                self.assertLessEqual(largo[0], largo[1])

    def test_disegno_e_dati_cambiati(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.apri(larghezza)
                self.verifica_disegno_e_dati_cambiati()

    def test_linee_del_campo(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.apri(larghezza)
                self.verifica_linee()

    def test_axe(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.apri(larghezza)
                self.verifica_axe()

    def test_ricerche_e_tolleranze(self):
        for larghezza in (1280, 360):
            with self.subTest(larghezza=larghezza):
                self.apri(larghezza)
                self.verifica_ricerche()
                self.verifica_scatole()
                self.verifica_scatole_sezione()
                self.verifica_superata()

    def test_da_tastiera(self):
        # From the panel's last field to the search and the box, with Tab, typing and Enter.
        self.apri(1280)
        self.js("CampoF.focus()")
        tab = lambda: ActionChains(self.browser).send_keys(Keys.TAB).perform()  # noqa: E731
        ordine = []
        for _ in range(8):
            tab()
            ordine.append(self.js("return document.activeElement.id"))
        self.assertEqual(ordine[:8], ["CalcolaCampo", "CampoObiettivo", "TrovaW", "TrovaS", "CampoTolW",
                                      "CampoTolH", "CampoTolEr", "CampoTolT"])
        # Of the section's own tolerances, only t's for a strip with no mask or etching.
        tab()
        self.assertEqual(self.js("return document.activeElement.id"), "CalcolaTolCampo")
        self.js("CampoObiettivo.focus(); CampoObiettivo.select()")
        ActionChains(self.browser).send_keys("45").send_keys(Keys.TAB).send_keys(Keys.ENTER).perform()
        self.attendi_risposta("TrovaW")
        attesa = Linea(["--zc", "--campo", "--t", "0.035", "45", "1.6", "4.5"])
        self.assertEqual(self.js("return [document.activeElement.id, CampoW.value]"),
                         ["TrovaW", attesa["w_mm"]])
        self.assertEqual(self.js("return CampoZc.textContent"), Scritto(attesa["zc_campo_ohm"], "."))
        for _ in range(6):
            tab()
        ActionChains(self.browser).send_keys(Keys.SPACE).perform()
        self.attendi_risposta("CalcolaTolCampo")
        self.assertEqual(self.js("return document.activeElement.id"), "CalcolaTolCampo")
        self.assertNotEqual(self.js("return CampoTolZcMin.textContent"), "")

    def test_per_chi_non_vede(self):
        self.apri(1280)
        self.asincrono(CALCOLA, list(SEZIONI[0]))
        zc = self.js("return CampoZc.textContent")
        nodi = self.cdp("Accessibility.getFullAXTree")["nodes"]
        nomi = {(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in nodi}
        for voce in (("region", "Sezione reale"), ("combobox", "Sezione"), ("textbox", "w [mm]"),
                     ("textbox", "rame t [mm]"), ("textbox", "coppia, distanza s [mm]"),
                     ("textbox", "± w"), ("textbox", "± t"),
                     ("button", "Calcola la sezione"), ("status", "Zc del risolutore di campo in ohm"),
                     ("status", "Zc delle tabelle in ohm"),
                     ("image", "Microstriscia in scala: sopra un piano di massa, una pista larga 3 mm, "
                               "rame spesso 0 mm, vetronite di 1.6 mm.")):
            self.assertIn(voce, nomi)
        risultato = [n for n in nodi if n.get("name", {}).get("value") ==
                     "Zc del risolutore di campo in ohm"][0]
        testi = [n.get("name", {}).get("value") for n in nodi
                 if n.get("parentId") == risultato["nodeId"]]
        self.assertEqual(testi, [zc])
        self.assertIsNone(risultato.get("description"))
        # The live region says it, the one the rest of the page speaks through.
        self.assertEqual(self.js("return Annuncio.getAttribute('aria-live')"), "polite")

    def test_senza_rete(self):
        # Once the site's service worker holds it, the panel solves with the server gone.
        sito = Sito()
        self.addCleanup(sito.chiudi)
        self.browser.get(sito.url)
        Attendi(lambda: self.js("return navigator.serviceWorker.controller !== null"), 120,
                "the service worker never took the page")
        sito.server.shutdown()
        sito.server.server_close()
        self.browser.get(sito.url)
        Attendi(lambda: self.js("return !CampoCorpo.hidden"), 120, "the panel never came on")
        esito = self.asincrono(CALCOLA, list(SEZIONI[0]))
        self.assertEqual(esito["uscite"], Nativo([SEZIONI[0]])[0][2:])

    def test_contrasto_forzato(self):
        self.apri(1280)
        colori = """const s = (c) => getComputedStyle(CampoSvg.querySelector(c));
                    return [s('.rame').fill, s('.vetronite').stroke, s('.massa').stroke];"""
        self.cdp("Emulation.setEmulatedMedia", features=[{"name": "forced-colors", "value": "active"}])
        try:
            rame, vetronite, massa = self.js(colori)
            testo = self.js("const p = document.createElement('span'); document.body.append(p);"
                            "p.style.color = 'CanvasText'; const c = getComputedStyle(p).color;"
                            "p.remove(); return c;")
            self.assertEqual([rame, vetronite, massa], [testo] * 3)
            # The field's lines in the system's text colour, dashed to tell them from outlines.
            self.asincrono(CALCOLA, list(SEZIONI[0]))
            self.asincrono(LINEE)
            linee = self.js("const g = getComputedStyle(CampoSvg.querySelector('.equipotenziali'));"
                            "return [g.stroke, g.strokeDasharray];")
            self.assertEqual(linee[0], testo)
            self.assertNotEqual(linee[1], "none")
        finally:
            self.cdp("Emulation.setEmulatedMedia", media="", features=[])

    def test_curva_del_campo(self):
        self.apri(1280)
        self.verifica_curva()

    def test_schermate(self):
        if not SCREENSHOTS:
            self.skipTest("MORVESSA_SCREENSHOTS not set")
        for larghezza, scala, nome in ((1280, 1, "1280"), (360, 2, "360"), (640, 2, "zoom-200")):
            self.schermo(self.sito.url, larghezza, 1000, scala, larghezza < 400)
            Attendi(lambda: self.js("return !CampoCorpo.hidden"), 120)
            self.asincrono(CALCOLA, list(SEZIONI[1] if nome != "360" else SEZIONI[2]))
            self.asincrono(LINEE)
            self.js("CampoDati.scrollIntoView({block: 'end'})")
            self.browser.save_screenshot(os.path.join(SCREENSHOTS, f"morvessa-web-campo-{nome}.png"))
        # The search and the box, under the figures they gave; the box on the pair's copper and
        # gap too.
        for larghezza, scala in ((1280, 1), (360, 2)):
            self.schermo(self.sito.url, larghezza, 1000, scala, larghezza < 400)
            Attendi(lambda: self.js("return !CampoCorpo.hidden"), 120)
            self.asincrono(PREMI, list(SEZIONI[2]), {"CampoObiettivo": "100"}, "TrovaS")
            self.asincrono(PREMI, self.js("return %s.map((id) => document.getElementById(id).value)"
                                          % CAMPI), {"CampoTolT": "10%", "CampoTolS": "0.005"},
                           "CalcolaTolCampo")
            self.js("CampoTolDati.scrollIntoView({block: 'end'})")
            self.browser.save_screenshot(os.path.join(SCREENSHOTS, f"morvessa-web-campo-ricerca-{larghezza}.png"))
        # The chart with the solver's curve.
        self.schermo(self.sito.url, 1280, 1000)
        Attendi(lambda: self.js("return !CampoCorpo.hidden"), 120)
        self.js("TracciaZc.click(); TracciaCampo.click()")
        Attendi(lambda: self.js("return !!document.getElementById('TabellaCampo')"), 120)
        self.js("Grafico.scrollIntoView()")
        self.browser.save_screenshot(os.path.join(SCREENSHOTS, "morvessa-web-campo-grafico.png"))

    def test_pagina_in_un_file(self):
        self.browser.get(PAGINA.as_uri())
        stato = self.js("return [CampoCorpo.hidden, CampoStato.hidden, CampoStato.textContent]")
        self.assertEqual(stato[:2], [True, False])
        self.assertIn("apri Morvessa dal suo sito web", stato[2])
        # The tables work as ever: the window's Zc is the one the solver's tool writes for them.
        self.js("Text1.value = '3'; Text2.value = '1.6'; Text3.value = '4.5'; Command1.click()")
        self.assertEqual(self.js("return Label1.textContent"), Nativo([SEZIONI[0]])[0][2 + 4])
        self.js(AXE.read_text())
        self.assertEqual(self.js("return axe.run(document, {resultTypes: ['violations']})"
                                 ".then((r) => r.violations.map((v) => v.id))"), [])


class CampoInFirefox(unittest.TestCase, Verifiche):
    NOME = "Firefox"

    @classmethod
    def setUpClass(cls):
        cls.sito = Sito()
        try:
            cls.browser = Firefox(1280, 900)
        except BaseException:
            cls.sito.chiudi()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.chiudi()
        cls.sito.chiudi()

    def js(self, codice, *argomenti):
        return self.browser.js(codice, *argomenti)

    def asincrono(self, codice, *argomenti):
        # Marionette waits for a promise a script returns: the callback resolves it.
        return self.browser.js("return new Promise((fatto) => { const arguments_ = [...arguments, fatto];"
                               " (function () {" + codice + "}).apply(null, arguments_); });",
                               *argomenti)

    def apri(self, url):
        self.browser.apri(url)
        Attendi(lambda: self.js("return !CampoCorpo.hidden"), 120, "the panel never came on")

    def test_a_1280(self):
        self.browser.comando("WebDriver:SetTimeouts", {"script": 300000})
        self.apri(self.sito.url)
        self.assertEqual(self.js("return window.innerWidth"), 1280)
        self.verifica_figure()
        self.verifica_disegno_e_dati_cambiati()
        self.verifica_curva()
        self.verifica_linee()
        self.verifica_ricerche()
        self.verifica_scatole()
        self.verifica_scatole_sezione()
        self.verifica_superata()
        self.apri(self.sito.url)
        self.verifica_axe()

    def test_a_360(self):
        # As the other tests do it: the page in a frame 360 px wide, from a site of its own, so
        # that no service worker yet answers the frame's page for the site's one page.
        self.browser.comando("WebDriver:SetTimeouts", {"script": 300000})
        sito = Sito()
        self.addCleanup(sito.chiudi)
        pathlib.Path(sito.radice, "telefono.html").write_text(
            '<!doctype html><body style="margin:0"><iframe src="index.html" width="360" '
            'height="740" style="border:0"></iframe>')
        self.browser.apri(sito.url + "telefono.html")
        self.browser.comando("WebDriver:SwitchToFrame", {"id": 0})
        try:
            Attendi(lambda: self.js("return !CampoCorpo.hidden"), 120, "the panel never came on")
            self.assertEqual(self.js("return window.innerWidth"), 360)
            self.verifica_figure()
            self.verifica_disegno_e_dati_cambiati()
            self.verifica_ricerche()
        finally:
            self.browser.comando("WebDriver:SwitchToParentFrame")


if __name__ == "__main__":
    unittest.main(verbosity=2)
