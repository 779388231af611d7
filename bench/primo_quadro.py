"""Start-up of windows titled "Morvessa", as a person sees it: from exec to the window on the
screen (map) and to its first complete frame (the first moment the window's pixels are those it
keeps once it has settled), with the peak memory. Programs run interleaved, on an Xvfb of this
script's own, inside the session bus it is given (run it under dbus-run-session, as on a
desktop, where the accessibility bus answers at once).

    python3 primo_quadro.py RUNS BARE PROGRAM [PROGRAM ...]

Prints the medians of each program and their ratios to BARE."""

import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display, error

QUIETE = 0.3  # seconds without a change that count as settled


def AvviaXvfb():
    # -noreset: a server that resets when its last client leaves refuses the next meanwhile.
    lettura, scrittura = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(scrittura), "-screen", "0",
                               "1280x1024x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                              pass_fds=(scrittura,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(scrittura)
    with os.fdopen(lettura) as numero:
        schermo = numero.readline().strip()
    if not schermo:
        raise RuntimeError("Xvfb did not start")
    return server, f":{schermo}"


def Finestra(schermo):
    for figlio in schermo.screen().root.query_tree().children:
        try:
            if figlio.get_wm_name() == "Morvessa":
                attributi = figlio.get_attributes()
                if attributi.map_state == X.IsViewable:
                    return figlio
        except error.XError:
            pass
    return None


def Quadro(finestra):
    try:
        geometria = finestra.get_geometry()
        return finestra.get_image(0, 0, geometria.width, geometria.height, X.ZPixmap,
                                  0xFFFFFFFF).data
    except error.XError:
        return None


def UnAvvio(programma, schermo, ambiente):
    inizio = time.perf_counter()
    processo = subprocess.Popen([programma], env=ambiente, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    try:
        finestra = None
        while finestra is None:
            if processo.poll() is not None:
                raise RuntimeError(f"{programma} ended at start")
            finestra = Finestra(schermo)
            if time.perf_counter() - inizio > 20:
                raise RuntimeError(f"{programma} showed no window")
        mappa = time.perf_counter() - inizio
        # Every change of the pixels, until they have stayed the same for a while.
        cambi = []
        ultimo = None
        while True:
            adesso = time.perf_counter() - inizio
            quadro = Quadro(finestra)
            if quadro is not None and quadro != ultimo:
                cambi.append((adesso, quadro))
                ultimo = quadro
            if cambi and adesso - cambi[-1][0] > QUIETE:
                break
            if adesso > 20:
                raise RuntimeError(f"{programma} never settled")
        finale = cambi[-1][1]
        primo = next(t for t, q in cambi if q == finale)
        with open(f"/proc/{processo.pid}/status") as stato:
            picco = next(int(r.split()[1]) for r in stato if r.startswith("VmHWM:"))
        return mappa, primo, picco
    finally:
        processo.kill()
        processo.wait()


def main():
    giri = int(sys.argv[1])
    programmi = sys.argv[2:]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("run under dbus-run-session, as on a desktop")
    server, nome = AvviaXvfb()
    try:
        ambiente = dict(os.environ, DISPLAY=nome)
        for variabile in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            ambiente.pop(variabile, None)
        schermo = display.Display(nome)
        for programma in programmi:  # warm the caches and the buses
            UnAvvio(programma, schermo, ambiente)
        misure = {p: [] for p in programmi}
        for _ in range(giri):
            for programma in programmi:
                misure[programma].append(UnAvvio(programma, schermo, ambiente))
        nudo = programmi[0]
        mediane = {p: [statistics.median(m[i] for m in misure[p]) for i in range(3)]
                   for p in programmi}
        for programma in programmi:
            mappa, primo, picco = mediane[programma]
            print(f"{os.path.basename(programma):24} map {mappa * 1000:6.1f} ms   "
                  f"first frame {primo * 1000:6.1f} ms   peak {picco / 1024:5.1f} MB")
        for programma in programmi[1:]:
            m, n = mediane[programma], mediane[nudo]
            print(f"{os.path.basename(programma)} / {os.path.basename(nudo)}: "
                  f"first frame {m[1] / n[1]:.2f} (goal: at most 1.3), map {m[0] / n[0]:.2f}, "
                  f"peak memory {m[2] / n[2]:.2f}   (medians of {giri} interleaved runs)")
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
