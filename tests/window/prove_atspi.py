"""The window as a screen reader sees it, over AT-SPI: a real X server and the program, inside
the session bus that dbus-run-session gives this script, which starts the accessibility bus
when it is first asked for.

    dbus-run-session -- python3 prove_atspi.py PROGRAM QT_VERSION
"""

import os
import subprocess
import sys
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from schermo import LIMITE, Attendi as AttendiStato, ConXvfb, EventiGLib, Termina  # noqa: E402

PROGRAMMA = None
QT = (0, 0)


def Attendi(condizione, secondi=LIMITE):
    """Takes AT-SPI's events in until the condition holds, or the time is up."""
    return AttendiStato(condizione, secondi, passo=EventiGLib, fallisce=False)


def Discendenti(nodo):
    for i in range(nodo.get_child_count()):
        figlio = nodo.get_child_at_index(i)
        if figlio is not None:
            yield figlio
            yield from Discendenti(figlio)


class Atspi_(ConXvfb):
    # What a desktop with a screen reader running gives the program.
    AMBIENTE = {"LC_ALL": "it_IT.UTF-8", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Listening before the program starts, as a screen reader already running is: the
        # program learns at its start that someone listens for these events.
        Atspi.init()
        cls.eventi = []
        cls.ascoltatore = Atspi.EventListener.new(lambda evento: cls.eventi.append(
            (evento.type, evento.source.get_name() if evento.source else "",
             str(evento.any_data) if evento.any_data is not None else "")))
        for tipo in ("object:property-change:accessible-name", "object:announcement"):
            cls.ascoltatore.register(tipo)
        cls.programma, cls.finestra = cls.avvia(PROGRAMMA)
        cls.addClassCleanup(Termina, cls.programma)

        def Applicazione():
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == cls.programma.pid and any(
                        n.get_name().startswith("impedenza") for n in Discendenti(app)):
                    return app
            return None

        cls.app = Attendi(Applicazione)
        if cls.app is None:
            raise RuntimeError("the window never appeared on the accessibility bus")

    def nodo(self, ruolo, inizio):
        for n in Discendenti(self.app):
            if n.get_role() == ruolo and n.get_name().startswith(inizio):
                return n
        self.fail(f"no {ruolo.value_nick} named {inizio}…")

    def test_1_un_risultato_si_sente(self):
        zc = self.nodo(Atspi.Role.LABEL, "impedenza caratteristica Zc")
        self.assertEqual(zc.get_name(), "impedenza caratteristica Zc in ohm: nessun risultato")
        calcola = self.nodo(Atspi.Role.PUSH_BUTTON, "Calcola")
        self.eventi.clear()
        Atspi.Action.do_action(calcola, 0)

        def Sentito():
            return any(t == "object:property-change:accessible-name" and "40,44" in n
                       for t, n, _ in self.eventi)

        self.assertTrue(Attendi(Sentito), self.eventi)
        self.assertEqual(zc.get_name(), "impedenza caratteristica Zc in ohm: 40,44")
        self.assertEqual(self.nodo(Atspi.Role.LABEL, "fattore di velocità").get_name(),
                         "fattore di velocità kv: 0,658")
        if QT >= (6, 8):
            self.assertTrue(Attendi(lambda: any(t == "object:announcement" and "40,44" in d
                                                for t, _, d in self.eventi)), self.eventi)

    def test_2_il_disegno_e_le_etichette(self):
        disegno = self.nodo(Atspi.Role.IMAGE, "disegno della stripline")
        self.assertIn("spessore h", disegno.get_description())

        def Etichette(controllo):
            viste = []
            for n in Discendenti(self.app):
                if n.get_role() != Atspi.Role.LABEL:
                    continue
                for r in n.get_relation_set():
                    if r.get_relation_type() == Atspi.RelationType.LABEL_FOR and any(
                            r.get_target(i).get_name() == controllo.get_name()
                            for i in range(r.get_n_targets())):
                        viste.append(n.get_name())
            return sorted(viste)

        # A result is labelled by its symbol and unit; a field is heard by its whole name,
        # which no label replaces.
        self.assertEqual(Etichette(self.nodo(Atspi.Role.LABEL, "impedenza")), ["Zc", "[Ω]"])
        for nome in ("larghezza w in mm", "spessore h in mm", "costante dielettrica relativa εr"):
            campo = self.nodo(Atspi.Role.TEXT, nome)
            self.assertEqual(campo.get_name(), nome)
            self.assertEqual(Etichette(campo), [])
            self.assertFalse(any(r.get_relation_type() == Atspi.RelationType.LABELLED_BY
                                 for r in campo.get_relation_set()), nome)

    def w(self, lunghezza):
        """w, once it shows a text of that length."""
        def W():
            for n in Discendenti(self.app):
                if (n.get_role() == Atspi.Role.TEXT and n.get_name().startswith("larghezza w")
                        and n.get_state_set().contains(Atspi.StateType.SHOWING)
                        and Atspi.Text.get_character_count(n) == lunghezza):
                    return n
            return None

        self.assertTrue(Attendi(lambda: W() is not None), lunghezza)
        return W()

    def test_3_ogni_carattere_al_suo_posto(self):
        # Every character of a text read at its offset, whole or one at a time, however long the
        # text; each one that shows in its own box inside the field, left to right.
        for testo in ("1" * 1990 + ".23456789" + "5",
                      "5." + "".join(str(i % 10) for i in range(39998))):
            with self.subTest(len(testo)):
                self.assertTrue(Atspi.EditableText.set_text_contents(
                    self.nodo(Atspi.Role.TEXT, "larghezza w"), testo))
                campo = self.w(len(testo))
                self.assertEqual(Atspi.Text.get_text(campo, 0, -1), testo)
                self.assertEqual(Atspi.Text.get_text(campo, 1500, 1510), testo[1500:1510])
                riquadri = []
                for i, carattere in enumerate(testo):
                    letto = Atspi.Text.get_text_at_offset(campo, i, Atspi.TextBoundaryType.CHAR)
                    self.assertEqual((letto.content, letto.start_offset, letto.end_offset),
                                     (carattere, i, i + 1), i)
                    r = Atspi.Text.get_character_extents(campo, i, Atspi.CoordType.SCREEN)
                    if r.width > 0:
                        riquadri.append((i, r.x, r.y, r.width, r.height))
                fuori = Atspi.Component.get_extents(campo, Atspi.CoordType.SCREEN)
                # Where the cursor is (the end) shows, a field's width of characters.
                self.assertGreater(len(riquadri), 5)
                self.assertEqual(riquadri[-1][0], len(testo) - 1)
                for (i, x, y, larghezza, altezza), (j, x2, _, _, _) in zip(riquadri, riquadri[1:]):
                    self.assertEqual(j, i + 1)
                    self.assertEqual(x + larghezza, x2, i)
                for i, x, y, larghezza, altezza in riquadri:  # the first may show in part
                    self.assertTrue(fuori.x < x + larghezza and x < fuori.x + fuori.width, i)
                    self.assertTrue(fuori.y <= y and y + altezza <= fuori.y + fuori.height, i)
        self.assertTrue(Atspi.EditableText.set_text_contents(campo, "5"))
        self.w(1)

    def test_4_un_testo_lungo_si_legge_e_si_scrive(self):
        # Written through the accessibility interface, a text too long for Qt's field to lay out
        # is still the field's whole text; its name says how long it is.
        lungo = "5." + "0" * 40000
        self.assertTrue(Atspi.EditableText.set_text_contents(
            self.nodo(Atspi.Role.TEXT, "larghezza w"), lungo))
        campo = self.w(len(lungo))
        self.assertEqual(Atspi.Text.get_text(campo, 0, 1000), lungo[:1000])
        self.assertEqual(Atspi.Text.get_text(campo, len(lungo) - 1000, len(lungo)), lungo[-1000:])
        self.assertTrue(Atspi.EditableText.set_text_contents(campo, "5"))
        self.w(1)

    def test_5_azzera_non_lascia_risultati(self):
        # After Azzera, no result is anywhere in the tree, the notification included.
        Atspi.Action.do_action(self.nodo(Atspi.Role.PUSH_BUTTON, "Calcola"), 0)
        self.assertTrue(Attendi(lambda: any("40,44" in n.get_name()
                                            for n in Discendenti(self.app))))
        Atspi.Action.do_action(self.nodo(Atspi.Role.PUSH_BUTTON, "Azzera"), 0)
        self.assertTrue(Attendi(lambda: not any("40,44" in n.get_name()
                                                for n in Discendenti(self.app))),
                        [n.get_name() for n in Discendenti(self.app) if "40,44" in n.get_name()])

    def test_6_i_tasti_in_un_testo_lungo_si_sentono_dove_sono(self):
        # Real keys in w: a long text tells a screen reader what Qt's own field tells of a short
        # one, each change and the caret where they really are.
        ascoltati = []
        ascoltatore = Atspi.EventListener.new(lambda e: ascoltati.append(
            (e.type, e.detail1, str(e.any_data) if e.type.startswith("object:text-changed")
             else "")) if e.source and e.source.get_name().startswith("larghezza w") else None)
        for tipo in ("object:text-changed", "object:text-caret-moved"):
            ascoltatore.register(tipo)
        self.addCleanup(lambda: [ascoltatore.deregister(t) for t in
                                 ("object:text-changed", "object:text-caret-moved")])
        self.xdotool("windowfocus", "--sync", self.finestra)
        corto = "1234.56789"
        lungo = "5." + "".join(str(i % 10) for i in range(39998)) + corto[-8:]
        visti = {}
        for testo in (corto, lungo):
            self.assertTrue(Atspi.EditableText.set_text_contents(
                self.nodo(Atspi.Role.TEXT, "larghezza w"), testo))
            campo = self.w(len(testo))
            Atspi.Component.grab_focus(campo)
            self.assertTrue(Attendi(lambda: campo.get_state_set().contains(
                Atspi.StateType.FOCUSED)))
            self.xdotool("key", "--delay", "50", "End")
            self.assertTrue(Attendi(lambda: Atspi.Text.get_caret_offset(campo) == len(testo)))
            ascoltati.clear()
            self.xdotool("key", "--delay", "50", "Left", "Left", "BackSpace", "Delete", "x",
                         "Right", "Up", "End")
            n = len(testo)
            # The last key that moves anything is Right, to one before the old end: the text
            # lost two characters and gained one.
            self.assertTrue(Attendi(lambda: ("object:text-caret-moved", n - 1, "") in ascoltati),
                            ascoltati)
            EventiGLib()
            # Offsets from the end, which both texts share.
            visti[len(testo)] = [(t, d - n, testo_) for t, d, testo_ in ascoltati]
        self.assertEqual(visti[len(lungo)], visti[len(corto)])
        self.assertIn(("object:text-changed:delete", -3, "7"), visti[len(corto)])
        self.assertTrue(Atspi.EditableText.set_text_contents(campo, "5"))
        self.w(1)


class Scala2(ConXvfb):
    """At twice the scale on a 1280x1024 screen, where the whole window does not fit."""
    AMBIENTE = {"LC_ALL": "it_IT.UTF-8", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_SCALE_FACTOR": "2"}
    SCHERMO = "1280x1024x24"

    def test_ogni_controllo_si_raggiunge(self):
        Atspi.init()
        programma, finestra = self.avvia(PROGRAMMA)
        self.addCleanup(programma.wait)
        self.addCleanup(programma.kill)
        self.xdotool("windowfocus", "--sync", finestra)
        geometria = self.xdotool("getwindowgeometry", "--shell", finestra)
        g = dict(riga.split("=") for riga in geometria.split())
        self.assertLessEqual(int(g["X"]) + int(g["WIDTH"]), 1280, geometria)
        self.assertLessEqual(int(g["Y"]) + int(g["HEIGHT"]), 1024, geometria)
        # Maximized, so that a window manager or a compositor fits it to the screen less its
        # panels, which the program cannot know (on Wayland not at all).
        stato = subprocess.run(["xprop", "-id", finestra, "_NET_WM_STATE"], env=self.ambiente,
                               capture_output=True, text=True, check=True).stdout
        for asse in ("VERT", "HORZ"):
            self.assertIn(f"_NET_WM_STATE_MAXIMIZED_{asse}", stato)

        def Applicazione():
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == programma.pid and any(
                        n.get_name().startswith("impedenza") for n in Discendenti(app)):
                    return app
            return None

        app = Attendi(Applicazione)
        self.assertIsNotNone(app)
        cornice = app.get_child_at_index(0)

        def Dentro(nodo):
            """The node shows whole inside the window."""
            f = Atspi.Component.get_extents(cornice, Atspi.CoordType.SCREEN)
            r = Atspi.Component.get_extents(nodo, Atspi.CoordType.SCREEN)
            return (f.x <= r.x and r.x + r.width <= f.x + f.width and f.y <= r.y
                    and r.y + r.height <= f.y + f.height)

        # Every field and button, reached by Tab, shows whole.
        def Fuoco():
            EventiGLib()
            return next((n for n in Discendenti(app)
                         if n.get_role() in (Atspi.Role.TEXT, Atspi.Role.PUSH_BUTTON)
                         and n.get_state_set().contains(Atspi.StateType.FOCUSED)), None)

        raggiunti = []
        for _ in range(6):
            prima = Fuoco().get_name() if Fuoco() is not None else None
            self.xdotool("key", "Tab")
            self.assertTrue(Attendi(lambda: Fuoco() is not None and Fuoco().get_name() != prima),
                            (prima, raggiunti))
            ora = Fuoco()
            self.assertTrue(Attendi(lambda: Dentro(ora)), ora.get_name())
            raggiunti.append(ora.get_name())
        self.assertEqual(len(set(raggiunti)), 6, raggiunti)
        # The results, scrolled to with the wheel, show whole; so does the drawing's far corner.
        self.xdotool("mousemove", "--window", finestra, "100", "100")
        self.xdotool("click", "--repeat", "20", "5")
        self.xdotool("click", "--repeat", "20", "7")
        for nome in ("impedenza", "fattore di velocità"):
            risultato = next(n for n in Discendenti(app)
                             if n.get_role() == Atspi.Role.LABEL and n.get_name().startswith(nome))
            self.assertTrue(Attendi(lambda: Dentro(risultato)), nome)
        disegno = next(n for n in Discendenti(app) if n.get_role() == Atspi.Role.IMAGE)
        f = Atspi.Component.get_extents(cornice, Atspi.CoordType.SCREEN)
        r = Atspi.Component.get_extents(disegno, Atspi.CoordType.SCREEN)
        self.assertLessEqual(r.x + r.width, f.x + f.width)
        self.assertLessEqual(r.y + r.height, f.y + f.height)


if __name__ == "__main__":
    PROGRAMMA = sys.argv.pop(1)
    QT = tuple(int(p) for p in sys.argv.pop(1).split(".")[:2])
    unittest.main(verbosity=2)
