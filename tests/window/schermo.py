"""What the window tests that start the real program share: an Xvfb of their own, a wait for
a state with a deadline, and test cases that start the program there."""

import os
import subprocess
import tempfile
import time
import unittest

# The outer bound of every wait: a loaded 2-core machine can take a minute or more for what
# takes a second on an idle one. A wait ends the moment its state is there.
LIMITE = 180


def AvviaXvfb(dimensioni="1024x768x24"):
    """An Xvfb on a display it picks itself; returns the process and the display's name.
    With -noreset: an X server otherwise resets whenever its last client leaves, and a
    client that connects during the reset (longer on a busy machine) is refused: xdotool
    then ends with "Can't open display", and the program aborts."""
    lettura, scrittura = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(scrittura), "-screen", "0",
                               dimensioni, "-nolisten", "tcp", "-noreset"],
                              pass_fds=(scrittura,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(scrittura)
    with os.fdopen(lettura) as numero:
        schermo = numero.readline().strip()
    if not schermo:
        server.kill()
        server.wait()
        raise RuntimeError("Xvfb did not start")
    return server, f":{schermo}"


def Attendi(condizione, secondi=LIMITE, messaggio="the state never came", passo=None,
            fallisce=True):
    """Polls until condizione() is true and returns it. After `secondi` it fails, or, told
    not to, returns what condizione() gives then. `passo` runs before each look (a main
    loop's pending events, say). `messaggio` may be a function, called at the failure, to
    tell the state as it is then."""
    fine = time.monotonic() + secondi
    while True:
        if passo is not None:
            passo()
        valore = condizione()
        if valore or (time.monotonic() > fine and not fallisce):
            return valore
        if time.monotonic() > fine:
            raise AssertionError(messaggio() if callable(messaggio) else messaggio)
        time.sleep(0.02)


def EventiGLib():
    """Takes in what has come for GLib's main loop: AT-SPI's answers and events."""
    from gi.repository import GLib

    contesto = GLib.MainContext.default()
    while contesto.pending():
        contesto.iteration(False)


def Termina(processo):
    """Ends a process this test started, if it still runs, and reaps it."""
    if processo.poll() is None:
        processo.kill()
    processo.wait()


# What xdotool says when a window it looks at vanishes under it: Xlib's default handler then
# ends it with status 1.
PASSEGGERI = ("BadWindow",)


class ConXvfb(unittest.TestCase):
    """Tests on an Xvfb that the test case starts, with a runtime folder of its own (private,
    as a session's is) and the environment a desktop gives a program; AMBIENTE adds to it.
    What the class starts is ended by class cleanups, which run even when setUpClass fails
    half-way (tearDownClass then does not)."""

    AMBIENTE = {}
    SCHERMO = "1024x768x24"

    @classmethod
    def setUpClass(cls):
        cls.server, cls.schermo = AvviaXvfb(cls.SCHERMO)
        cls.addClassCleanup(Termina, cls.server)
        cls.cartella = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.cartella.cleanup)
        os.chmod(cls.cartella.name, 0o700)
        cls.ambiente = {**os.environ, "DISPLAY": cls.schermo, "LC_ALL": "C.UTF-8",
                        "XDG_RUNTIME_DIR": cls.cartella.name, **cls.AMBIENTE}
        for variabile in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_ACCESSIBILITY"):
            cls.ambiente.pop(variabile, None)

    @classmethod
    def tearDownClass(cls):
        # The class cleanups end the server and remove the folder.
        pass

    @classmethod
    def xdotool(cls, *argomenti, timeout=LIMITE, esiti=(0,)):
        """Runs xdotool and gives back what it wrote. A window that vanished while it looked
        is tried again; any other failure fails."""
        fine = time.monotonic() + timeout
        while True:
            esito = subprocess.run(["xdotool", *argomenti], env=cls.ambiente,
                                   capture_output=True, text=True, timeout=timeout)
            if esito.returncode in esiti:
                return esito.stdout
            if not any(p in esito.stderr for p in PASSEGGERI) or time.monotonic() > fine:
                raise AssertionError(f"xdotool {' '.join(argomenti)} ended with "
                                     f"{esito.returncode}: {esito.stderr.strip()}")
            time.sleep(0.1)

    @classmethod
    def finestre(cls, processo=None):
        """The program's visible windows now, of this process if told."""
        chi = ("--pid", str(processo.pid)) if processo is not None else ()
        return cls.xdotool("search", "--onlyvisible", *chi, "--name", "^Morvessa$",
                           esiti=(0, 1)).split()

    @classmethod
    def avvia(cls, programma):
        """Starts the program and gives back it and its window, once the window shows. The
        window is this process's own, not one that an earlier program leaves behind."""
        with tempfile.TemporaryFile() as errori:
            processo = subprocess.Popen([programma], env=cls.ambiente, stderr=errori)
            try:
                finestre = Attendi(lambda: processo.poll() is not None or cls.finestre(processo),
                                   messaggio="the program's window never showed")
                if finestre is True:
                    errori.seek(0)
                    detto = errori.read()[-2000:].decode(errors="replace").strip()
                    raise AssertionError(f"the program ended with {processo.returncode} "
                                         f"before its window showed: {detto}")
            except BaseException:
                Termina(processo)
                raise
        return processo, finestre[0]

    @classmethod
    def chiudi(cls, processo):
        """Ends the program and waits until the server has destroyed its windows, so that
        the next one's keys and window meet no trace of it."""
        Termina(processo)
        Attendi(lambda: not cls.finestre(processo),
                messaggio="the ended program's window stayed")


class ConIlProgramma(ConXvfb):
    """Each test starts the real program, its window focused."""

    PROGRAMMA = None

    def setUp(self):
        self.programma, self.finestra = self.avvia(self.PROGRAMMA)
        self.addCleanup(self.chiudi, self.programma)
        self.xdotool("windowfocus", "--sync", self.finestra)
        Attendi(lambda: self.xdotool("getwindowfocus").strip() == self.finestra,
                messaggio="the program's window never took the focus")
