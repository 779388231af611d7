"""Firefox driven through its own remote protocol, Marionette, which the browser speaks
itself: Debian has no geckodriver. Only what the page's tests use: open a page, set the
window's size, run a script, take a screenshot."""

import base64
import json
import os
import pathlib
import socket
import subprocess
import tempfile
import time


class Firefox:
    def __init__(self, larghezza=1280, altezza=900, lingua="en-US", scala=1, preferenze=None):
        self._cartella = tempfile.TemporaryDirectory()
        profilo = pathlib.Path(self._cartella.name, "profilo")
        profilo.mkdir()
        # Port 0: Firefox picks a free one and writes it into the profile.
        (profilo / "user.js").write_text(
            'user_pref("marionette.port", 0);\n'
            f'user_pref("intl.accept_languages", "{lingua}");\n'
            'user_pref("browser.shell.checkDefaultBrowser", false);\n'
            # A phone's screen: two device pixels to a CSS pixel, as on most phones; it also
            # lets headless Firefox, whose windows are at least 450 device pixels wide, be
            # 360 CSS pixels wide.
            f'user_pref("layout.css.devPixelsPerPx", "{scala:.1f}");\n' +
            "".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n"
                    for k, v in (preferenze or {}).items()))
        ambiente = dict(os.environ, HOME=self._cartella.name, MOZ_HEADLESS="1")
        self._processo = subprocess.Popen(
            ["firefox-esr", "--headless", "--marionette", "--remote-allow-system-access",
             "--no-remote", "--profile",
             str(profilo)], env=ambiente, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            porta = self._attendi(profilo / "MarionetteActivePort")
            self._presa = socket.create_connection(("127.0.0.1", porta), timeout=120)
            self._resto = b""
            self._leggi()  # the server's greeting
            self._numero = 0
            self.comando("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {
                "acceptInsecureCerts": False}}})
            self.comando("WebDriver:SetWindowRect", {"width": larghezza, "height": altezza})
        except BaseException:
            self.chiudi()
            raise

    def _attendi(self, file, scadenza=180):
        fine = time.monotonic() + scadenza
        while time.monotonic() < fine:
            if self._processo.poll() is not None:
                raise RuntimeError(f"firefox ended with {self._processo.returncode}")
            try:
                return int(file.read_text())
            except (FileNotFoundError, ValueError):
                time.sleep(0.05)
        raise TimeoutError("Firefox did not open its Marionette port")

    def _leggi(self):
        # Each message is its length in decimal, a colon, then that many bytes of JSON.
        while b":" not in self._resto:
            self._resto += self._ricevi()
        lunghezza, self._resto = self._resto.split(b":", 1)
        while len(self._resto) < int(lunghezza):
            self._resto += self._ricevi()
        corpo, self._resto = self._resto[:int(lunghezza)], self._resto[int(lunghezza):]
        return json.loads(corpo)

    def _ricevi(self):
        pezzo = self._presa.recv(1 << 20)
        if not pezzo:
            raise ConnectionError("Firefox closed the Marionette connection")
        return pezzo

    def comando(self, nome, parametri=None):
        self._numero += 1
        messaggio = json.dumps([0, self._numero, nome, parametri or {}]).encode()
        self._presa.sendall(str(len(messaggio)).encode() + b":" + messaggio)
        while True:
            tipo, numero, errore, risultato = self._leggi()
            if tipo == 1 and numero == self._numero:
                break
        if errore:
            raise RuntimeError(f"{nome}: {errore.get('error')}: {errore.get('message')}")
        return risultato

    def apri(self, url):
        self.comando("WebDriver:Navigate", {"url": url})

    def js(self, codice, *argomenti):
        return self.comando("WebDriver:ExecuteScript",
                            {"script": codice, "args": list(argomenti)})["value"]

    def tasti(self, *tasti, con=()):
        """Real key presses, as WebDriver's actions send them: each key (a character, or a
        WebDriver key code such as "\\ue011" for Home) with the modifiers in `con` held."""
        azioni = [{"type": "keyDown", "value": m} for m in con]
        for tasto in tasti:
            azioni += [{"type": "keyDown", "value": tasto}, {"type": "keyUp", "value": tasto}]
        azioni += [{"type": "keyUp", "value": m} for m in reversed(con)]
        self.comando("WebDriver:PerformActions",
                     {"actions": [{"type": "key", "id": "tastiera", "actions": azioni}]})
        self.comando("WebDriver:ReleaseActions")

    def appunti(self, testo):
        """Puts a text on the browser's clipboard, as another program would."""
        self.comando("Marionette:SetContext", {"value": "chrome"})
        try:
            self.js('Cc["@mozilla.org/widget/clipboardhelper;1"]'
                    '.getService(Ci.nsIClipboardHelper).copyString(arguments[0])', testo)
        finally:
            self.comando("Marionette:SetContext", {"value": "content"})

    def schermata(self, percorso):
        dati = self.comando("WebDriver:TakeScreenshot", {"full": False})["value"]
        pathlib.Path(percorso).write_bytes(base64.b64decode(dati))

    def chiudi(self):
        try:
            if hasattr(self, "_presa"):
                self.comando("WebDriver:DeleteSession")
                self._presa.close()
        except (OSError, RuntimeError):
            pass
        self._processo.kill()
        self._processo.wait()
        self._cartella.cleanup()
