"""What the window tests that start the real program share: an Xvfb of their own, and a wait
for a state with a deadline."""

import os
import subprocess
import time


def AvviaXvfb():
    """An Xvfb on a display it picks itself; returns the process and the display's name."""
    lettura, scrittura = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(scrittura), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp"], pass_fds=(scrittura,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(scrittura)
    with os.fdopen(lettura) as numero:
        schermo = numero.readline().strip()
    if not schermo:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, f":{schermo}"


def Attendi(condizione, secondi=10, messaggio="the state never came", passo=None):
    """Polls until condizione() is true and returns it, or fails after `secondi`; `passo`
    runs before each look (a main loop's pending events, say)."""
    fine = time.monotonic() + secondi
    while True:
        if passo is not None:
            passo()
        valore = condizione()
        if valore:
            return valore
        if time.monotonic() > fine:
            raise AssertionError(messaggio)
        time.sleep(0.02)
