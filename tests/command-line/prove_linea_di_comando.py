"""morvessa-linea as a script sees it: arguments, standard input and output, exit status."""

import csv
import io
import json
import os
import subprocess
import sys
import unittest

PROGRAMMA = None

INTESTAZIONE = ("w_mm,h_mm,er,zc_ohm,kv,eps_eff,ritardo_ps_mm,induttanza_nh_mm,"
                "capacita_pf_mm,messaggio")
INTESTAZIONE_INVERSA = ("zc_obiettivo_ohm,h_mm,er,w_mm,zc_ohm,kv,eps_eff,ritardo_ps_mm,"
                        "induttanza_nh_mm,capacita_pf_mm,messaggio")
H_CARATTERE = ("Errore di inserimento dati per lo spessore della vetronite h. Puoi scrivere "
               "soltanto numeri razionali con il punto come separatore decimale, anche in forma "
               "esponenziale. Ad es: 1.23 , 1E-5 , 5E3")


def Esegui(*argomenti, ingresso=b"", ambiente=None):
    env = dict(os.environ, LC_ALL="C.UTF-8")
    env.update(ambiente or {})
    return subprocess.run([PROGRAMMA, *argomenti], input=ingresso, capture_output=True,
                          env=env, timeout=60)


def Righe(uscita):
    return list(csv.reader(io.StringIO(uscita.decode("utf-8"), newline="")))


class UnCalcolo(unittest.TestCase):
    def test_diretto_per_una_persona(self):
        esito = Esegui("5", "1.4", "2.74")
        self.assertEqual(esito.returncode, 0)
        self.assertEqual(esito.stderr, b"")
        self.assertEqual(esito.stdout.decode(), "Zc = 40.44 Ω\nkv = 0.658\nεeff = 2.3075\n"
                         "ritardo = 5.067 ps/mm\nL = 0.20490 nH/mm\nC = 0.12530 pF/mm\n")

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
        self.assertEqual(Esegui("--", "--5", "1.4", "2.74").returncode, 1)  # --5 reads as 0

    def test_messaggio_sullo_standard_error(self):
        esito = Esegui("5", "1,4", "2.74")
        self.assertEqual(esito.returncode, 1)
        self.assertEqual(esito.stdout, b"")
        self.assertEqual(esito.stderr.decode(), H_CARATTERE + "\n")
        inverso = Esegui("--zc", "500", "1.6", "4.5")
        self.assertEqual(inverso.returncode, 1)
        self.assertEqual(inverso.stderr.decode(),
                         "Con questi valori di h e εr, Zc può andare soltanto da 14.04 a "
                         "151.83 Ω\n")

    def test_csv_e_json_di_un_calcolo(self):
        esito = Esegui("--csv", "--zc", "50", "1.6", "4.5")
        self.assertEqual(esito.returncode, 0)
        self.assertEqual(Righe(esito.stdout), [INTESTAZIONE_INVERSA.split(","), [
            "50", "1.6", "4.5", "3.025", "50.00", "0.545", "3.3647", "6.119", "0.30594",
            "0.12237", ""]])
        oggetto = json.loads(Esegui("--json", "5", "1.4", "2.74").stdout)
        self.assertEqual(oggetto["zc_ohm"], 40.44)
        self.assertEqual(oggetto["w_mm"], "5")
        self.assertIsNone(oggetto["messaggio"])
        fermata = Esegui("--json", "5", "0", "2.74")
        self.assertEqual(fermata.returncode, 1)
        oggetto = json.loads(fermata.stdout)
        self.assertIsNone(oggetto["zc_ohm"])
        self.assertEqual(oggetto["messaggio"], "Lo spessore della vetronite h non può essere zero!")

    def test_il_punto_anche_in_italiano(self):
        locali = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout
        self.assertRegex(locali, r"(?im)^it_IT\.utf-?8$")
        for locale in ("it_IT.UTF-8",):
            esito = Esegui("5", "1.4", "2.74", ambiente={"LC_ALL": locale})
            self.assertIn("Zc = 40.44 Ω", esito.stdout.decode())
            self.assertNotIn(",", esito.stdout.decode())
            riga = Righe(Esegui("--csv", "5", "1.4", "2.74",
                                ambiente={"LC_ALL": locale}).stdout)[1]
            self.assertEqual(riga[3:6], ["40.44", "0.658", "2.3075"])


class Uso(unittest.TestCase):
    def test_uso_errato_esce_con_2_e_un_suggerimento(self):
        for argomenti in ([], ["5", "1.4"], ["5", "1.4", "2.74", "9"], ["--csv", "--json"],
                          ["--sconosciuta", "5", "1.4", "2.74"], ["-", "5", "1.4", "2.74"],
                          ["-"]):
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
        for parola in ("--zc", "--csv", "--json", "punto", "Stato d'uscita", "capacita_pf_mm"):
            self.assertIn(parola, testo)
        versione = Esegui("--version")
        self.assertEqual(versione.returncode, 0)
        self.assertRegex(versione.stdout.decode(), r"^morvessa-linea \d+\.\d+\.\d+\n$")


class DalloStandardInput(unittest.TestCase):
    def test_una_riga_per_riga_e_nessuna_persa(self):
        ingresso = (b"w,h,er\n"
                    b"5,1.4,2.74\r\n"        # CRLF
                    b"\n"                    # empty
                    b"5,1.4\n"               # a column short
                    b"5,1.4,2.74,9\n"        # one too many
                    b"\"5\",\"1,4\",2.74\n"  # quoted, with the comma the core refuses
                    b"\"14\",1.4,\"2.74\"\n"  # quoted and valid
                    b"\xff5,1.4,2.74\n"      # not UTF-8
                    b"\"5,1.4,2.74\n"        # unclosed quote
                    b"5,1.4,2.74")           # no final line feed
        esito = Esegui("--csv", "-", ingresso=ingresso)
        self.assertEqual(esito.returncode, 1)
        righe = Righe(esito.stdout)
        self.assertEqual(len(righe), ingresso.count(b"\n") + 1)
        self.assertEqual(",".join(righe[0]), INTESTAZIONE)
        self.assertTrue(all(len(r) == 10 for r in righe))
        messaggi = [r[-1] for r in righe[1:]]
        self.assertEqual(righe[1][3:5], ["40.44", "0.658"])
        self.assertEqual(messaggi[0], "")
        self.assertIn("vuota", messaggi[1])
        self.assertIn("2 campi", messaggi[2])
        self.assertIn("4 campi", messaggi[3])
        self.assertEqual(messaggi[4], H_CARATTERE)
        self.assertEqual(righe[6][3:5], ["17.78", "0.635"])
        self.assertIn("UTF-8", messaggi[6])
        self.assertEqual(righe[7][0], "\ufffd5")
        self.assertIn("Virgolette", messaggi[7])
        self.assertEqual(messaggi[8], "")
        # A row with a message has no figures.
        for riga in righe[1:]:
            self.assertEqual(riga[-1] != "", all(c == "" for c in riga[3:9]), riga)

    def test_senza_intestazione_e_tutte_buone(self):
        ingresso = b"5,1.4,2.74\n0.14,1.4,2.74\n"
        esito = Esegui("--csv", ingresso=ingresso)
        self.assertEqual(esito.returncode, 0)
        righe = Righe(esito.stdout)
        self.assertEqual([r[3] for r in righe], ["40.44", "185.86"])

    def test_inverso_a_righe_in_json(self):
        ingresso = "\ufeffZc,h,εr\n50,1.6,4.5\n75,1.6,4.5\n".encode()
        esito = Esegui("--json", "--zc", ingresso=ingresso)
        self.assertEqual(esito.returncode, 0)
        oggetti = [json.loads(r) for r in esito.stdout.decode().splitlines()]
        self.assertEqual([o["w_mm"] for o in oggetti], [3.025, 1.377])

    def test_risponde_riga_per_riga(self):
        # Each row is answered before the next one is sent, as a coprocess expects.
        processo = subprocess.Popen([PROGRAMMA, "--csv", "-"], stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE,
                                    env=dict(os.environ, LC_ALL="C.UTF-8"))
        try:
            for w, zc in (("5", "40.44"), ("14", "17.78")):
                processo.stdin.write(f"{w},1.4,2.74\n".encode())
                processo.stdin.flush()
                self.assertEqual(processo.stdout.readline().decode().split(",")[3], zc)
        finally:
            processo.stdin.close()
            processo.wait(timeout=10)
        self.assertEqual(processo.returncode, 0)


if __name__ == "__main__":
    PROGRAMMA = sys.argv.pop(1)
    unittest.main(verbosity=2)
