"""The window as a screen reader sees it, over AT-SPI: a real X server and the program, inside
the session bus that dbus-run-session gives this script, which starts the accessibility bus
when it is first asked for.

    dbus-run-session -- python3 prove_atspi.py PROGRAM QT_VERSION
"""

import os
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
        cls.programma, _ = cls.avvia(PROGRAMMA)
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
        w = self.nodo(Atspi.Role.TEXT, "larghezza w")
        etichette = []
        for n in Discendenti(self.app):
            if n.get_role() != Atspi.Role.LABEL:
                continue
            for r in n.get_relation_set():
                if r.get_relation_type() == Atspi.RelationType.LABEL_FOR and any(
                        r.get_target(i).get_name() == w.get_name()
                        and r.get_target(i).get_role() == Atspi.Role.TEXT
                        for i in range(r.get_n_targets())):
                    etichette.append(n.get_name())
        self.assertEqual(sorted(etichette), ["[mm]", "w"])

    def test_3_un_testo_lungo_si_legge_e_si_scrive(self):
        # Written through the accessibility interface, a text too long for Qt's field to lay out
        # is still the field's whole text, read back a thousand characters at a time.
        lungo = "5." + "0" * 40000
        w = self.nodo(Atspi.Role.TEXT, "larghezza w")
        self.assertTrue(Atspi.EditableText.set_text_contents(w, lungo))

        def Lungo():
            for n in Discendenti(self.app):
                if (n.get_role() == Atspi.Role.TEXT and n.get_name().startswith("larghezza w")
                        and n.get_state_set().contains(Atspi.StateType.SHOWING)
                        and Atspi.Text.get_character_count(n) == len(lungo)):
                    return n
            return None

        self.assertTrue(Attendi(lambda: Lungo() is not None))
        campo = Lungo()
        self.assertEqual(Atspi.Text.get_text(campo, 0, 1000), lungo[:1000])
        self.assertEqual(Atspi.Text.get_text(campo, len(lungo) - 1000, len(lungo)), lungo[-1000:])
        self.assertTrue(Atspi.EditableText.set_text_contents(campo, "5"))
        self.assertTrue(Attendi(lambda: Lungo() is None))


if __name__ == "__main__":
    PROGRAMMA = sys.argv.pop(1)
    QT = tuple(int(p) for p in sys.argv.pop(1).split(".")[:2])
    unittest.main(verbosity=2)
