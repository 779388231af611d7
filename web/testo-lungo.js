"use strict";
// Long texts in the page's fields. A field whose text passes LIMITE characters shows a short
// preview; the whole text lives here and goes to the core as it is, so that 10 MB pasted into
// a field never lays out 10 MB in the browser. A long text is edited at its ends: the cursor
// stands at the start or the end, with all or nothing selected; typing inserts there,
// Backspace and Delete take one character, and undo walks back through whole states.
const TestoLungo = (() => {
    const LIMITE = 10000;
    const ANTEPRIMA = 40;
    // Steps of history kept for a field, oldest dropped first, within this many characters.
    const BUDGET = 1 << 27;
    const stati = new Map(); // field -> { testo, inizio, tutto }
    const storie = new Map(); // field -> { passi, indice }
    const descrizioni = document.createElement("div");
    descrizioni.className = "nascosto";
    document.querySelector("main").append(descrizioni);

    // What the field shows of a text: control characters and line separators as spaces.
    const Pulito = (testo) => testo.replace(/[\u0000-\u001f\u007f-\u009f\u2028\u2029]/g, " ");

    function Testo(campo) {
        return stati.get(campo)?.testo ?? campo.value;
    }

    function Fotografia(campo) {
        const stato = stati.get(campo);
        return stato
            ? { ...stato }
            : { testo: campo.value, inizio: false, tutto: false, da: campo.selectionStart, a: campo.selectionEnd };
    }

    function Descrizione(campo) {
        const id = `${campo.id}Lungo`;
        let nota = document.getElementById(id);
        if (!nota) {
            nota = document.createElement("span");
            nota.id = id;
            descrizioni.append(nota);
        }
        return nota;
    }

    // Shows a state: the preview with the cursor at its end, or the short text as it is.
    function Applica(campo, stato) {
        const altre = (campo.getAttribute("aria-describedby") ?? "")
            .split(" ")
            .filter((id) => id !== "" && id !== `${campo.id}Lungo`);
        if (stato.testo.length <= LIMITE) {
            stati.delete(campo);
            campo.value = stato.testo;
            const da = stato.da ?? (stato.inizio ? 0 : stato.testo.length);
            campo.setSelectionRange(stato.tutto ? 0 : da, stato.tutto ? stato.testo.length : stato.a ?? da);
        } else {
            stati.set(campo, { testo: stato.testo, inizio: stato.inizio, tutto: stato.tutto });
            const parte = stato.inizio ? stato.testo.slice(0, ANTEPRIMA) : stato.testo.slice(-ANTEPRIMA);
            campo.value = stato.inizio ? `${Pulito(parte)}…` : `…${Pulito(parte)}`;
            const fine = campo.value.length;
            const cursore = stato.inizio ? 0 : fine;
            campo.setSelectionRange(stato.tutto ? 0 : cursore, stato.tutto ? fine : cursore,
                stato.inizio ? "backward" : "forward");
            Descrizione(campo).textContent =
                `Testo lungo ${stato.testo.length} caratteri, che inizia con ${Pulito(stato.testo.slice(0, ANTEPRIMA))}`;
            altre.push(`${campo.id}Lungo`);
        }
        if (altre.length > 0) {
            campo.setAttribute("aria-describedby", altre.join(" "));
        } else {
            campo.removeAttribute("aria-describedby");
        }
    }

    // A change made here, as one step of the field's history; typing at the same end merges
    // into the step before, as a line edit merges it.
    function Cambia(campo, stato, unisci = false) {
        let storia = storie.get(campo);
        if (!storia) {
            storia = { passi: [Fotografia(campo)], indice: 0, ultimo: "" };
            storie.set(campo, storia);
        }
        storia.passi.length = storia.indice + 1;
        if (unisci && storia.ultimo === unisci && storia.indice > 0) {
            storia.passi[storia.indice] = stato;
        } else {
            storia.passi.push(stato);
            storia.indice++;
        }
        storia.ultimo = unisci || "";
        let totale = storia.passi.reduce((somma, passo) => somma + passo.testo.length, 0);
        while (totale > BUDGET && storia.indice > 0) {
            totale -= storia.passi.shift().testo.length;
            storia.indice--;
        }
        Applica(campo, stato);
        campo.dispatchEvent(new Event("input", { bubbles: true }));
    }

    function Storia(campo, verso) {
        const storia = storie.get(campo);
        if (!storia || storia.indice + verso < 0 || storia.indice + verso >= storia.passi.length) {
            return false;
        }
        storia.indice += verso;
        storia.ultimo = "";
        Applica(campo, storia.passi[storia.indice]);
        return true;
    }

    // Text put in where the cursor or the selection is: the field's own for a short text,
    // the end for a long one, or all of it when all is selected.
    function Inserisci(campo, dati, unisci = false) {
        const stato = stati.get(campo);
        let testo;
        let fine;
        if (!stato) {
            const [da, a] = [campo.selectionStart, campo.selectionEnd];
            testo = campo.value.slice(0, da) + dati + campo.value.slice(a);
            fine = da + dati.length;
        } else if (stato.tutto) {
            testo = dati;
            fine = dati.length;
        } else if (stato.inizio) {
            testo = dati + stato.testo;
            fine = dati.length;
        } else {
            testo = stato.testo + dati;
            fine = testo.length;
        }
        const inizio = testo.length > LIMITE && fine < testo.length;
        Cambia(campo, { testo, inizio, tutto: false, da: fine, a: fine }, unisci);
    }

    // A paste or a drop that makes a text long is taken here, before the browser lays it out.
    function Incolla(evento, dati) {
        const campo = evento.currentTarget;
        if (!stati.has(campo) && campo.value.length - (campo.selectionEnd - campo.selectionStart) + dati.length <= LIMITE) {
            return;
        }
        evento.preventDefault();
        Inserisci(campo, dati);
    }

    // Undo and redo are the history's here while the field shows a state of it: a long text,
    // or the short one that undo came back to.
    function NellaStoria(campo) {
        const storia = storie.get(campo);
        return stati.has(campo) || (storia !== undefined && storia.passi[storia.indice].testo === campo.value);
    }

    function Tasto(evento) {
        const campo = evento.currentTarget;
        const stato = stati.get(campo);
        const comando = evento.ctrlKey || evento.metaKey;
        const chiave = evento.key.length === 1 ? evento.key.toLowerCase() : evento.key;
        if (comando && (chiave === "z" || chiave === "y") && NellaStoria(campo)) {
            if (Storia(campo, chiave === "y" || evento.shiftKey ? 1 : -1) || stato) {
                evento.preventDefault();
            }
            return;
        }
        if (!stato) {
            return;
        }
        let nuovo = null;
        const meta = { Home: true, ArrowUp: true, PageUp: true, End: false, ArrowDown: false, PageDown: false,
            ArrowLeft: stato.tutto ? true : stato.inizio, ArrowRight: stato.tutto ? false : stato.inizio }[chiave];
        if (meta !== undefined) {
            // With Shift, from one end to the other selects all; back to where it started,
            // nothing. Without, the cursor goes to that end.
            if (!evento.shiftKey) {
                nuovo = { ...stato, inizio: meta, tutto: false };
            } else if (meta !== stato.inizio) {
                nuovo = { ...stato, inizio: meta, tutto: !stato.tutto };
            } else {
                nuovo = stato;
            }
        } else if (comando && chiave === "a") {
            nuovo = { ...stato, inizio: false, tutto: true };
        }
        if (nuovo) {
            evento.preventDefault();
            Applica(campo, nuovo);
        }
    }

    function PrimaDellInput(evento) {
        const campo = evento.currentTarget;
        const stato = stati.get(campo);
        const tipo = evento.inputType;
        if ((tipo === "historyUndo" || tipo === "historyRedo") && NellaStoria(campo)) {
            if (Storia(campo, tipo === "historyUndo" ? -1 : 1) || stato) {
                evento.preventDefault();
            }
            return;
        }
        if (!stato) {
            return;
        }
        evento.preventDefault();
        if (tipo.startsWith("insert") && tipo !== "insertFromPaste" && tipo !== "insertFromDrop") {
            Inserisci(campo, evento.data ?? "", "digita");
        } else if (tipo.startsWith("delete")) {
            const indietro = tipo.includes("Backward") || tipo === "deleteByCut";
            if (stato.tutto || tipo === "deleteByCut") {
                Cambia(campo, { testo: "", inizio: false, tutto: false });
            } else if (indietro !== stato.inizio) {
                // One character, a surrogate pair whole.
                const t = stato.testo;
                const coppia = (i) => i >= 0 && i < t.length && /[\ud800-\udbff]/.test(t[i]) && /[\udc00-\udfff]/.test(t[i + 1] ?? "");
                const testo = indietro
                    ? t.slice(0, t.length - (coppia(t.length - 2) ? 2 : 1))
                    : t.slice(coppia(0) ? 2 : 1);
                Cambia(campo, { testo, inizio: stato.inizio, tutto: false }, indietro ? "indietro" : "avanti");
            }
        }
    }

    // The whole text is what Copy and Cut take of a long text, when all of it is selected.
    function Copia(evento) {
        const stato = stati.get(evento.currentTarget);
        if (stato?.tutto) {
            evento.preventDefault();
            evento.clipboardData.setData("text/plain", stato.testo);
            if (evento.type === "cut") {
                Cambia(evento.currentTarget, { testo: "", inizio: false, tutto: false });
            }
        }
    }

    // A click puts the cursor at the end nearer to it; a focus from the keyboard selects all.
    function Clic(evento) {
        const campo = evento.currentTarget;
        const stato = stati.get(campo);
        if (stato) {
            const tutto = campo.selectionStart === 0 && campo.selectionEnd === campo.value.length && campo.value.length > 0 && evento.detail > 1;
            Applica(campo, { ...stato, tutto, inizio: campo.selectionStart < campo.value.length / 2 });
        }
    }

    function Segui(campo) {
        campo.addEventListener("paste", (e) => Incolla(e, e.clipboardData?.getData("text/plain") ?? ""));
        campo.addEventListener("drop", (e) => Incolla(e, e.dataTransfer?.getData("text/plain") ?? ""));
        campo.addEventListener("keydown", Tasto);
        campo.addEventListener("beforeinput", PrimaDellInput);
        campo.addEventListener("copy", Copia);
        campo.addEventListener("cut", Copia);
        campo.addEventListener("click", Clic);
        campo.addEventListener("focus", () => {
            const stato = stati.get(campo);
            if (stato) {
                Applica(campo, { ...stato, inizio: false, tutto: true });
            }
        });
    }

    // A text set by the program: a new start, with no history behind it.
    function Scrivi(campo, testo) {
        storie.delete(campo);
        Applica(campo, { testo, inizio: false, tutto: false });
    }

    return { LIMITE, Testo, Segui, Scrivi };
})();
