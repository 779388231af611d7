"""What the window tests that start the real program share: an Xvfb of their own, a wait for
a state with a deadline, and test cases that start the program there."""

import os
import subprocess
import tempfile
import time
import unittest


def AvviaXvfb(dimensioni="1024x768x24"):
    """An Xvfb on a display it picks itself; returns the process and the display's name."""
    lettura, scrittura = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(scrittura), "-screen", "0",
                               dimensioni, "-nolisten", "tcp"], pass_fds=(scrittura,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(scrittura)
    with os.fdopen(lettura) as numero:
        schermo = numero.readline().strip()
    if not schermo:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, f":{schermo}"


def Attendi(condizione, secondi=10, messaggio="the state never came", passo=None,
            fallisce=True):
    """Polls until condizione() is true and returns it. After `secondi` it fails, or, told
    not to, returns what condizione() gives then. `passo` runs before each look (a main
    loop's pending events, say)."""
    fine = time.monotonic() + secondi
    while True:
        if passo is not None:
            passo()
        valore = condizione()
        if valore or (time.monotonic() > fine and not fallisce):
            return valore
        if time.monotonic() > fine:
            raise AssertionError(messaggio)
        time.sleep(0.02)


def EventiGLib():
    """Takes in what has come for GLib's main loop: AT-SPI's answers and events."""
    from gi.repository import GLib

    contesto = GLib.MainContext.default()
    while contesto.pending():
        contesto.iteration(False)


class ConXvfb(unittest.TestCase):
    """Tests on an Xvfb that the test case starts, with a runtime folder of its own (private,
    as a session's is) and the environment a desktop gives a program; AMBIENTE adds to it."""

    AMBIENTE = {}
    SCHERMO = "1024x768x24"

    @classmethod
    def setUpClass(cls):
        cls.server, cls.schermo = AvviaXvfb(cls.SCHERMO)
        cls.cartella = tempfile.TemporaryDirectory()
        os.chmod(cls.cartella.name, 0o700)
        cls.ambiente = {**os.environ, "DISPLAY": cls.schermo, "LC_ALL": "C.UTF-8",
                        "XDG_RUNTIME_DIR": cls.cartella.name, **cls.AMBIENTE}
        for variabile in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_ACCESSIBILITY"):
            cls.ambiente.pop(variabile, None)

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.server.wait()
        cls.cartella.cleanup()

    @classmethod
    def xdotool(cls, *argomenti, timeout=60):
        return subprocess.run(["xdotool", *argomenti], env=cls.ambiente, capture_output=True,
                              text=True, check=True, timeout=timeout).stdout

    @classmethod
    def avvia(cls, programma):
        """Starts the program and gives back it and its window, once the window shows."""
        processo = subprocess.Popen([programma], env=cls.ambiente, stderr=subprocess.DEVNULL)
        finestra = cls.xdotool("search", "--sync", "--onlyvisible", "--name", "^Morvessa$",
                               timeout=30).split()[0]
        return processo, finestra


class ConIlProgramma(ConXvfb):
    """Each test starts the real program, its window focused."""

    PROGRAMMA = None

    def setUp(self):
        self.programma, self.finestra = self.avvia(self.PROGRAMMA)
        self.addCleanup(self.programma.wait)
        self.addCleanup(self.programma.kill)
        self.xdotool("windowfocus", "--sync", self.finestra)
