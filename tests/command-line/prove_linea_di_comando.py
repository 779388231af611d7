"""morvessa-linea as a script sees it: arguments, standard input and output, exit status.

    prove_linea_di_comando.py PROGRAM          the program built here
    prove_linea_di_comando.py --wine PROGRAM   a Windows build, run by wine
"""

import csv
import io
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
import unittest

# The program, or a Windows build run by wine: known before the tests are defined, so that
# those that need POSIX can be skipped.
WINE = len(sys.argv) > 1 and sys.argv[1] == "--wine"
if WINE:
    sys.argv.pop(1)
COMANDO = [os.environ.get("MORVESSA_WINE", "wine")] if WINE else []
COMANDO += [sys.argv.pop(1)] if len(sys.argv) > 1 else []

INTESTAZIONE = ("w_mm,h_mm,er,zc_ohm,kv,eps_eff,ritardo_ps_mm,induttanza_nh_mm,"
                "capacita_pf_mm,messaggio,codice")
INTESTAZIONE_INVERSA = ("zc_obiettivo_ohm,h_mm,er,w_mm,zc_ohm,kv,eps_eff,ritardo_ps_mm,"
                        "induttanza_nh_mm,capacita_pf_mm,messaggio,codice")
H_CARATTERE = ("Errore di inserimento dati per lo spessore della vetronite h. Puoi scrivere "
               "soltanto numeri razionali con il punto come separatore decimale, anche in forma "
               "esponenziale. Ad es: 1.23 , 1E-5 , 5E3")
PREDEFINITI = ["40.44", "0.658", "2.3075", "5.067", "0.20490", "0.12530", "", ""]


def Ambiente(altro=None):
    env = dict(os.environ, LC_ALL="C.UTF-8", WINEDEBUG="-all")
    env.update(altro or {})
    return env


def Esegui(*argomenti, ingresso=b"", ambiente=None):
    return subprocess.run([*COMANDO, *argomenti], input=ingresso, capture_output=True,
                          env=Ambiente(ambiente), timeout=120)


def Shell(comando):
    """A shell pipeline, with $L standing for the program."""
    return subprocess.run(["bash", "-c", comando], capture_output=True, timeout=120,
                          env=Ambiente({"L": shlex.join(COMANDO)}))


# Runs a command and prints its peak resident size in bytes on standard error. It runs in a
# fresh, small interpreter: a child forked from this large one would count its pages as well.
MISURA = """
import os, subprocess, sys
processo = subprocess.Popen(sys.argv[1:])
_, stato, risorse = os.wait4(processo.pid, 0)
print(risorse.ru_maxrss * 1024, file=sys.stderr)
sys.exit(os.waitstatus_to_exitcode(stato))
"""


def Picco(argomenti, ingresso, uscita):
    """The exit status and the peak memory of the program on these files."""
    esito = subprocess.run([sys.executable, "-c", MISURA, *COMANDO, *argomenti], stdin=ingresso,
                           stdout=uscita, stderr=subprocess.PIPE, env=Ambiente(), timeout=300)
    return esito.returncode, int(esito.stderr.decode().split()[-1])


def Righe(uscita, delimitatore=","):
    return list(csv.reader(io.StringIO(uscita.decode("utf-8"), newline=""),
                           delimiter=delimitatore))


class UnCalcolo(unittest.TestCase):
    def test_diretto_per_una_persona(self):
        esito = Esegui("5", "1.4", "2.74")
        self.assertEqual(esito.returncode, 0)
        self.assertEqual(esito.stderr, b"")
        # LF and UTF-8 on every system, Windows too.
        self.assertEqual(esito.stdout, "Zc = 40.44 Ω\nkv = 0.658\nεeff = 2.3075\n"
                         "ritardo = 5.067 ps/mm\nL = 0.20490 nH/mm\nC = 0.12530 pF/mm\n".encode())

    def test_inverso_per_una_persona(self):
        esito = Esegui("--zc", "50", "1.6", "4.5")
        self.assertEqual(esito.returncode, 0)
        righe = esito.stdout.decode().splitlines()
        self.assertEqual(righe[:3], ["w = 3.025 mm", "Zc = 50.00 Ω", "kv = 0.545"])
        # The width found gives, going forward, the very same figures.
        avanti = Esegui("3.025", "1.6", "4.5").stdout.decode().splitlines()
        self.assertEqual(righe[1:], avanti)

    def test_numeri_negativi_non_sono_opzioni(self):
        self.assertEqual(Esegui("-5", "-1.4", "2.74").stdout, Esegui("5", "1.4", "2.74").stdout)
        self.assertEqual(Esegui("--", "-5", "-1.4", "2.74").stdout,
                         Esegui("5", "1.4", "2.74").stdout)
        self.assertEqual(Esegui("-.5", "-0.1", "2.74").returncode, 0)

    def test_messaggio_sullo_standard_error_con_il_codice(self):
        esito = Esegui("5", "1,4", "2.74")
        self.assertEqual(esito.returncode, 1)
        self.assertEqual(esito.stdout, b"")
        self.assertEqual(esito.stderr.decode(), "morvessa-linea: h_carattere: " + H_CARATTERE + "\n")

    def test_gli_estremi_mostrati_si_possono_riscrivere(self):
        # Every end that a range message shows is a target that gives a width.
        for h in ("0.2", "0.8", "1", "1.6", "3.2"):
            for er in ("1", "2.2", "2.74", "4.5", "10.2", "80"):
                esito = Esegui("--zc", "1E9", h, er)
                messaggio = esito.stderr.decode()
                self.assertIn("zc_fuori_portata", messaggio)
                estremi = messaggio.split("soltanto da ")[1].split(" Ω")[0].split(" a ")
                for estremo in estremi:
                    with self.subTest(h=h, er=er, zc=estremo):
                        self.assertEqual(Esegui("--zc", estremo, h, er).returncode, 0)
        lontana = Esegui("--zc", "50", "1.6", "1E300")
        self.assertEqual(lontana.returncode, 1)
        self.assertIn("zc_irraggiungibile", lontana.stderr.decode())
        self.assertNotIn("0.00", lontana.stderr.decode())

    def test_csv_e_json_di_un_calcolo(self):
        esito = Esegui("--csv", "--zc", "50", "1.6", "4.5")
        self.assertEqual(esito.returncode, 0)
        self.assertEqual(Righe(esito.stdout), [INTESTAZIONE_INVERSA.split(","), [
            "50", "1.6", "4.5", "3.025", "50.00", "0.545", "3.3647", "6.119", "0.30594",
            "0.12237", "", ""]])
        oggetto = json.loads(Esegui("--json", "5", "1.4", "2.74").stdout)
        self.assertEqual(oggetto["zc_ohm"], 40.44)
        self.assertEqual(oggetto["w_mm"], "5")
        self.assertIsNone(oggetto["messaggio"])
        self.assertIsNone(oggetto["codice"])
        fermata = Esegui("--json", "5", "0", "2.74")
        self.assertEqual(fermata.returncode, 1)
        oggetto = json.loads(fermata.stdout)
        self.assertIsNone(oggetto["zc_ohm"])
        self.assertEqual(oggetto["messaggio"], "Lo spessore della vetronite h non può essere zero!")
        self.assertEqual(oggetto["codice"], "h_zero")

    @unittest.skipIf(WINE, "the C library's locales")
    def test_il_punto_anche_in_italiano(self):
        locali = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout
        self.assertRegex(locali, r"(?im)^it_IT\.utf-?8$")
        esito = Esegui("5", "1.4", "2.74", ambiente={"LC_ALL": "it_IT.UTF-8"})
        self.assertIn("Zc = 40.44 Ω", esito.stdout.decode())
        self.assertNotIn(",", esito.stdout.decode())


class Uso(unittest.TestCase):
    def test_uso_errato_esce_con_2_e_un_suggerimento(self):
        for argomenti in ([], ["5", "1.4"], ["5", "1.4", "2.74", "9"], ["--csv", "--json"],
                          ["--sconosciuta", "5", "1.4", "2.74"], ["-", "5", "1.4", "2.74"],
                          ["-"], ["-x", "1", "2"], ["5", "-e5", "2.74"]):
            with self.subTest(argomenti=argomenti):
                esito = Esegui(*argomenti)
                self.assertEqual(esito.returncode, 2)
                self.assertEqual(esito.stdout, b"")
                ultima = esito.stderr.decode().splitlines()[-1]
                self.assertIn("--help", ultima)

    def test_aiuto_e_versione(self):
        aiuto = Esegui("--help")
        self.assertEqual(aiuto.returncode, 0)
        testo = aiuto.stdout.decode()
        for parola in ("--zc", "--csv", "--json", "punto", "Stato d'uscita", "capacita_pf_mm",
                       "codice", "microstriscia"):
            self.assertIn(parola, testo)
        for stato in range(5):
            self.assertRegex(testo, rf"(?m)^  {stato}  ")
        versione = Esegui("--version")
        self.assertEqual(versione.returncode, 0)
        self.assertRegex(versione.stdout.decode(), r"^morvessa-linea \d+\.\d+\.\d+\n$")


class Opzioni(unittest.TestCase):
    MANUALE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                           "morvessa-linea.1")

    def Aiuto(self):
        return Esegui("--help").stdout.decode()

    def test_l_aiuto_e_il_manuale_nominano_ogni_grandezza_scritta(self):
        # The columns come from the core's table; the help and the manual are written by hand,
        # so a figure added to the table must be described in both.
        esito = Esegui("--csv", "--tol-w", "0.05", ingresso=b"5,1.4,2.74\n")
        colonne = Righe(esito.stdout)[0]
        self.assertIn("capacita_pf_mm", colonne)
        self.assertIn("kv_max", colonne)
        testo = self.Aiuto()
        with open(self.MANUALE, encoding="utf-8") as file:
            manuale = file.read().replace("\\-", "-")
        for colonna in colonne:
            with self.subTest(colonna=colonna):
                self.assertRegex(testo, rf"(?<![a-z_]){colonna}(?![a-z_])")
                self.assertRegex(manuale, rf"(?<![a-z_]){colonna}(?![a-z_])")

    def test_l_aiuto_elenca_le_colonne_nell_ordine_e_con_i_decimali_scritti(self):
        # The help's list of columns is written from the core's table: the same columns as
        # the output, in its order, each with the decimals its values have.
        esito = Esegui("--csv", "--zc", "--tol-w", "0.05", ingresso=b"50,1.6,4.5\n")
        colonne, valori = Righe(esito.stdout)[:2]
        scritte = colonne[colonne.index("w_mm"):colonne.index("messaggio")]
        testo = self.Aiuto()
        elenco = " ".join(testo.split("\nGrandezze, in quest'ordine: ")[1].split())
        elenco = elenco.split(" messaggio e codice.")[0]
        nomi = re.findall(r"([a-z_]+)(?: trovata \(solo con --zc\)| \(solo con le tolleranze\)"
                          r"| \((\d+)(?: decimali)?\))?,", elenco)
        self.assertEqual([nome for nome, _ in nomi], scritte)
        for (nome, decimali), valore in zip(nomi, valori[colonne.index("w_mm"):]):
            if decimali:
                with self.subTest(colonna=nome):
                    self.assertRegex(valore, rf"^\d+\.\d{{{decimali}}}$")
        # Flowed to the help's width.
        paragrafo = testo.split("\nGrandezze, in quest'ordine: ")[1].split("\n\n")[0]
        for riga in paragrafo.splitlines():
            self.assertLessEqual(len(riga), 81, riga)

    def test_l_aiuto_e_il_manuale_nominano_le_stesse_opzioni(self):
        testo = self.Aiuto()
        sezione = testo.split("\nOpzioni:\n")[1].split("\n\n")[0]
        dall_aiuto = [re.split(r"\s{2,}", riga.strip())[0] for riga in sezione.splitlines()]
        with open(self.MANUALE, encoding="utf-8") as file:
            manuale = file.read()
        opzioni = manuale.split(".SH OPTIONS\n")[1].split("\n.PP\n")[0]
        dal_manuale = []
        for voce in opzioni.split(".TP\n")[1:]:
            prima = voce.splitlines()[0]
            prima = re.sub(r"^\.B[IR]? ", "", prima).replace("\\-", "-")
            dal_manuale.append(" ".join(p for p in re.split(r'"\s*|\s+', prima) if p)
                               .replace(" ,", ","))
        self.assertEqual(dall_aiuto, dal_manuale)
        self.assertGreaterEqual(len(dall_aiuto), 10)
        # Each option the table names is taken by the program: none is refused as unknown.
        for opzione in dall_aiuto:
            for nome in opzione.split(", "):
                parola = nome.split(" ")[0]
                argomenti = [parola] + (["1"] if " " in nome else [])
                with self.subTest(opzione=parola):
                    esito = Esegui(*argomenti, "--", "5", "1.4", "2.74")
                    self.assertNotIn(b"sconosciuta", esito.stderr)

    def test_l_aiuto_dice_le_regole(self):
        testo = " ".join(self.Aiuto().split())
        for regola in ("FINE prima di INIZIO", "passo nullo o negativo", "più di un miliardo",
                       "due volte", "100000 colonne", "zc_obiettivo_ohm", "altri_campi",
                       "< foglio.csv", "(--tol-w 0.05)", "è detto il primo", "U+FFFD",
                       "a capo dentro le virgolette", "0.16 e 1.6 danno 0.1"):
            with self.subTest(regola=regola):
                self.assertIn(regola, testo)

    def test_usi_errati_e_il_loro_messaggio(self):
        casi = [
            # (arguments, what the first line of standard error says)
            (["--csv", "sheet.csv"], "morvessa-linea --csv < sheet.csv"),
            (["--json", "dati.jsonl"], "morvessa-linea --json < dati.jsonl"),
            (["--tol-w", "0,05", "5", "1.4", "2.74"], "le opzioni vogliono il punto: 0.05"),
            (["--tol-w", "1e2000", "5", "1.4", "2.74"], "--tol-w 1e2000"),
            (["--tol-h=-1%", "5", "1.4", "2.74"], "--tol-h -1%"),
            # The first error met is told, not the last.
            (["--csv", "1:2:0", "--tol-w", "x", "1", "1"], "il passo deve essere maggiore"),
            (["--tol-w", "x", "--csv", "1:2:0", "1", "1"], "--tol-w x"),
            (["--bogus", "--csv", "--json"], "opzione sconosciuta --bogus"),
            (["--csv", "2:1:0.1", "1", "1"], "la fine viene prima dell'inizio"),
            # Counted exactly on the decimals: one value too many, and a step far too small.
            (["--csv", "0:1000000000:1", "1", "4.5"], "più di un miliardo"),
            (["--csv", "1.6:1.6000000000000001:1e-30", "1", "4.5"], "più di un miliardo"),
            (["--csv", "0:1e-980:1e-990", "1", "4.5"], "più di un miliardo"),
            (["--csv", "0:1:1e-1009", "1", "4.5"], "più di 1000 cifre"),
            (["0:1:1", "1", "4.5"], "vuole --csv o --json"),
        ]
        for argomenti, parola in casi:
            with self.subTest(argomenti=argomenti):
                inizio = time.monotonic()
                esito = Esegui(*argomenti)
                self.assertLess(time.monotonic() - inizio, 30)  # refused at once
                self.assertEqual(esito.returncode, 2)
                self.assertEqual(esito.stdout, b"")
                righe = esito.stderr.decode().splitlines()
                self.assertEqual(len(righe), 2, righe)
                self.assertIn(parola, righe[0])

    @unittest.skipIf(WINE, "a shell pipeline")
    def test_un_miliardo_di_valori_si_accetta(self):
        # Exactly the limit is a series, streamed: the first rows come, and head ends it.
        esito = Shell("$L --csv 0:999999999:1 1 4.5 | head -n 3; echo \"${PIPESTATUS[0]}\" >&2")
        self.assertEqual(esito.stdout.decode().splitlines()[1].split(",")[:3], ["0", "1", "4.5"])
        self.assertEqual(esito.stderr.decode(), "141\n")


class Fallimenti(unittest.TestCase):
    """Every failure is a line on standard error and a failure status."""

    @unittest.skipIf(WINE, "POSIX file descriptors and devices")
    def test_ingresso_e_uscita_che_non_vanno(self):
        casi = [
            # (pipeline, status, what standard error says)
            ("$L --csv < /", 4, "lettura dello standard input: Is a directory"),
            ("$L --csv <&-", 4, "lettura dello standard input: Bad file descriptor"),
            ("$L --json - < /", 4, "Is a directory"),
            ("$L 5 1.4 2.74 > /dev/full", 3, "scrittura dello standard output: No space left"),
            ("printf '5,1.4,2.74\\n' | $L --csv > /dev/full", 3, "No space left on device"),
            ("$L --help > /dev/full", 3, "No space left on device"),
            ("$L --csv 5 1.4 2.74 >&-", 3, "Bad file descriptor"),
        ]
        for comando, stato, errore in casi:
            with self.subTest(comando=comando):
                esito = Shell(comando)
                self.assertEqual(esito.returncode, stato, esito.stderr)
                righe = esito.stderr.decode().splitlines()
                self.assertEqual(len(righe), 1, righe)
                self.assertTrue(righe[0].startswith("morvessa-linea: "), righe)
                self.assertIn(errore, righe[0])

    @unittest.skipIf(WINE, "POSIX signals")
    def test_una_pipe_chiusa_ferma_in_silenzio(self):
        esito = Shell("yes 5,1.4,2.74 2>/dev/null | head -n 200000 2>/dev/null | $L --csv |"
                      " head -n 1;"
                      " echo \"${PIPESTATUS[2]}\" >&2")
        self.assertEqual(esito.stdout.decode(), INTESTAZIONE + "\n")
        self.assertEqual(esito.stderr.decode(), "141\n")  # SIGPIPE, as the coreutils
        # Where SIGPIPE is ignored, the write fails with EPIPE: status 3, still quiet.
        ignorato = Shell("trap '' PIPE; yes 5,1.4,2.74 2>/dev/null | head -n 200000 2>/dev/null |"
                         " $L --csv | head -n 1;"
                         " echo \"${PIPESTATUS[2]}\" >&2")
        self.assertEqual(ignorato.stderr.decode(), "3\n")

    @unittest.skipIf(WINE, "the memory is measured from here")
    def test_una_riga_enorme_poi_una_breve(self):
        lunghezza = 200_000_000
        with tempfile.TemporaryDirectory() as cartella:
            percorso = os.path.join(cartella, "righe.csv")
            with open(percorso, "wb") as file:
                file.write(b"5" * lunghezza + b",1.4,2.74\n5,1.4,2.74\n")
            with open(percorso, "rb") as ingresso, \
                    open(os.path.join(cartella, "uscita"), "wb+") as uscita:
                stato, picco = Picco(["--csv"], ingresso, uscita)
                uscita.seek(0)
                fine = uscita.read()[-200:].split(b"\n")
        self.assertEqual(stato, 1)
        self.assertTrue(fine[-3].endswith(b",w_troppo_grande"), fine)
        self.assertEqual(fine[-2].decode().split(",")[3:], PREDEFINITI)
        if os.environ.get("MORVESSA_SANITIZZATO"):
            return  # the rows are right; the sanitizer's own memory is no measure
        self.assertLessEqual(picco, 2 * lunghezza + 64 * 2**20, f"peak {picco / 2**20:.0f} MiB")


class Intestazioni(unittest.TestCase):
    """Columns are found by name; the caller's own stay where they are."""

    def test_tabella_delle_intestazioni(self):
        casi = [
            # (input, options, the output, each row as a list)
            ("h,er,w\n1.4,2.74,5\n", [],
             [["h", "er", "w"] + INTESTAZIONE.split(",")[3:], ["1.4", "2.74", "5"] + PREDEFINITI]),
            ("id,w,h,er\nA7,5,1.4,2.74\n", [],
             [["id", "w", "h", "er"] + INTESTAZIONE.split(",")[3:],
              ["A7", "5", "1.4", "2.74"] + PREDEFINITI]),
            ("W_MM , H_mm ,εr,note\n5,1.4,2.74,x\n", [],
             [["W_MM ", " H_mm ", "εr", "note"] + INTESTAZIONE.split(",")[3:],
              ["5", "1.4", "2.74", "x"] + PREDEFINITI]),
            ("eps_r,kv,w,h\n2.74,1,5,1.4\n", [],
             [["eps_r", "kv", "w", "h", "zc_ohm", "eps_eff", "ritardo_ps_mm", "induttanza_nh_mm",
               "capacita_pf_mm", "messaggio", "codice"],
              ["2.74", "0.658", "5", "1.4", "40.44", "2.3075", "5.067", "0.20490", "0.12530",
               "", ""]]),
            ("5,1.4,2.74\n", [], [INTESTAZIONE.split(","), ["5", "1.4", "2.74"] + PREDEFINITI]),
            ("", [], [INTESTAZIONE.split(",")]),
            ("h,er,zc\n1.6,4.5,50\n", ["--zc"],
             [["h", "er", "zc"] + INTESTAZIONE_INVERSA.split(",")[3:],
              ["1.6", "4.5", "50", "3.025", "50.00", "0.545", "3.3647", "6.119", "0.30594",
               "0.12237", "", ""]]),
        ]
        for ingresso, opzioni, attese in casi:
            with self.subTest(ingresso=ingresso):
                esito = Esegui("--csv", *opzioni, ingresso=ingresso.encode())
                self.assertEqual(esito.returncode, 0, esito.stderr)
                self.assertEqual(Righe(esito.stdout), attese)

    def test_una_prima_riga_che_non_nomina_nulla_e_una_riga(self):
        esito = Esegui("--csv", ingresso=b"abc,def,ghi\n5,1.4,2.74\n")
        self.assertEqual(esito.returncode, 1)
        righe = Righe(esito.stdout)
        self.assertEqual(righe[0], INTESTAZIONE.split(","))
        self.assertEqual(righe[1][:3], ["abc", "def", "ghi"])
        self.assertEqual(righe[1][-1], "w_carattere")
        self.assertEqual(righe[2][3:], PREDEFINITI)

    def test_intestazioni_sbagliate_sono_un_uso_errato(self):
        for ingresso, parola in (("w,h,x\n5,1.4,2.74\n", "er"), ("w,w_mm,h,er\n", "w_mm"),
                                 ("id,w,h,er,id\n", '"id" c\'è due volte'),
                                 ("id,w,h,er," + "x," * 100_000 + "\n", "100000 colonne")):
            with self.subTest(ingresso=ingresso):
                esito = Esegui("--csv", ingresso=ingresso.encode())
                self.assertEqual(esito.returncode, 2)
                self.assertEqual(esito.stdout, b"")
                self.assertIn(parola, esito.stderr.decode())

    def test_rilegge_la_propria_uscita(self):
        righe = (b"uno,5,1.4,2.74\ndue,0.7,7,2.74\n\"tre, e basta\",5\n\"a\"\"b\",1,1,1\n")
        for opzioni, ingresso in (([], b"id,w,h,er\n" + righe),
                                  (["--zc"], b"id,zc,h,er\n" + righe)):
            for formato in ("--csv", "--json"):
                with self.subTest(opzioni=opzioni, formato=formato):
                    a = Esegui(formato, *opzioni, ingresso=ingresso).stdout
                    b = Esegui(formato, *opzioni, ingresso=a).stdout
                    c = Esegui(formato, *opzioni, ingresso=b).stdout
                    self.assertEqual(c, b)
                    self.assertEqual(b.count(b"\n"), 4 if formato == "--json" else 5)


def Rilettura(test, formato, opzioni, uscita):
    """The output read back in, twice: the second answer is the first's own bytes."""
    b = Esegui(formato, *opzioni, ingresso=uscita)
    c = Esegui(formato, *opzioni, ingresso=b.stdout)
    test.assertNotEqual(b.returncode, 2, b.stderr)
    test.assertEqual(c.stdout, b.stdout)
    return b.stdout


def Ben_formata(test, formato, uscita):
    """Valid UTF-8, and in JSON every line an object whose keys stand once."""
    testo = uscita.decode("utf-8")  # raises on a byte that is not UTF-8
    if formato == "--json":
        for riga in testo.splitlines():
            coppie = json.loads(riga, object_pairs_hook=lambda c: c)
            chiavi = [k for k, _ in coppie]
            test.assertEqual(len(chiavi), len(set(chiavi)), riga)
    else:
        righe = Righe(uscita)
        nomi = righe[0]
        test.assertEqual(len(nomi), len(set(nomi)), nomi)
    return testo


class IngressoOstile(unittest.TestCase):
    """Files from spreadsheets, other programs and mistakes: never a crash, never a row lost,
    always output that reads back in."""

    # (input, options, status, the CSV output's rows as lists)
    CASI_CSV = [
        # An object without keys after a header.
        (b"w,h,er\n5,1.4,2.74\n{}\n", [], 1,
         [["w", "h", "er"] + INTESTAZIONE.split(",")[3:], ["5", "1.4", "2.74"] + PREDEFINITI,
          [""] * 9 + ["Nell'oggetto manca la colonna w (w o w_mm)", "chiave_mancante"]]),
        # Names in quotes, as many programs write them.
        (b'"id","w","h","er"\nA,5,1.4,2.74\n', [], 0,
         [["id", "w", "h", "er"] + INTESTAZIONE.split(",")[3:],
          ["A", "5", "1.4", "2.74"] + PREDEFINITI]),
        # zc_ohm as the target: written as the target's own name, the Zc found beside it.
        (b"zc_ohm,h,er\n50,1.6,4.5\n", ["--zc"], 0,
         [["zc_obiettivo_ohm", "h", "er"] + INTESTAZIONE_INVERSA.split(",")[3:],
          ["50", "1.6", "4.5", "3.025", "50.00", "0.545", "3.3647", "6.119", "0.30594",
           "0.12237", "", ""]]),
        # A byte that is not UTF-8 in the header.
        (b"w,h,er,n\xff\n5,1.4,2.74,x\n", [], 0,
         [["w", "h", "er", "n\ufffd"] + INTESTAZIONE.split(",")[3:],
          ["5", "1.4", "2.74", "x"] + PREDEFINITI]),
        # A field past the columns stays, at the end.
        (b"3,1.6,4.5,9\n", [], 1,
         [INTESTAZIONE.split(","),
          ["3", "1.6", "4.5"] + [""] * 6 + ["La riga ha 4 campi invece di 3", "numero_campi",
                                            "9"]]),
        # Line breaks inside quotes, as spreadsheets write them; CRLF inside is LF.
        (b'id,w,h,er\n"riga\r\ndue",5,1.4,2.74\n"x\n\ny",5,1.4,2.74\n', [], 0,
         [["id", "w", "h", "er"] + INTESTAZIONE.split(",")[3:],
          ["riga\ndue", "5", "1.4", "2.74"] + PREDEFINITI,
          ["x\n\ny", "5", "1.4", "2.74"] + PREDEFINITI]),
        # The first object lacks er: its row says so, and er has its column all the same.
        (b'{"w":5,"h":1.4}\n{"w":5,"h":1.4,"er":2.74}\n', [], 1,
         [["w", "h", "er"] + INTESTAZIONE.split(",")[3:],
          ["5", "1.4", ""] + [""] * 6 +
          ["Nell'oggetto manca la colonna er (er, εr o eps_r)", "chiave_mancante"],
          ["5", "1.4", "2.74"] + PREDEFINITI]),
        # A key twice: the line kept whole, as its keys would stand twice.
        (b'{"w":5,"h":1.4,"er":2.74,"w":6}\n', [], 1,
         [INTESTAZIONE.split(","),
          ['{"w":5,"h":1.4,"er":2.74,"w":6}'] + [""] * 8 +
          ['Nell\'oggetto la colonna "w" c\'è due volte', "chiave_doppia"]]),
        # A number beyond double's range in a key of the caller's own; a key that varies.
        (b'{"id":1e400,"w":5,"h":1.4,"er":2.74}\n{"id":-1E+999,"w":5,"h":1.4,"er":2.74,'
         b'"nota":["a",{"b":null}]}\n', [], 1,
         [["id", "w", "h", "er"] + INTESTAZIONE.split(",")[3:],
          ["1e400", "5", "1.4", "2.74"] + PREDEFINITI,
          ["-1E+999", "5", "1.4", "2.74"] + [""] * 6 +
          ["L'oggetto ha chiavi che la prima riga non ha, in fondo alla riga: nota",
           "chiave_nuova", '"nota":["a",{"b":null}]']]),
        # A NUL inside a JSON line: the whole line kept, as text.
        (b'{"w":5,"h":1.4,"er":2.74,"x":"a\x00b"}\n', [], 1,
         [INTESTAZIONE.split(","),
          ['{"w":5,"h":1.4,"er":2.74,"x":"a\ufffdb"}'] + [""] * 8 +
          ["La riga contiene un carattere nullo", "carattere_nullo"]]),
        # A first field that starts with '{' is quoted, or it would read back as JSON; a name
        # with ';' too, or the file would read back as a ';' one.
        (b'{w:2}\n{"a;b":1,"w":5,"h":1.4,"er":2.74}\n', [], 1,
         [INTESTAZIONE.split(","),
          ["{w:2}"] + [""] * 8 + ["La riga non è un oggetto JSON valido", "json_non_valido"],
          ["5", "1.4", "2.74"] + [""] * 6 +
          ["L'oggetto ha chiavi che la prima riga non ha, in fondo alla riga: a;b",
           "chiave_nuova", '"a;b":1']]),
        (b'{"a;b":1,"w":5,"h":1.4,"er":2.74}\n', [], 0,
         [["a;b", "w", "h", "er"] + INTESTAZIONE.split(",")[3:],
          ["1", "5", "1.4", "2.74"] + PREDEFINITI]),
        # Bytes after a closing quote: the field runs on to its delimiter, all of it kept.
        (b'"5"x,1.4,2.74\n', [], 1,
         [INTESTAZIONE.split(","),
          ['"5"x', "1.4", "2.74"] + [""] * 6 +
          ["Dopo le virgolette che chiudono un campo deve venire il separatore",
           "dopo_virgolette"]]),
    ]

    def test_tabella_csv(self):
        for ingresso, opzioni, stato, attese in self.CASI_CSV:
            with self.subTest(ingresso=ingresso):
                esito = Esegui("--csv", *opzioni, ingresso=ingresso)
                self.assertEqual(esito.returncode, stato, esito.stderr)
                Ben_formata(self, "--csv", esito.stdout)
                self.assertEqual(Righe(esito.stdout), attese)
                Rilettura(self, "--csv", opzioni, esito.stdout)

    def test_tabella_json(self):
        # (input, options, status, what each output object holds)
        casi = [
            (b'{"w":5,"h":1.4,"er":2.74}\n{"w":5,"h":1.4,"er":2.74,"x":"a\x00b"}\n', [], 1,
             [{"zc_ohm": 40.44}, {"codice": "carattere_nullo", "zc_ohm": None}]),
            (b"zc_ohm,h,er\n50,1.6,4.5\n", ["--zc"], 0,
             [{"zc_obiettivo_ohm": "50", "w_mm": 3.025, "zc_ohm": 50.0}]),
            (b'{"zc_ohm":50,"h":1.6,"er":4.5}\n', ["--zc"], 0,
             [{"zc_obiettivo_ohm": 50, "w_mm": 3.025, "zc_ohm": 50.0}]),
            (b"w,h,er,n\xff\n5,1.4,2.74,\xfe\n", [], 1,
             [{"n\ufffd": "\ufffd", "codice": "utf8_non_valido"}]),
            (b"3,1.6,4.5,9,\"a,b\"\n", [], 1,
             [{"w_mm": "3", "altri_campi": '9,"a,b"', "codice": "numero_campi"}]),
            (b'{"w":5,"h":1.4}\n{"er":2.74,"h":1.4,"w":5,"nuova":true}\n', [], 1,
             [{"codice": "chiave_mancante"}, {"nuova": True, "zc_ohm": 40.44}]),
            (b'{"id":1e400,"w":5,"h":1.4,"er":2.74}\n', [], 0, [{"zc_ohm": 40.44}]),
            (b"{}\n", [], 1, [{"codice": "chiave_mancante"}]),
            (b'{"w":5,"h":1.4,"er":2.74,"w":6}\n', [], 1, [{"codice": "chiave_doppia"}]),
        ]
        for ingresso, opzioni, stato, attesi in casi:
            with self.subTest(ingresso=ingresso):
                esito = Esegui("--json", *opzioni, ingresso=ingresso)
                self.assertEqual(esito.returncode, stato, esito.stderr)
                testo = Ben_formata(self, "--json", esito.stdout)
                oggetti = [json.loads(r) for r in testo.splitlines()]
                self.assertEqual(len(oggetti), len(attesi))
                for oggetto, atteso in zip(oggetti, attesi):
                    for chiave, valore in atteso.items():
                        self.assertEqual(oggetto[chiave], valore, oggetto)
                Rilettura(self, "--json", opzioni, esito.stdout)

    def test_mille_righe_poi_un_oggetto_vuoto(self):
        ingresso = b"w,h,er\n" + b"5,1.4,2.74\n" * 1000 + b"{}\n"
        for formato in ("--csv", "--json"):
            with self.subTest(formato=formato):
                esito = Esegui(formato, ingresso=ingresso)
                self.assertEqual(esito.returncode, 1)
                righe = esito.stdout.decode().splitlines()
                self.assertEqual(len(righe), 1001 + (formato == "--csv"))
                self.assertIn("chiave_mancante", righe[-1])

    def test_gli_usi_errati_dell_intestazione(self):
        for ingresso, opzioni, parola in (
                (b"w,h,er,altri_campi\n", ["--json"], "altri_campi"),
                (b"id,w,h,er,id\n", [], "due volte"),
                (b"zc,zc_ohm,h,er,zc_obiettivo_ohm\n", ["--zc"], "zc_obiettivo_ohm")):
            with self.subTest(ingresso=ingresso):
                esito = Esegui("--csv" if "--json" not in opzioni else "--json",
                               *[o for o in opzioni if o != "--json"], ingresso=ingresso)
                self.assertEqual(esito.returncode, 2)
                self.assertEqual(esito.stdout, b"")
                self.assertIn(parola, esito.stderr.decode())

    @unittest.skipIf(WINE, "the memory is measured from here")
    def test_memoria_entro_due_volte_la_riga(self):
        # However the line is made, the peak stays within twice it plus 64 MB.
        dieci = 10 * 2**20
        forme = [
            # (what the line is, the file, the exit status)
            ("campi vuoti", b"w,h,er\n" + b"," * dieci + b"\n", 1),
            ("campi tra virgolette", b"w,h,er\n" + b'"",' * (dieci // 3) + b"\n", 1),
            ("virgolette doppie", b"w,h,er\n" + b'"a""b",' * (dieci // 7) + b"\n", 1),
            ("byte non UTF-8", b"w,h,er\n" + b"\xff" * dieci + b",1,1\n", 1),
            ("virgolette e byte non UTF-8", b'w,h,er\n"' + b'\xfe"",' * (dieci // 4) + b'"\n', 1),
            ("chiavi JSON", b"{" + b",".join(b'"k%d":0' % i for i in range(dieci // 10)) +
             b',"w":5,"h":1.4,"er":2.74}\n', 1),
            ("JSON non valido", b'{"w":' + b"\xff" * dieci + b"\n", 1),
            ("oggetto annidato", b'{"w":5,"h":1.4,"er":2.74,"x":' + b"[" * (dieci // 2) +
             b"]" * (dieci // 2) + b"}\n", 0),
            ("una prima riga di campi", b"," * dieci + b"\n", 1),
        ]
        with tempfile.TemporaryDirectory() as cartella:
            for nome, contenuto, atteso in forme:
                percorso = os.path.join(cartella, "righe")
                with open(percorso, "wb") as file:
                    file.write(contenuto)
                lunga = max(len(r) for r in contenuto.split(b"\n"))
                for formato in ("--csv", "--json"):
                    with self.subTest(forma=nome, formato=formato), \
                            open(percorso, "rb") as ingresso, \
                            open(os.path.join(cartella, "uscita"), "wb+") as uscita:
                        stato, picco = Picco([formato], ingresso, uscita)
                        uscita.seek(0)
                        righe = uscita.read().count(b"\n")
                        self.assertEqual(stato, atteso)
                        # One row, after the header in CSV.
                        self.assertEqual(righe, 2 if formato == "--csv" else 1)
                        if not os.environ.get("MORVESSA_SANITIZZATO"):
                            self.assertLessEqual(picco, 2 * lunga + 64 * 2**20,
                                                 f"peak {picco / 2**20:.0f} MiB")

    def test_rapporto_esatto_agli_estremi(self):
        # 0.16 / 1.6 is 0.09999999999999999 in binary, but the typed numbers are exactly 0.1.
        # 2.35 / 0.235 is 10.000000000000002, and exactly 10.
        # (arguments, the column, its figure): a tolerance corner at 2.35 / 0.235 too.
        for argomenti, colonna, zc in ((["0.16", "1.6", "4.5"], "zc_ohm", "152.02"),
                                       (["2.35", "0.235", "4.5"], "zc_ohm", "14.04"),
                                       (["--tol-w", "0.05", "2.3", "0.235", "4.5"], "zc_min_ohm",
                                        "14.04")):
            with self.subTest(argomenti=argomenti):
                esito = Esegui("--csv", *argomenti)
                self.assertEqual(esito.returncode, 0, esito.stdout)
                righe = Righe(esito.stdout)
                self.assertEqual(righe[1][righe[0].index(colonna)], zc)
        for argomenti in (["0.159", "1.6", "4.5"], ["2.351", "0.235", "4.5"]):
            with self.subTest(argomenti=argomenti):
                self.assertIn(b"rapporto_fuori", Esegui("--csv", *argomenti).stdout)


class TolleranzeESerie(unittest.TestCase):
    TOLLERANZE = ["zc_min_ohm", "zc_max_ohm", "kv_min", "kv_max"]

    def test_tolleranze_di_un_calcolo(self):
        # A 50 ohm line on FR-4: w etched to ± 0.05 mm, h ± 10 %, er 4.2 ... 4.8.
        esito = Esegui("--zc", "--tol-w", "0.05", "--tol-h=10%", "--tol-er", "0.3",
                       "50", "1.6", "4.5")
        self.assertEqual(esito.returncode, 0, esito.stderr)
        righe = esito.stdout.decode().splitlines()
        self.assertEqual(righe[0], "w = 3.025 mm")
        self.assertEqual(righe[-4:], ["Zc min = 44.80 Ω", "Zc max = 55.64 Ω",
                                      "kv min = 0.525", "kv max = 0.565"])
        # The extremes are the window's figures at the two corners, typed as decimal texts.
        basso = Righe(Esegui("--csv", "3.075", "1.44", "4.8").stdout)[1]
        alto = Righe(Esegui("--csv", "2.975", "1.76", "4.2").stdout)[1]
        self.assertEqual((basso[3], alto[3]), ("44.80", "55.64"))
        self.assertEqual((basso[4], alto[4]), ("0.525", "0.565"))

    def test_colonne_delle_tolleranze(self):
        esito = Esegui("--csv", "--tol-w", "2%", "3", "1.6", "4.5")
        righe = Righe(esito.stdout)
        self.assertEqual(righe[0][9:13], self.TOLLERANZE)
        self.assertEqual(righe[1][9:13], ["49.57", "51.04", "0.545", "0.546"])
        oggetto = json.loads(Esegui("--json", "--tol-er", "0.3", "3", "1.6", "4.5").stdout)
        self.assertEqual([type(oggetto[k]) for k in self.TOLLERANZE], [float] * 4)
        # Rows from standard input, and the tool's own output read back.
        a = Esegui("--csv", "--tol-h", "10%", ingresso=b"id,w,h,er\nx,3,1.6,4.5\ny,3,0.3,4.5\n")
        self.assertEqual(a.returncode, 1)
        b = Esegui("--csv", "--tol-h", "10%", ingresso=a.stdout).stdout
        self.assertEqual(b, a.stdout)
        self.assertEqual(Righe(b)[2][-1], "tol_rapporto_alto")
        # Without tolerances those columns are the caller's own: echoed as they came.
        self.assertEqual(Righe(Esegui("--csv", ingresso=b).stdout)[1][10:14],
                         Righe(b)[1][10:14])

    def test_limiti_e_usi_errati(self):
        for argomenti, codice in ((["--tol-h", "1.6", "5", "1.6", "4.5"], "tol_h_non_positiva"),
                                  (["--tol-w", "0.002", "0.161", "1.6", "4.5"],
                                   "tol_rapporto_basso"),
                                  (["--tol-er", "0.5", "5", "1.6", "1.2"], "tol_er_sotto_uno")):
            with self.subTest(argomenti=argomenti):
                esito = Esegui(*argomenti)
                self.assertEqual(esito.returncode, 1)
                self.assertIn(codice, esito.stderr.decode())
        for argomenti in (["--tol-w", "-1", "5", "1.4", "2.74"], ["--tol-h", "x", "5", "1", "1"],
                          ["--tol-er"], ["--tol-wx", "1", "5", "1", "1"],
                          ["--csv", "1:2:0", "1", "1"], ["--csv", "1:2:-0.1", "1", "1"],
                          ["--csv", "2:1:0.1", "1", "1"], ["--csv", "0:1E12:1E-3", "1", "1"],
                          ["--csv", "1:2", "1", "1"], ["--csv", "1:x:1", "1", "1"],
                          ["1:2:0.5", "1", "1"]):
            with self.subTest(argomenti=argomenti):
                esito = Esegui(*argomenti)
                self.assertEqual(esito.returncode, 2)
                self.assertEqual(esito.stdout, b"")

    def test_le_serie_sono_calcoli_singoli(self):
        esito = Esegui("--csv", "2:3:0.1", "1.5:1.6:0.1", "4.4:4.5:0.05", "--tol-w", "1%")
        self.assertEqual(esito.returncode, 0, esito.stderr)
        righe = Righe(esito.stdout)[1:]
        attesi = [(w, h, er) for w in ("2", "2.1", "2.2", "2.3", "2.4", "2.5", "2.6", "2.7",
                                       "2.8", "2.9", "3")
                  for h in ("1.5", "1.6") for er in ("4.4", "4.45", "4.5")]
        self.assertEqual([tuple(r[:3]) for r in righe], attesi)
        for riga in righe[::7]:
            singolo = Righe(Esegui("--csv", "--tol-w", "1%", *riga[:3]).stdout)[1]
            self.assertEqual(riga, singolo)
        # STOP only when a step lands on it; an inverse series too.
        self.assertEqual([r[0] for r in Righe(Esegui("--csv", "1:1.25:0.1", "1", "1").stdout)[1:]],
                         ["1", "1.1", "1.2"])
        inverse = Righe(Esegui("--csv", "--zc", "40:60:10", "1.6", "4.5").stdout)[1:]
        self.assertEqual([r[0] for r in inverse], ["40", "50", "60"])
        for riga in inverse:
            self.assertEqual(riga, Righe(Esegui("--csv", "--zc", *riga[:3]).stdout)[1])

    @unittest.skipIf(WINE, "the memory is measured from here")
    def test_una_serie_lunga_scorre_in_memoria_piatta(self):
        with tempfile.TemporaryFile() as uscita:
            stato, picco = Picco(["--csv", "0.1:1:0.000001", "1", "4.5"], subprocess.DEVNULL,
                                 uscita)
            uscita.seek(0)
            righe = uscita.read().split(b"\n")
        self.assertEqual(stato, 0)
        self.assertEqual(len(righe), 900_003)  # the header, 900,001 rows, the final line feed
        self.assertTrue(righe[-2].startswith(b"1,1,4.5,"), righe[-2])
        self.assertTrue(righe[2].startswith(b"0.100001,1,4.5,"), righe[2])
        if not os.environ.get("MORVESSA_SANITIZZATO"):
            self.assertLess(picco, 32 * 2**20)


# The native solver's texts for a cross-section (tools/campo_pagina), the figures the program
# must print: those the page shows, in the order of the core's table (GrandezzeCampo). One
# strip's L' and C' follow the pair's columns; they are held to Zc and eps_eff.
CAMPO_PAGINA = os.environ.get("MORVESSA_CAMPO_PAGINA")
FIGURE_CAMPO = ["zc_campo_ohm", "eps_eff_campo", "kv_campo", "errore_campo_pct", None, None,
                "zodd_ohm", "zeven_ohm", "zdiff_ohm", "zcomm_ohm"]
COLONNE_PAGINA = [nome for nome in FIGURE_CAMPO if nome]
COLONNE_LC = ["induttanza_campo_nh_mm", "capacita_campo_pf_mm"]
COLONNE_CAMPO = COLONNE_PAGINA + COLONNE_LC
# The options in the order of campo_pagina's fields after w, h and er.
OPZIONI_SEZIONE = ["--t", "--coppia", "--maschera-h", "--maschera-er", "--incisione"]


def Nativo(sezioni):
    """For each (geometry, w, h, er, {option: value}), the native solver's message and figures."""
    def esa(testo):
        return testo.encode().hex() if testo else "-"
    righe = []
    for geometria, w, h, er, opzioni in sezioni:
        campi = [geometria, w, h, er] + [opzioni.get(o, "") for o in OPZIONI_SEZIONE] + ["."]
        righe.append(" ".join(esa(c) for c in campi))
    uscita = subprocess.run([CAMPO_PAGINA], input="\n".join(righe) + "\n", capture_output=True,
                            text=True, check=True, timeout=600).stdout
    risposte = []
    for riga in uscita.splitlines():
        testi = [bytes.fromhex(t).decode() if t != "-" else "" for t in riga.split(" ")]
        risposte.append({"messaggio": testi[0], "tabelle": testi[1],
                         **{n: t for n, t in zip(FIGURE_CAMPO, testi[2:]) if n},
                         "scarto": testi[2 + 5]})
    return risposte


@unittest.skipUnless(CAMPO_PAGINA, "MORVESSA_CAMPO_PAGINA names no native solver to compare with")
class Campo(unittest.TestCase):
    # (name, geometry, w, h, er, options): the worked example, a pair, a stripline, a mask, an
    # etched strip.
    SEZIONI = [
        ("esempio", "microstriscia", "3", "1.6", "4.5", {}),
        ("coppia", "microstriscia", "0.3", "0.2", "4.3", {"--t": "0.035", "--coppia": "0.2"}),
        ("stripline", "stripline", "0.5", "0.4", "3.66", {"--t": "0.018"}),
        ("maschera", "microstriscia", "0.3", "0.2", "4.3",
         {"--t": "0.035", "--maschera-h": "0.02", "--maschera-er": "3.5"}),
        ("incisione", "microstriscia", "0.3", "0.2", "4.3", {"--t": "0.035", "--incisione": "2"}),
    ]
    # (name, geometry, w, h, er, options, code): what the solver refuses.
    RIFIUTI = [
        ("t oltre w", "microstriscia", "3", "1.6", "4.5", {"--t": "4"},
         "campo_spessore_oltre_larghezza"),
        ("distanza zero", "microstriscia", "3", "1.6", "4.5", {"--coppia": "0"},
         "campo_distanza_fuori"),
        ("maschera su stripline", "stripline", "1", "1", "4.5",
         {"--maschera-h": "0.02", "--maschera-er": "3.5"}, "campo_maschera_su_stripline"),
        ("maschera senza er", "microstriscia", "3", "1.6", "4.5", {"--maschera-h": "0.02"},
         "campo_numero"),
    ]

    @staticmethod
    def Argomenti(geometria, opzioni):
        argomenti = ["--campo"] + (["--geometria", geometria] if geometria != "microstriscia"
                                   else [])
        for opzione, valore in opzioni.items():
            argomenti += [opzione, valore]
        return argomenti

    def test_le_figure_del_risolutore_nativo(self):
        attese = Nativo([c[1:] for c in self.SEZIONI])
        for (nome, geometria, w, h, er, opzioni), atteso in zip(self.SEZIONI, attese):
            with self.subTest(sezione=nome):
                self.assertEqual(atteso["messaggio"], "")
                argomenti = self.Argomenti(geometria, opzioni)
                # A person's lines: the tables' as they are, then the solver's.
                tabelle = Esegui(w, h, er).stdout.decode()
                esito = Esegui(*argomenti, w, h, er)
                self.assertEqual(esito.returncode, 0, esito.stderr)
                testo = esito.stdout.decode()
                self.assertTrue(testo.startswith(tabelle), testo)
                # L' and C' as the row writes them, held to Zc and eps_eff below.
                riga = Righe(Esegui("--csv", *argomenti, w, h, er).stdout)
                scritte = {**atteso, **{n: dict(zip(riga[0], riga[1]))[n] for n in COLONNE_LC}}
                attese_righe = [f"{nome_riga} = {scritte[c]}{unita}" for nome_riga, c, unita in (
                    ("Zc campo", "zc_campo_ohm", " Ω"), ("kv campo", "kv_campo", ""),
                    ("εeff campo", "eps_eff_campo", ""),
                    ("L campo", "induttanza_campo_nh_mm", " nH/mm"),
                    ("C campo", "capacita_campo_pf_mm", " pF/mm"), ("Zodd", "zodd_ohm", " Ω"),
                    ("Zeven", "zeven_ohm", " Ω"), ("Zdiff", "zdiff_ohm", " Ω"),
                    ("Zcomm", "zcomm_ohm", " Ω"), ("errore campo", "errore_campo_pct", " %"))
                    if scritte[c]]
                if atteso["scarto"]:
                    attese_righe.append(f"scarto tabelle = {atteso['scarto']} %")
                elif atteso["tabelle"]:
                    attese_righe.append(atteso["tabelle"])
                self.assertEqual(testo[len(tabelle):].splitlines(), attese_righe)
                # A row: the tables' columns as without --campo, the solver's beside them.
                senza = Righe(Esegui("--csv", w, h, er).stdout)
                con = Righe(Esegui("--csv", *argomenti, w, h, er).stdout)
                colonne = dict(zip(con[0], con[1]))
                self.assertEqual(con[0], senza[0][:-2] + COLONNE_CAMPO + senza[0][-2:])
                self.assertEqual(con[1][:9], senza[1][:9])
                self.assertEqual([colonne[c] for c in COLONNE_PAGINA],
                                 [atteso[c] for c in COLONNE_PAGINA])
                # L' / C' = Zc^2 and L' C' = eps_eff / c^2, within the printed decimals.
                if atteso["zc_campo_ohm"]:
                    l, c = (float(colonne[n]) for n in COLONNE_LC)
                    self.assertAlmostEqual((l * 1e-6 / (c * 1e-9)) ** 0.5 /
                                           float(atteso["zc_campo_ohm"]), 1, delta=2e-4)
                    self.assertAlmostEqual(l * c * 1e-15 * 299792458.0 ** 2 /
                                           float(atteso["eps_eff_campo"]), 1, delta=2e-4)
                else:
                    self.assertEqual([colonne[n] for n in COLONNE_LC], ["", ""])
                # JSON: numbers, and null for the figures that do not apply.
                oggetto = json.loads(Esegui("--json", *argomenti, w, h, er).stdout)
                self.assertEqual([oggetto[c] for c in COLONNE_PAGINA],
                                 [float(atteso[c]) if atteso[c] else None for c in COLONNE_PAGINA])
                self.assertEqual([oggetto[c] is None for c in COLONNE_LC],
                                 [not atteso["zc_campo_ohm"]] * 2)
        # The worked example's solver Zc differs from the tables'; a pair has both modes.
        self.assertNotEqual(attese[0]["scarto"], "+0.00")
        self.assertTrue(attese[1]["zdiff_ohm"] and not attese[1]["zc_campo_ohm"])

    def test_cio_che_il_risolutore_rifiuta(self):
        attese = Nativo([c[1:6] for c in self.RIFIUTI])
        for (nome, geometria, w, h, er, opzioni, codice), atteso in zip(self.RIFIUTI, attese):
            with self.subTest(sezione=nome):
                self.assertNotEqual(atteso["messaggio"], "")
                argomenti = self.Argomenti(geometria, opzioni)
                esito = Esegui(*argomenti, w, h, er)
                self.assertEqual(esito.returncode, 1)
                self.assertEqual(esito.stdout, b"")
                self.assertEqual(esito.stderr.decode(),
                                 f"morvessa-linea: {codice}: {atteso['messaggio']}\n")
                righe = Righe(Esegui("--csv", *argomenti, w, h, er).stdout)
                colonne = dict(zip(righe[0], righe[1]))
                self.assertEqual((colonne["messaggio"], colonne["codice"]),
                                 (atteso["messaggio"], codice))
                self.assertEqual({colonne[c] for c in righe[0][3:-2]}, {""})

    def test_le_colonne_di_una_riga_prevalgono_sulle_opzioni(self):
        # The options say a pair with 35 µm of copper; each row may say otherwise.
        opzioni = ["--campo", "--t", "0.035", "--coppia", "0.2"]
        ingresso = ("id,w,h,er,t,coppia,geometria\n"
                    "a,0.3,0.2,4.3,,,\n"                 # the options'
                    "b,0.3,0.2,4.3,0.018,,\n"            # thinner copper
                    "c,0.3,0.2,4.3,,0.15,stripline\n"    # a closer pair in a stripline
                    "d,0.3,0.2,4.3,0.5,,\n"              # t > w: a message, the run goes on
                    "e,0.3,0.2,4.3,,0,\n"                # a gap of 0
                    "f,0.3,0.2,4.3,abc,,\n")             # not a number
        sezioni = [("microstriscia", "0.3", "0.2", "4.3", {"--t": t, "--coppia": s})
                   for t, s in (("0.035", "0.2"), ("0.018", "0.2"), ("0.035", "0.15"),
                                ("0.5", "0.2"), ("0.035", "0"), ("abc", "0.2"))]
        sezioni[2] = ("stripline",) + sezioni[2][1:]
        attese = Nativo(sezioni)
        codici = ["", "", "", "campo_spessore_oltre_larghezza", "campo_distanza_fuori",
                  "campo_numero"]
        esito = Esegui("--csv", *opzioni, ingresso=ingresso.encode())
        self.assertEqual(esito.returncode, 1, esito.stderr)
        righe = Righe(esito.stdout)
        self.assertEqual(len(righe), 7)
        self.assertEqual(righe[0][:7], ingresso.splitlines()[0].split(","))
        for riga, entrata, atteso, codice in zip(righe[1:], ingresso.splitlines()[1:], attese,
                                                 codici):
            with self.subTest(riga=entrata):
                colonne = dict(zip(righe[0], riga))
                self.assertEqual(riga[:7], entrata.split(","))  # the fields kept as they came
                self.assertEqual((colonne["messaggio"], colonne["codice"]),
                                 (atteso["messaggio"], codice))
                self.assertEqual([colonne[c] for c in COLONNE_PAGINA],
                                 [atteso[c] if not codice else "" for c in COLONNE_PAGINA])
        # The output reads back the same, in CSV and through JSON.
        self.assertEqual(Esegui("--csv", *opzioni, ingresso=esito.stdout).stdout, esito.stdout)
        oggetti = Esegui("--json", *opzioni, ingresso=ingresso.encode())
        self.assertEqual(oggetti.returncode, 1)
        letti = [json.loads(r) for r in oggetti.stdout.decode().splitlines()]
        self.assertEqual([o["zdiff_ohm"] for o in letti],
                         [float(a["zdiff_ohm"]) if a["zdiff_ohm"] else None for a in attese])
        self.assertEqual(Esegui("--json", *opzioni, ingresso=oggetti.stdout).stdout,
                         oggetti.stdout)
        # A key of an object overrides too; null leaves the option's value.
        oggetto = json.loads(Esegui("--json", *opzioni, ingresso=(
            b'{"w":0.3,"h":0.2,"er":4.3,"t":0.018,"coppia":null}\n')).stdout)
        self.assertEqual(oggetto["zdiff_ohm"], float(attese[1]["zdiff_ohm"]))

    def test_la_larghezza_per_una_zc_sul_risolutore(self):
        # (target, h, er, options, what the target is held to)
        casi = [("50", "1.6", "4.5", {}, "zc_campo_ohm"),
                ("50", "0.2", "4.3", {"--t": "0.035", "--maschera-h": "0.02",
                                      "--maschera-er": "3.5"}, "zc_campo_ohm"),
                ("100", "0.2", "4.3", {"--t": "0.035", "--coppia": "0.2"}, "zdiff_ohm")]
        for zc, h, er, opzioni, colonna in casi:
            with self.subTest(zc=zc, opzioni=opzioni):
                argomenti = self.Argomenti("microstriscia", opzioni)
                esito = Esegui("--csv", "--zc", *argomenti, zc, h, er)
                self.assertEqual(esito.returncode, 0, esito.stderr)
                colonne = dict(zip(*Righe(esito.stdout)))
                w = colonne["w_mm"]
                self.assertRegex(w, r"^\d+\.\d{3}$")
                # Its neighbours on the grid are no nearer, by the native solver's texts.
                passo = [f"{float(w) + d / 1000:.3f}" for d in (-1, 0, 1)]
                vicine = Nativo([("microstriscia", x, h, er, opzioni) for x in passo])
                distanze = [abs(float(v[colonna]) - float(zc)) for v in vicine]
                self.assertLessEqual(distanze[1], min(distanze[0], distanze[2]) + 0.005)
                self.assertGreater(float(vicine[0][colonna]), float(vicine[2][colonna]))
                # The figures are those of the width found, going forward.
                avanti = dict(zip(*Righe(Esegui("--csv", *argomenti, w, h, er).stdout)))
                self.assertEqual({k: colonne[k] for k in avanti if k in colonne and k != "w_mm"},
                                 {k: avanti[k] for k in avanti if k in colonne and k != "w_mm"})
        # A target out of reach names the range, and both of its ends are reachable.
        fuori = Esegui("--zc", "--campo", "500", "1.6", "4.5")
        self.assertEqual(fuori.returncode, 1)
        frase = fuori.stderr.decode()
        self.assertIn("campo_zc_fuori_portata: ", frase)
        estremi = re.findall(r"da (\d+\.\d\d) a (\d+\.\d\d) Ω", frase)[0]
        for estremo in estremi:
            with self.subTest(estremo=estremo):
                self.assertEqual(Esegui("--zc", "--campo", estremo, "1.6", "4.5").returncode, 0)
        self.assertIn("campo_numero", Esegui("--zc", "--campo", "x", "1.6", "4.5").stderr.decode())

    def test_la_distanza_per_una_zdiff_sul_risolutore(self):
        # (geometry, target, w, h, er, other options)
        casi = [("microstriscia", "100", "0.2", "0.2", "4.3", {}),
                ("microstriscia", "90", "0.15", "0.2", "4.3", {"--t": "0.035"}),
                ("stripline", "100", "0.1", "0.2", "4.3", {})]
        for geometria, zc, w, h, er, opzioni in casi:
            with self.subTest(geometria=geometria, zc=zc, w=w):
                argomenti = self.Argomenti(geometria, opzioni)
                esito = Esegui("--csv", "--zc", *argomenti, "--trova", "s", "--w", w, zc, h, er)
                self.assertEqual(esito.returncode, 0, esito.stderr)
                righe = Righe(esito.stdout)
                self.assertEqual(righe[0][:4], ["zc_obiettivo_ohm", "h_mm", "er", "s_mm"])
                self.assertNotIn("w_mm", righe[0])
                colonne = dict(zip(*righe))
                s = colonne["s_mm"]
                self.assertRegex(s, r"^\d+\.\d{3}$")
                # Its neighbours on the grid are no nearer, by the native solver's texts, and
                # Zdiff rises through the three.
                passo = [f"{float(s) + d / 1000:.3f}" for d in (-1, 0, 1)]
                vicine = Nativo([(geometria, w, h, er, {**opzioni, "--coppia": x})
                                 for x in passo])
                zdiff = [float(v["zdiff_ohm"]) for v in vicine]
                distanze = [abs(z - float(zc)) for z in zdiff]
                self.assertLessEqual(distanze[1], min(distanze[0], distanze[2]) + 0.005)
                self.assertLessEqual(zdiff[0], zdiff[1])
                self.assertLessEqual(zdiff[1], zdiff[2])
                self.assertLess(zdiff[0], zdiff[2])
                # The figures are those of the pair with the gap found, going forward.
                avanti = dict(zip(*Righe(Esegui("--csv", *argomenti, "--coppia", s, w, h,
                                                er).stdout)))
                comuni = [k for k in avanti if k in colonne and k not in ("h_mm", "er")]
                self.assertIn("zdiff_ohm", comuni)
                self.assertEqual({k: colonne[k] for k in comuni}, {k: avanti[k] for k in comuni})
                # JSON gives the same gap, as a number.
                oggetto = json.loads(Esegui("--json", "--zc", *argomenti, "--trova", "s", "--w", w,
                                            zc, h, er).stdout)
                self.assertEqual(oggetto["s_mm"], float(s))
        # A target out of reach names the range; both of its ends are reachable, the top one
        # close to twice one strip's Zc.
        fuori = Esegui("--zc", "--campo", "--trova", "s", "--w", "0.2", "300", "0.2", "4.3")
        self.assertEqual(fuori.returncode, 1)
        frase = fuori.stderr.decode()
        self.assertIn("campo_zc_fuori_portata: ", frase)
        self.assertIn("Zdiff", frase)
        estremi = re.findall(r"da (\d+\.\d\d) a (\d+\.\d\d) Ω", frase)[0]
        zc_pista = float(Nativo([("microstriscia", "0.2", "0.2", "4.3", {})])[0]["zc_campo_ohm"])
        self.assertLess(float(estremi[1]), 2 * zc_pista)
        self.assertGreater(float(estremi[1]), 2 * zc_pista * 0.99)
        for estremo in estremi:
            with self.subTest(estremo=estremo):
                self.assertEqual(Esegui("--zc", "--campo", "--trova", "s", "--w", "0.2", estremo,
                                        "0.2", "4.3").returncode, 0)
        # The solver's refusals and a target that is not a number, with their codes.
        for argomenti, codice in ((["--w", "0.2", "x", "0.2", "4.3"], "campo_numero"),
                                  (["--w", "0.2", "--t", "0.3", "100", "0.2", "4.3"],
                                   "campo_spessore_oltre_larghezza"),
                                  (["--w", "0.2", "--geometria", "stripline", "--maschera-h",
                                    "0.02", "--maschera-er", "3.5", "100", "0.2", "4.3"],
                                   "campo_maschera_su_stripline")):
            with self.subTest(argomenti=argomenti):
                esito = Esegui("--zc", "--campo", "--trova", "s", *argomenti)
                self.assertEqual(esito.returncode, 1)
                self.assertIn(codice + ": ", esito.stderr.decode())
        # --trova w is the width search as it was.
        larghezza = Esegui("--csv", "--zc", "--campo", "--trova", "w", "50", "1.6", "4.5")
        self.assertEqual(larghezza.returncode, 0)
        self.assertEqual(larghezza.stdout,
                         Esegui("--csv", "--zc", "--campo", "50", "1.6", "4.5").stdout)

    @unittest.skipIf(WINE, "a shell pipeline")
    def test_la_distanza_di_ogni_riga_in_una_pipe(self):
        # Each row its own width and target; the gap found goes in place of the row's own
        # coppia column, and rows that cannot be worked out keep their fields.
        esito = Shell("printf 'id,zc,h,er,w,coppia\\nA,100,0.2,4.3,0.2,9\\nB,90,0.2,4.3,,\\n"
                      "C,100,0.2,4.3,0.2,\\n' | $L --csv --zc --campo --trova s | cut -d, -f1,6")
        self.assertEqual(esito.returncode, 0, esito.stderr)
        righe = esito.stdout.decode().splitlines()
        self.assertEqual(righe[0], "id,coppia")
        self.assertEqual(righe[2], "B,")
        self.assertRegex(righe[1], r"^A,0\.\d{3}$")
        self.assertEqual(righe[3], righe[1].replace("A", "C"))
        # The option's width for rows without one, and a ';' file's decimal comma.
        esito = Shell("printf 'zc;h;er\\n100;0,2;4,3\\n' | $L --csv --zc --campo --trova s "
                      "--w 0.2 | cut -d';' -f4")
        self.assertEqual(esito.stdout.decode().splitlines(), ["s_mm", righe[1][2:].replace(".", ",")])
        esito = Shell("printf '{\"zc\":100,\"h\":0.2,\"er\":4.3,\"w\":0.2}\\n' | "
                      "$L --json --zc --campo --trova s")
        self.assertEqual(json.loads(esito.stdout)["s_mm"], float(righe[1][2:]))

    def test_un_file_con_il_punto_e_virgola(self):
        atteso = Nativo([("microstriscia", "3", "1.6", "4.5", {"--t": "0.035"})])[0]
        esito = Esegui("--csv", "--campo", ingresso=b"w;h;er;t\n3;1,6;4,5;0,035\n")
        self.assertEqual(esito.returncode, 0, esito.stderr)
        colonne = dict(zip(*Righe(esito.stdout, ";")))
        self.assertEqual(colonne["zc_campo_ohm"], atteso["zc_campo_ohm"].replace(".", ","))



@unittest.skipUnless(CAMPO_PAGINA, "MORVESSA_CAMPO_PAGINA names no native solver to compare with")
class CampoTolleranze(unittest.TestCase):
    # The solver's extremes over the box, in their order; a strip's, then a pair's.
    UNA = ["zc_campo_min_ohm", "zc_campo_max_ohm", "kv_campo_min", "kv_campo_max"]
    COPPIA = ["zdiff_min_ohm", "zdiff_max_ohm", "zcomm_min_ohm", "zcomm_max_ohm"]
    TOLLERANZE = ["--tol-w", "0.05", "--tol-h", "10%", "--tol-er", "0.3"]

    def test_una_pista_agli_angoli_della_scatola(self):
        # The lowest at the wide, thin, high-er corner, the highest at the other: each the
        # native solver's figure for that corner typed as a section of its own.
        basso, alto = Nativo([("microstriscia", "3.05", "1.44", "4.8", {}),
                              ("microstriscia", "2.95", "1.76", "4.2", {})])
        esito = Shell("printf 'id,w,h,er\\nA7,3,1.6,4.5\\n' | $L --csv --campo "
                      + " ".join(self.TOLLERANZE))
        self.assertEqual(esito.returncode, 0, esito.stderr)
        righe = Righe(esito.stdout)
        colonne = dict(zip(*righe))
        # After the solver's own columns, before the message.
        self.assertEqual(righe[0][-2 - len(self.UNA) - len(self.COPPIA):-2],
                         self.UNA + self.COPPIA)
        self.assertEqual([colonne[c] for c in self.UNA],
                         [basso["zc_campo_ohm"], alto["zc_campo_ohm"], basso["kv_campo"],
                          alto["kv_campo"]])
        self.assertEqual({colonne[c] for c in self.COPPIA + ["messaggio", "codice"]}, {""})
        # They bound the nominal line's, and the tables' columns are as without --campo.
        self.assertLess(float(colonne["zc_campo_min_ohm"]), float(colonne["zc_campo_ohm"]))
        self.assertGreater(float(colonne["zc_campo_max_ohm"]), float(colonne["zc_campo_ohm"]))
        senza = dict(zip(*Righe(Esegui("--csv", *self.TOLLERANZE, "3", "1.6", "4.5").stdout)))
        figure = [k for k in senza if k not in ("w_mm", "h_mm", "er")]
        self.assertEqual([colonne[k] for k in figure], [senza[k] for k in figure])
        # JSON: numbers, null for the pair's; and a person's lines, after the solver's.
        oggetto = json.loads(Esegui("--json", "--campo", *self.TOLLERANZE, "3", "1.6",
                                    "4.5").stdout)
        self.assertEqual([oggetto[c] for c in self.UNA], [float(colonne[c]) for c in self.UNA])
        self.assertEqual([oggetto[c] for c in self.COPPIA], [None] * 4)
        persona = Esegui("--campo", *self.TOLLERANZE, "3", "1.6", "4.5")
        self.assertEqual(persona.returncode, 0)
        self.assertEqual(persona.stdout.decode().splitlines()[-4:],
                         [f"Zc campo min = {basso['zc_campo_ohm']} Ω",
                          f"Zc campo max = {alto['zc_campo_ohm']} Ω",
                          f"kv campo min = {basso['kv_campo']}", f"kv campo max = {alto['kv_campo']}"])
        # A tolerance on w alone: two corners, at the nominal h and er.
        stretta, larga = Nativo([("microstriscia", w, "1.6", "4.5", {}) for w in ("3.05", "2.95")])
        solo_w = dict(zip(*Righe(Esegui("--csv", "--campo", "--tol-w", "0.05", "3", "1.6",
                                        "4.5").stdout)))
        self.assertEqual((solo_w["zc_campo_min_ohm"], solo_w["zc_campo_max_ohm"]),
                         (stretta["zc_campo_ohm"], larga["zc_campo_ohm"]))

    def test_una_coppia_agli_angoli_della_scatola(self):
        opzioni = {"--t": "0.035", "--coppia": "0.2"}
        basso, alto = Nativo([("microstriscia", "0.32", "0.2", "4.5", opzioni),
                              ("microstriscia", "0.28", "0.2", "4.1", opzioni)])
        argomenti = ["--campo", "--t", "0.035", "--coppia", "0.2", "--tol-w", "0.02",
                     "--tol-er", "0.2", "0.3", "0.2", "4.3"]
        esito = Shell("$L --json " + " ".join(argomenti) + " | tee /dev/stderr | $L --json "
                      + " ".join(argomenti[:-3]))
        self.assertEqual(esito.returncode, 0, esito.stderr)
        # Read back, the tool's own output gives itself again.
        self.assertEqual(esito.stdout, esito.stderr)
        oggetto = json.loads(esito.stdout)
        self.assertEqual([oggetto[c] for c in self.COPPIA],
                         [float(basso["zdiff_ohm"]), float(alto["zdiff_ohm"]),
                          float(basso["zcomm_ohm"]), float(alto["zcomm_ohm"])])
        self.assertEqual([oggetto[c] for c in self.UNA], [None] * 4)
        self.assertEqual((oggetto["messaggio"], oggetto["codice"]), (None, None))
        righe = Esegui(*argomenti).stdout.decode().splitlines()
        self.assertEqual(righe[-4:], [f"Zdiff min = {basso['zdiff_ohm']} Ω",
                                      f"Zdiff max = {alto['zdiff_ohm']} Ω",
                                      f"Zcomm min = {basso['zcomm_ohm']} Ω",
                                      f"Zcomm max = {alto['zcomm_ohm']} Ω"])

    def test_un_angolo_che_il_risolutore_rifiuta(self):
        # The narrow corner has t > w: the corner named, the solver's sentence, never a number.
        rifiuto = Nativo([("microstriscia", "0.03", "0.2", "4.5", {"--t": "0.035"})])[0]
        argomenti = ["--campo", "--t", "0.035", "--tol-w", "0.01", "0.04", "0.2", "4.5"]
        frase = ("In un angolo della scatola delle tolleranze (w = 0.03 mm, h = 0.2 mm, "
                 f"εr = 4.5): {rifiuto['messaggio']}")
        esito = Esegui(*argomenti)
        self.assertEqual(esito.returncode, 1)
        self.assertEqual(esito.stdout, b"")
        self.assertEqual(esito.stderr.decode(),
                         f"morvessa-linea: campo_spessore_oltre_larghezza: {frase}\n")
        # In rows the run goes on; a row's own t makes the same box good.
        ingresso = b"w,h,er,t\n0.04,0.2,4.5,\n0.04,0.2,4.5,0.018\n"
        esito = Esegui("--csv", *argomenti[:-3], ingresso=ingresso)
        self.assertEqual(esito.returncode, 1)
        righe = Righe(esito.stdout)
        rifiutata, buona = (dict(zip(righe[0], r)) for r in righe[1:])
        self.assertEqual((rifiutata["messaggio"], rifiutata["codice"]),
                         (frase, "campo_spessore_oltre_larghezza"))
        self.assertEqual({rifiutata[c] for c in righe[0][4:-2]}, {""})
        self.assertEqual((buona["messaggio"], buona["codice"]), ("", ""))
        self.assertRegex(buona["zc_campo_min_ohm"], r"^\d+\.\d\d$")
        oggetto = json.loads(Esegui("--json", *argomenti).stdout)
        self.assertEqual(oggetto["codice"], "campo_spessore_oltre_larghezza")
        self.assertEqual({oggetto[c] for c in self.UNA + self.COPPIA}, {None})

    def test_un_ordine_non_mostrato_lo_dice(self):
        # A millionth of a mm moves Zc by less than the solver's own error: the corners'
        # extremes stand, with a note and its code, and the status says there is a message.
        argomenti = ["--campo", "--tol-w", "0.000001", "3", "1.6", "4.5"]
        esito = Esegui(*argomenti)
        self.assertEqual(esito.returncode, 1)
        self.assertIn("Zc campo min = ", esito.stdout.decode())
        errore = esito.stderr.decode()
        self.assertTrue(errore.startswith("morvessa-linea: campo_tol_ordine_non_mostrato: Per Zc"),
                        errore)
        self.assertIn("soltanto quelli degli angoli", errore)
        colonne = dict(zip(*Righe(Esegui("--csv", *argomenti).stdout)))
        self.assertEqual(colonne["codice"], "campo_tol_ordine_non_mostrato")
        self.assertRegex(colonne["zc_campo_min_ohm"], r"^\d+\.\d\d$")
        self.assertRegex(colonne["zc_ohm"], r"^\d+\.\d\d$")

    def test_gli_ingressi_della_sezione_agli_angoli(self):
        # Tolerances on the section's own inputs: each extreme is the native solver's figure
        # for the corner the physics names, typed as a section of its own.
        casi = [
            # Zdiff falls with more copper and rises with a wider gap; Zcomm falls with both.
            (["--t", "0.035", "--coppia", "0.2", "--tol-t", "0.01", "--tol-coppia", "10%",
              "0.3", "0.2", "4.3"],
             ({"--t": "0.045", "--coppia": "0.18"}, {"--t": "0.025", "--coppia": "0.22"}),
             ("0.3", "0.2", "4.3"), ["zdiff_min_ohm", "zdiff_max_ohm"], "zdiff_ohm"),
            (["--t", "0.035", "--coppia", "0.2", "--tol-t", "0.01", "--tol-coppia", "10%",
              "0.3", "0.2", "4.3"],
             ({"--t": "0.045", "--coppia": "0.22"}, {"--t": "0.025", "--coppia": "0.18"}),
             ("0.3", "0.2", "4.3"), ["zcomm_min_ohm", "zcomm_max_ohm"], "zcomm_ohm"),
            # Zc and kv fall with more mask and a higher mask er.
            (["--t", "0.035", "--maschera-h", "0.02", "--maschera-er", "3.5", "--tol-maschera-h",
              "0.005", "--tol-maschera-er", "0.5", "3", "1.6", "4.5"],
             ({"--t": "0.035", "--maschera-h": "0.025", "--maschera-er": "4"},
              {"--t": "0.035", "--maschera-h": "0.015", "--maschera-er": "3"}),
             ("3", "1.6", "4.5"), ["zc_campo_min_ohm", "zc_campo_max_ohm"], "zc_campo_ohm"),
            (["--t", "0.035", "--maschera-h", "0.02", "--maschera-er", "3.5", "--tol-maschera-h",
              "0.005", "--tol-maschera-er", "0.5", "3", "1.6", "4.5"],
             ({"--t": "0.035", "--maschera-h": "0.025", "--maschera-er": "4"},
              {"--t": "0.035", "--maschera-h": "0.015", "--maschera-er": "3"}),
             ("3", "1.6", "4.5"), ["kv_campo_min", "kv_campo_max"], "kv_campo"),
            # A higher etch factor leaves more copper at the top: Zc falls.
            (["--t", "0.035", "--incisione", "2", "--tol-incisione", "0.5", "0.3", "0.2", "4.3"],
             ({"--t": "0.035", "--incisione": "2.5"}, {"--t": "0.035", "--incisione": "1.5"}),
             ("0.3", "0.2", "4.3"), ["zc_campo_min_ohm", "zc_campo_max_ohm"], "zc_campo_ohm"),
        ]
        for argomenti, angoli, (w, h, er), colonne, figura in casi:
            with self.subTest(argomenti=argomenti, colonne=colonne):
                esito = Esegui("--csv", "--campo", *argomenti)
                self.assertEqual(esito.returncode, 0, esito.stderr)
                riga = dict(zip(*Righe(esito.stdout)))
                attesi = Nativo([("microstriscia", w, h, er, a) for a in angoli])
                self.assertEqual([riga[c] for c in colonne], [a[figura] for a in attesi])
                self.assertEqual((riga["messaggio"], riga["codice"]), ("", ""))

    def test_una_scatola_piu_larga_va_piu_lontano(self):
        # Around the nominal line, and a wider box on the same input reaches further each way.
        casi = [
            (["--t", "0.035"], "--tol-t", ("0.005", "0.015"), "zc_campo"),
            (["--t", "0.035", "--coppia", "0.2"], "--tol-coppia", ("0.02", "0.06"), "zdiff"),
            (["--t", "0.035", "--coppia", "0.2"], "--tol-t", ("5%", "30%"), "zcomm"),
            (["--maschera-h", "0.02", "--maschera-er", "3.5"], "--tol-maschera-h",
             ("0.005", "0.015"), "zc_campo"),
            (["--maschera-h", "0.02", "--maschera-er", "3.5"], "--tol-maschera-er",
             ("0.2", "0.8"), "zc_campo"),
            (["--t", "0.035", "--incisione", "2"], "--tol-incisione", ("0.3", "1"), "zc_campo"),
        ]
        for sezione, opzione, (stretta, larga), nome in casi:
            with self.subTest(sezione=sezione, opzione=opzione):
                righe = {}
                for tolleranza in (stretta, larga):
                    esito = Esegui("--csv", "--campo", *sezione, opzione, tolleranza, "0.3", "0.2",
                                   "4.3")
                    self.assertEqual(esito.returncode, 0, esito.stderr)
                    riga = dict(zip(*Righe(esito.stdout)))
                    righe[tolleranza] = [float(riga[f"{nome}_min_ohm"]), float(riga[f"{nome}_ohm"]),
                                         float(riga[f"{nome}_max_ohm"])]
                minimo, mezzo, massimo = righe[stretta]
                self.assertLess(minimo, mezzo)
                self.assertGreater(massimo, mezzo)
                self.assertEqual(righe[larga][1], mezzo)
                self.assertLess(righe[larga][0], minimo)
                self.assertGreater(righe[larga][2], massimo)

    def test_una_tolleranza_che_la_sezione_non_prende(self):
        # A message and status 1, never a figure: an input the section lacks, an etch factor
        # taken to 0, a low end the solver refuses (the corner named).
        casi = [
            (["--tol-coppia", "0.02"], "campo_tol_senza_ingresso",
             "La sezione non ha la distanza s tra le piste"),
            (["--tol-maschera-h", "0.005"], "campo_tol_senza_ingresso",
             "La sezione non ha lo spessore del solder mask"),
            (["--geometria", "stripline", "--tol-maschera-er", "0.3"], "campo_tol_senza_ingresso",
             "La sezione non ha la costante dielettrica del solder mask"),
            (["--t", "0.035", "--tol-incisione", "1"], "campo_tol_senza_ingresso",
             "La sezione non ha il fattore di incisione"),
            (["--t", "0.035", "--incisione", "2", "--tol-incisione", "2"],
             "campo_tol_incisione_zero", "il fattore di incisione arriva a zero"),
            (["--tol-t", "0.01"], "campo_dimensione_non_positiva",
             "(w = 3 mm, h = 1.6 mm, εr = 4.5, t = -0.01 mm): "),
            (["--coppia", "0.2", "--tol-coppia", "100%"], "campo_distanza_fuori",
             "(w = 3 mm, h = 1.6 mm, εr = 4.5, s = 0 mm): "),
        ]
        for argomenti, codice, frase in casi:
            with self.subTest(argomenti=argomenti):
                esito = Esegui("--campo", *argomenti, "3", "1.6", "4.5")
                self.assertEqual(esito.returncode, 1)
                self.assertEqual(esito.stdout, b"")
                errore = esito.stderr.decode()
                self.assertTrue(errore.startswith(f"morvessa-linea: {codice}: "), errore)
                self.assertIn(frase, errore)
                # In rows, the row says so and the others go on.
                esito = Esegui("--csv", "--campo", *argomenti, ingresso=b"w,h,er\n3,1.6,4.5\n")
                self.assertEqual(esito.returncode, 1)
                riga = dict(zip(*Righe(esito.stdout)))
                self.assertEqual(riga["codice"], codice)
                self.assertEqual({riga[c] for c in self.UNA + self.COPPIA + ["zc_campo_ohm"]},
                                 {""})
        # A row's own gap makes the same box good.
        esito = Esegui("--csv", "--campo", "--tol-coppia", "0.02",
                       ingresso=b"w,h,er,coppia\n0.3,0.2,4.3,\n0.3,0.2,4.3,0.2\n")
        senza, con = (dict(zip(Righe(esito.stdout)[0], r)) for r in Righe(esito.stdout)[1:])
        self.assertEqual(senza["codice"], "campo_tol_senza_ingresso")
        self.assertEqual(con["codice"], "")
        self.assertRegex(con["zdiff_min_ohm"], r"^\d+\.\d\d$")
        # Without --campo they are wrong usage, as the section's options are.
        esito = Esegui("--tol-t", "0.01", "3", "1.6", "4.5")
        self.assertEqual(esito.returncode, 2)
        self.assertIn("--tol-t vale soltanto con --campo", esito.stderr.decode())

    def test_le_colonne_sono_del_chiamante_senza_campo_o_senza_tolleranze(self):
        ingresso = b"w,h,er,zc_campo_min_ohm\n3,1.6,4.5,x\n"
        for argomenti, atteso in ((["--tol-w", "0.05"], "x"), (["--campo"], "x"),
                                  (["--campo", "--tol-w", "0.05"], None)):
            with self.subTest(argomenti=argomenti):
                esito = Esegui("--csv", *argomenti, ingresso=ingresso)
                righe = Righe(esito.stdout)
                self.assertEqual(righe[0].count("zc_campo_min_ohm"), 1)
                valore = righe[1][3]
                if atteso:
                    self.assertEqual(valore, atteso)
                else:
                    self.assertRegex(valore, r"^\d+\.\d\d$")

    def test_l_aiuto_e_il_manuale_nominano_le_colonne(self):
        testo = Esegui("--help").stdout.decode()
        with open(Opzioni.MANUALE, encoding="utf-8") as file:
            manuale = file.read().replace("\\-", "-")
        colonne = Righe(Esegui("--csv", "--campo", "--tol-w", "1%", "3", "1.6", "4.5").stdout)[0]
        for colonna in colonne:
            with self.subTest(colonna=colonna):
                self.assertRegex(testo, rf"(?<![a-z_]){colonna}(?![a-z_])")
                self.assertRegex(manuale, rf"(?<![a-z_]){colonna}(?![a-z_])")


class SenzaCampo(unittest.TestCase):
    def test_le_colonne_della_sezione_sono_del_chiamante(self):
        # Without --campo, columns named like the cross-section's are the caller's own.
        ingresso = b"w,h,er,t,coppia,zc_campo_ohm\n3,1.6,4.5,4,0,x\n"
        esito = Esegui("--csv", ingresso=ingresso)
        self.assertEqual(esito.returncode, 0, esito.stderr)
        righe = Righe(esito.stdout)
        self.assertEqual(righe[0], ["w", "h", "er", "t", "coppia", "zc_campo_ohm"] +
                         INTESTAZIONE.split(",")[3:])
        self.assertEqual(righe[1][:6], ["3", "1.6", "4.5", "4", "0", "x"])

    def test_usi_errati_delle_opzioni_della_sezione(self):
        for argomenti in (["--t", "0.035"], ["--coppia=0.2"], ["--zc", "--t", "0.035"],
                          ["--campo", "--geometria", "coassiale"], ["--campo", "--t", "abc"],
                          ["--campo", "--t", "0,035"],
                          ["--campo", "--trova", "s", "--w", "0.2"],
                          ["--zc", "--trova", "s", "--w", "0.2"],
                          ["--zc", "--campo", "--trova", "x"],
                          ["--zc", "--campo", "--trova", "s"],
                          ["--zc", "--campo", "--trova", "s", "--w", "0.2", "--coppia", "0.1"],
                          ["--zc", "--campo", "--w", "0.2"],
                          ["--zc", "--campo", "--trova", "s", "--w", "0,2"],
                          ["--campo", "--incisione"]):
            with self.subTest(argomenti=argomenti):
                esito = Esegui(*argomenti, *([] if argomenti[-1] == "--incisione"
                                             else ["3", "1.6", "4.5"]))
                self.assertEqual(esito.returncode, 2)
                self.assertEqual(esito.stdout, b"")
                self.assertIn(b"uso errato", esito.stderr)


class DalloStandardInput(unittest.TestCase):
    def test_una_riga_per_riga_e_nessuna_persa(self):
        ingresso = (b"w,h,er\n"
                    b"5,1.4,2.74\r\n"        # CRLF
                    b"\n"                    # empty
                    b"5,1.4\n"               # a column short
                    b"5,1.4,2.74,9\n"        # one too many
                    b"\"5\",\"1,4\",2.74\n"  # quoted, with the comma the core refuses
                    b"\"14\",1.4,\"2.74\"\n"  # quoted and valid: echoed as it came
                    b"\xff5,1.4,2.74\n"      # not UTF-8
                    b"5\x00,1.4,2.74\n"      # a NUL
                    b"5\r"                   # a CR alone ends a line
                    b"5,1.4,2.74\n"
                    b"\"5,1.4,2.74")          # a quote never closed, at the end
        esito = Esegui("--csv", "-", ingresso=ingresso)
        self.assertEqual(esito.returncode, 1)
        testo = esito.stdout.decode()
        righe = Righe(esito.stdout)
        self.assertEqual(len(righe), 12)
        self.assertEqual(righe[0], ["w", "h", "er"] + INTESTAZIONE.split(",")[3:])
        # The one line too long keeps its extra field at the end.
        self.assertEqual([len(r) for r in righe], [11] * 4 + [12] + [11] * 7, righe)
        self.assertEqual(righe[4][-1], "9")
        codici = [r[10] for r in righe[1:]]
        self.assertEqual(codici, ["", "riga_vuota", "numero_campi", "numero_campi",
                                  "h_carattere", "", "utf8_non_valido", "carattere_nullo",
                                  "numero_campi", "", "virgolette_aperte"])
        self.assertEqual(righe[1][3:], PREDEFINITI)
        self.assertEqual(righe[3][-2], "La riga ha 2 campi invece di 3")
        self.assertEqual(righe[9][-2], "La riga ha 1 campo invece di 3")
        self.assertEqual(righe[4][-3], "La riga ha 4 campi invece di 3")
        self.assertEqual(righe[5][-2], H_CARATTERE)
        self.assertIn('\n"14",1.4,"2.74",17.78,0.635,', testo)
        self.assertEqual(righe[7][0], "\ufffd5")
        self.assertEqual(righe[8][0], "5\ufffd")
        self.assertNotIn("\x00", testo)
        self.assertEqual(righe[10][3:], PREDEFINITI)
        # The unclosed quote keeps its bytes, the quote too.
        self.assertEqual(righe[11][0], '"5,1.4,2.74')
        # A row with a message has no figures.
        for riga in righe[1:]:
            self.assertEqual(riga[10] != "", all(c == "" for c in riga[3:9]), riga)

    def test_excel_in_italiano(self):
        ingresso = "\ufeffw;h;εr;nota\n5;1,4;2,74;a;b\n5;\"1,4\";2,74;\"x;y\"\n".encode()
        esito = Esegui("--csv", ingresso=ingresso)
        self.assertEqual(esito.returncode, 1)
        righe = Righe(esito.stdout, ";")
        self.assertEqual(righe[0][:4], ["w", "h", "εr", "nota"])
        self.assertEqual(righe[1][-3:], ["La riga ha 5 campi invece di 4", "numero_campi", "b"])
        self.assertEqual(righe[2], ["5", "1,4", "2,74", "x;y", "40,44", "0,658", "2,3075",
                                    "5,067", "0,20490", "0,12530", "", ""])
        # Back into the program, and once more: the same file.
        b = Esegui("--csv", ingresso=esito.stdout).stdout
        self.assertEqual(Esegui("--csv", ingresso=b).stdout, b)
        inverso = Righe(Esegui("--csv", "--zc", ingresso=b"zc;h;er\n50;1,6;4,5\n").stdout, ";")
        self.assertEqual(inverso[1][3:5], ["3,025", "50,00"])

    def test_json_lines_in_ingresso(self):
        ingresso = (b'{"id": 7, "w": 5, "h": "1.4", "er": 2.74, "x": [1, {"a": null}]}\n'
                    b'{"er": 2.74, "h": 1.4e0, "w_mm": "14"}\n'
                    b'{"w": true, "h": 1, "er": 1}\n'
                    b'{"w": 5}\n'
                    b'{"w": 5,\n')
        esito = Esegui("--json", ingresso=ingresso)
        self.assertEqual(esito.returncode, 1)
        oggetti = [json.loads(r) for r in esito.stdout.decode().splitlines()]
        self.assertEqual(len(oggetti), 5)
        self.assertEqual(list(oggetti[0])[:5], ["id", "w", "h", "er", "x"])
        self.assertEqual(oggetti[0]["x"], [1, {"a": None}])
        self.assertEqual(oggetti[0]["zc_ohm"], 40.44)
        self.assertEqual(oggetti[1]["zc_ohm"], 17.78)
        self.assertEqual([o["codice"] for o in oggetti],
                         [None, None, "valore_non_valido", "chiave_mancante", "json_non_valido"])
        # Each key keeps one type: figures are numbers, or null where a message stands.
        for chiave in ("zc_ohm", "kv", "eps_eff", "capacita_pf_mm"):
            self.assertEqual({type(o[chiave]) for o in oggetti}, {float, type(None)})
        # CSV out, with the first object's keys as the header.
        righe = Righe(Esegui("--csv", ingresso=ingresso).stdout)
        self.assertEqual(righe[0][:5], ["id", "w", "h", "er", "x"])
        self.assertEqual(righe[1][:5], ["7", "5", "1.4", "2.74", '[1,{"a":null}]'])
        self.assertEqual(righe[2][1:4], ["14", "1.4e0", "2.74"])

    def test_inverso_a_righe_in_json(self):
        ingresso = "\ufeffZc,h,εr\n50,1.6,4.5\n75,1.6,4.5\n".encode()
        esito = Esegui("--json", "--zc", ingresso=ingresso)
        self.assertEqual(esito.returncode, 0)
        oggetti = [json.loads(r) for r in esito.stdout.decode().splitlines()]
        self.assertEqual([o["w_mm"] for o in oggetti], [3.025, 1.377])

    def test_risponde_riga_per_riga(self):
        # The header comes as soon as the header is read, each row as soon as its line is:
        # a coprocess waits for each answer before it sends the next line.
        processo = subprocess.Popen([*COMANDO, "--csv", "-"], stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, env=Ambiente())
        try:
            processo.stdin.write(b"er,h,w\n")
            processo.stdin.flush()
            self.assertEqual(processo.stdout.readline().decode().split(",")[:4],
                             ["er", "h", "w", "zc_ohm"])
            for w, zc in (("5", "40.44"), ("14", "17.78")):
                processo.stdin.write(f"2.74,1.4,{w}\n".encode())
                processo.stdin.flush()
                self.assertEqual(processo.stdout.readline().decode().split(",")[3], zc)
        finally:
            processo.stdin.close()
            processo.wait(timeout=60)
            processo.stdout.close()
        self.assertEqual(processo.returncode, 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
