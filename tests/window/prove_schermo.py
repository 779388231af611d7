#!/usr/bin/python3
"""What the window tests share leaves nothing behind when a fixture fails half-way: test
cases whose fixture fails on purpose, after it started an Xvfb and the program, are run, and
then no process they started may still run and their folder must be gone.

    python3 prove_schermo.py PROGRAM
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from schermo import ConIlProgramma, ConXvfb, Termina  # noqa: E402

PROGRAMMA = None


def Vivo(processo):
    try:
        os.kill(processo.pid, 0)
    except ProcessLookupError:
        return False
    return processo.returncode is None


class FixtureCheFallisce(unittest.TestCase):
    def prova(self, classe, avviati, motivo):
        """Runs the test case: it must fail once, for that reason, and leave nothing."""
        esito = unittest.TestResult()
        unittest.defaultTestLoader.loadTestsFromTestCase(classe).run(esito)
        falliti = esito.errors + esito.failures
        self.assertEqual(len(falliti), 1, falliti)
        self.assertIn(motivo, falliti[0][1])
        self.assertTrue(avviati, "the fixture started nothing")
        for processo in avviati:
            self.assertFalse(Vivo(processo), f"{processo.args[0]} still runs")
        self.assertFalse(os.path.exists(classe.cartella.name), "the runtime folder is left")

    def test_setupclass_che_fallisce_dopo_il_programma(self):
        avviati = []

        class Caso(ConXvfb):
            @classmethod
            def setUpClass(cls):
                super().setUpClass()
                avviati.append(cls.server)
                processo, _ = cls.avvia(PROGRAMMA)
                cls.addClassCleanup(Termina, processo)
                avviati.append(processo)
                raise RuntimeError("failed on purpose")

            def test_mai(self):
                self.fail("runs only when setUpClass passed")

        self.prova(Caso, avviati, "failed on purpose")

    def test_setup_il_cui_programma_finisce_senza_finestra(self):
        avviati = []

        class Caso(ConIlProgramma):
            PROGRAMMA = "/bin/false"

            @classmethod
            def setUpClass(cls):
                super().setUpClass()
                avviati.append(cls.server)

            def test_mai(self):
                self.fail("runs only when setUp passed")

        self.prova(Caso, avviati, "the program ended with 1 before its window showed")

if __name__ == "__main__":
    PROGRAMMA = sys.argv.pop(1)
    unittest.main(verbosity=2)
