#!/usr/bin/python3
"""Orca itself hears the window: a real X server, the accessibility bus in the session bus
that dbus-run-session gives this script, Orca with its speech written to its debug file, and
real keys. Tab to Calcola and Space: Orca says the result once.

    dbus-run-session -- python3 prove_orca.py PROGRAM
"""

import os
import pathlib
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from schermo import Attendi as AttendiPer  # noqa: E402
from schermo import ConXvfb, Termina  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from controlli import Geometria  # noqa: E402

PROGRAMMA = None
# Orca's own version, as it tells it ("43.1").
VERSIONE_ORCA = tuple(int(p) for p in re.findall(
    r"\d+", subprocess.run(["orca", "--version"], capture_output=True, text=True,
                           check=True).stdout)[:2])


# How each control's name begins, as Orca says it when the focus comes (its role after it is
# in the language Orca has: "pulsante" or "button").
CONTROLLI = ("larghezza w", "spessore h", "costante dielettrica", "Calcola", "Azzera", "Esci")


# What Orca says of a paste over a selection: the selection gone, or, when it has heard the
# Ctrl+V before the field's events, the paste itself.
INCOLLATO = ("Testo non selezionato.", "Selezione eliminata.",
             "Contenuto incollato dagli appunti.")


def Attendi(condizione, messaggio="the state never came"):
    return AttendiPer(condizione, messaggio=messaggio)


def Breve(detti):
    """What Orca said, each utterance cut short enough to be read in a message."""
    return [d if len(d) < 200 else f"{d[:100]}… ({len(d)} characters)" for d in detti]


# Orca, with its debug file written line by line: it is a file Orca otherwise flushes only at
# times, so what it said would arrive late or never. At its start Orca also looks for any other
# process named orca of this user on the whole machine (pgrep), a zombie included, and ends at
# once if it finds one: another test's Orca, or the developer's own. This one has a session
# bus and a screen of its own, where no other Orca runs, so that look finds none.
ORCA = """
import builtins, os, runpy, subprocess, sys
_open = builtins.open
def aperto(file, mode="r", *a, **k):
    if mode == "w" and not a and "buffering" not in k:
        k["buffering"] = 1
    return _open(file, mode, *a, **k)
builtins.open = aperto
_Popen = subprocess.Popen
def Popen(comando, *a, **k):
    if comando == f"pgrep -u {os.getuid()} -x orca":
        comando = "true"
    return _Popen(comando, *a, **k)
subprocess.Popen = Popen
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


class Orca(ConXvfb):
    AMBIENTE = {"LC_ALL": "it_IT.UTF-8", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        radice = pathlib.Path(cls.cartella.name)
        (radice / "casa").mkdir()
        cls.debug = radice / "orca.out"
        cls.ambiente["HOME"] = str(radice / "casa")
        uscita = radice / "orca.txt"
        with open(uscita, "w") as file:
            cls.orca = subprocess.Popen(["/usr/bin/python3", "-c", ORCA,
                                         f"--debug-file={cls.debug}"], env=cls.ambiente,
                                        stdout=file, stderr=subprocess.STDOUT)
        cls.addClassCleanup(Termina, cls.orca)
        # Orca is ready once it has said that it runs: it is on the accessibility bus then.
        Attendi(lambda: cls.detto() or cls.orca.poll() is not None,
                messaggio="Orca never started speaking")
        if not cls.detto():
            raise RuntimeError(f"Orca ended with {cls.orca.returncode} before it spoke: "
                               + uscita.read_text(errors="replace")[-2000:])
        cls.programma, cls.finestra = cls.avvia(PROGRAMMA)
        cls.addClassCleanup(Termina, cls.programma)

    @classmethod
    def tearDownClass(cls):
        if os.environ.get("MORVESSA_ORCA_DETTO"):  # what Orca said, for a person to read
            pathlib.Path(os.environ["MORVESSA_ORCA_DETTO"]).write_text("\n".join(cls.detto()))
        super().tearDownClass()

    @classmethod
    def detto(cls):
        """Everything Orca has said so far, in order."""
        try:
            testo = cls.debug.read_text(errors="replace")
        except FileNotFoundError:
            return []
        return re.findall(r"SPEECH OUTPUT: '([^']*)'", testo)

    @classmethod
    def decisioni(cls):
        """The last events Orca took in and what it made of them, from its debug file: a wait
        that fails says whether the event never came or Orca chose to say nothing of it."""
        try:
            with open(cls.debug, "rb") as file:
                file.seek(max(0, file.seek(0, os.SEEK_END) - 400_000))
                testo = file.read().decode(errors="replace")
        except FileNotFoundError:
            return ""
        righe = [r[:160] for r in testo.splitlines()
                 if re.search(r"SPEECH OUTPUT|believed|lack of cause|EVENT MANAGER: object:|"
                              r"PROCESS ATSPI_KEY_PRESSED_EVENT: ", r)
                 and "Not ignoring" not in r]
        return "\nOrca's last events:\n" + "\n".join(righe[-30:])

    def test_il_risultato_si_sente_una_volta(self):
        self.xdotool("windowfocus", "--sync", self.finestra)
        # Tab to Calcola, as a person does, and wait until Orca has said where the focus is.
        prima = len(self.detto())
        self.xdotool("key", "--delay", "100", "Tab", "Tab", "Tab")
        Attendi(lambda: any(d.startswith("Calcola") for d in self.detto()[prima:]),
                messaggio=lambda: f"Orca never said Calcola: {self.detto()[prima:]}")
        # Then round to h one key at a time, each heard before the next, as a person listens.
        for sentito in (lambda d: d.startswith("Azzera"), lambda d: d.startswith("Esci"),
                        lambda d: d.startswith("larghezza w in mm testo"),
                        lambda d: d.startswith("spessore h in mm testo")):
            prima = len(self.detto())
            self.xdotool("key", "Tab")
            Attendi(lambda: any(sentito(d.strip()) for d in self.detto()[prima:]),
                    messaggio=lambda: f"Orca never said where the focus went: "
                                      f"{self.detto()[prima:]}")
        # Each field by its whole name, not by its symbol; h with its whole text, the last
        # character too (Qt 6.4's own field gives it "1." for 1.4).
        Attendi(lambda: any(d.strip().startswith("1.4") for d in self.detto()[prima:]),
                messaggio=lambda: f"Orca never read h's text: {self.detto()[prima:]}")
        letti = [d.strip() for d in self.detto()[prima:]]
        self.assertFalse(any(d.startswith("1.") and not d.startswith("1.4") for d in letti), letti)
        for sentito in (lambda d: d.startswith("costante dielettrica relativa εr testo"),
                        lambda d: d.startswith("Calcola")):
            prima = len(self.detto())
            self.xdotool("key", "Tab")
            Attendi(lambda: any(sentito(d.strip()) for d in self.detto()[prima:]),
                    messaggio=lambda: f"Orca never said where the focus went: "
                                      f"{self.detto()[prima:]}")
        for volta in (1, 2):
            prima = len(self.detto())
            self.xdotool("key", "space")
            Attendi(lambda: any("Zc 40,44 ohm, kv 0,658" in d for d in self.detto()[prima:]),
                    messaggio=lambda: f"press {volta}: Orca never said the result: "
                                      f"{self.detto()[prima:]}")
            # Then one more thing to say, so that anything said twice would be in by then.
            self.xdotool("key", "Tab")
            Attendi(lambda: any(d.startswith("Azzera") for d in self.detto()[prima:]),
                    messaggio=lambda: f"Orca never said Azzera: {self.detto()[prima:]}")
            detti = [d for d in self.detto()[prima:] if "40,44" in d]
            self.assertEqual(len(detti), 1, detti)
            self.xdotool("key", "shift+Tab")
            Attendi(lambda: self.detto()[-1].startswith("Calcola"))

    def appunti(self, testo, selezione="clipboard"):
        """Another program owns the clipboard (or the X selection) with this text; it is ended
        with the test."""
        possessore = subprocess.Popen(["xclip", "-quiet", "-selection", selezione, "-i"],
                                      env=self.ambiente, stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(possessore.wait)
        self.addCleanup(possessore.kill)
        possessore.stdin.write(testo.encode())
        possessore.stdin.close()
        Attendi(lambda: subprocess.run(["xclip", "-o", "-selection", selezione],
                                       env=self.ambiente, capture_output=True,
                                       timeout=60).stdout[:20]
                == testo.encode()[:20], "the clipboard never held the text")

    def sentito(self, tasto, condizione, cosa):
        """Presses a key and waits until Orca says what the condition looks for; gives back
        what it said from the key on, and how long it took."""
        prima = len(self.detto())
        inizio = time.monotonic()
        self.xdotool("key", tasto)
        Attendi(lambda: any(condizione(d.strip()) for d in self.detto()[prima:]),
                messaggio=lambda: f"after {tasto}, Orca never said {cosa}: "
                                  f"{Breve(self.detto()[prima:])}" + self.decisioni())
        return self.detto()[prima:], time.monotonic() - inizio

    def incolla_su_tutto(self):
        """Ctrl+A and Ctrl+V, then waits until Orca has heard the paste take the selection's
        place: the text comes from another program, and on a busy machine a key pressed before
        it arrives would act on the selection."""
        prima = len(self.detto())
        self.xdotool("key", "--delay", "100", "ctrl+a")
        # Ctrl is let go only once Orca has spoken, as a person holds it: Orca says a deletion
        # only when the last key it knows of is the one that caused it, and on a busy machine
        # the release of a Ctrl let go at once reaches it before the field's own events.
        self.xdotool("keydown", "ctrl")
        try:
            self.xdotool("key", "v")
            Attendi(lambda: any(d.strip() in INCOLLATO for d in self.detto()[prima:]),
                    messaggio=lambda: "Orca never heard the paste: "
                                      f"{Breve(self.detto()[prima:])}" + self.decisioni())
        finally:
            self.xdotool("keyup", "ctrl")

    # Orca 48 says a caret move or a deletion only when it has already heard the key that
    # caused it; there (Debian 13, Qt 6.8) the key often reaches it after the field's own
    # events, and it says nothing: "lack of cause" in its debug log, in 2 runs of 2 on a
    # machine busy with other work, once at a Left in a short text, once at a long paste.
    @unittest.skipIf(VERSIONE_ORCA >= (48,), "Orca 48 hears the keys after the field's "
                     "events and then says nothing of them")
    def test_un_testo_lungo_si_sente(self):
        self.xdotool("windowfocus", "--sync", self.finestra)
        for _ in range(6):  # round to w, wherever the focus is
            detti, _ = self.sentito("Tab", lambda d: d.startswith(CONTROLLI),
                                    "where the focus went")
            if any(d.startswith("larghezza w in mm testo") for d in detti):
                break
        # Each character of a 1,999-character text where it is, past the 1,000th.
        self.appunti("1" * 1990 + ".23456789")
        self.incolla_su_tutto()
        for carattere in "987":
            self.sentito("Left", lambda d: d == carattere, carattere)
        # So too past Qt's field's limit, where the field shows a part: each key is heard as in
        # a short text, the character passed or deleted where it really is.
        self.appunti("1" * 39990 + ".23456789")
        self.incolla_su_tutto()
        for tasto, carattere in (("Left", "9"), ("Left", "8"), ("BackSpace", "7"),
                                 ("Home", "1"), ("Right", "1")):
            self.sentito(tasto, lambda d: d == carattere, f"{carattere} for {tasto}")
        # Back on a field that holds 10 MB: heard at once, briefly, with the text's length. The
        # text comes from the X selection, with a middle click: Orca reads the whole clipboard
        # at each change, which would double the transfer.
        lungo = "5." + "0" * 9_999_998
        self.xdotool("key", "--delay", "100", "ctrl+a", "Delete")
        self.appunti(lungo, "primary")
        x, y, larghezza, altezza = Geometria("W")
        self.xdotool("mousemove", "--window", self.finestra, str(x + larghezza // 2),
                     str(y + altezza // 2), "click", "2")
        self.sentito("Tab", lambda d: d.startswith("spessore h in mm testo"), "h")
        prima = len(self.detto())
        _, secondi = self.sentito(
            "shift+Tab", lambda d: d.startswith("larghezza w in mm, testo di 10000000 caratteri"),
            "w with its length")
        # Its line, a run of eighty zeros, which Orca says as such.
        Attendi(lambda: any("80 caratteri 0" in d for d in self.detto()[prima:]),
                messaggio=lambda: f"Orca never read w's text: {Breve(self.detto()[prima:])}")
        detti = self.detto()[prima:]
        print(f"w with 10 MB heard {secondi:.2f} s after shift+Tab: {Breve(detti)}",
              file=sys.stderr)
        self.assertLess(secondi, 5)
        self.assertLess(sum(len(d) for d in detti), 200, Breve(detti))
        self.appunti("5")
        self.incolla_su_tutto()
        self.sentito("Tab", lambda d: d.startswith("spessore h in mm testo"), "h")


if __name__ == "__main__":
    PROGRAMMA = sys.argv.pop(1)
    unittest.main(verbosity=2)
