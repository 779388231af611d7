"use strict";
// Moves the texts between the page and the core, and nothing else: every rule of the
// calculation is in the WebAssembly module.
(() => {
    const $ = (id) => document.getElementById(id);

    // The module, carried in the page as base64 and made ready before anything is shown as
    // working, so that a press of "Calcola" is answered at once.
    const base64 = atob($("modulo").textContent.trim());
    const byte = new Uint8Array(base64.length);
    for (let i = 0; i < base64.length; i++) {
        byte[i] = base64.charCodeAt(i);
    }
    const modulo = new WebAssembly.Module(byte);
    // The C library asks for a file system it never uses: every call says "not supported".
    const sistema = {};
    for (const voce of WebAssembly.Module.imports(modulo)) {
        if (voce.kind === "function") {
            sistema[voce.module] ??= {};
            sistema[voce.module][voce.name] =
                voce.name === "proc_exit"
                    ? (codice) => {
                          throw new Error(`Morvessa: the core stopped (${codice})`);
                      }
                    : () => 52; // ENOSYS
        }
    }
    const nucleo = new WebAssembly.Instance(modulo, sistema).exports;
    nucleo._initialize?.();

    const codifica = new TextEncoder();
    const decodifica = new TextDecoder();

    function Metti(testo) {
        const dati = codifica.encode(testo);
        const dove = nucleo.morvessa_alloca(dati.length);
        new Uint8Array(nucleo.memory.buffer, dove, dati.length).set(dati);
        return [dove, dati.length];
    }

    function CalcolaZcKv(w, h, er, separatore) {
        const testi = [w, h, er, separatore].map(Metti);
        let esito = 0;
        try {
            esito = nucleo.morvessa_calcola(...testi.flat());
        } finally {
            for (const [dove] of testi) {
                nucleo.morvessa_libera(dove);
            }
        }
        const parte = (i) =>
            decodifica.decode(
                new Uint8Array(
                    nucleo.memory.buffer,
                    nucleo.morvessa_testo(esito, i),
                    nucleo.morvessa_lunghezza(esito, i)
                )
            );
        try {
            return { messaggio: parte(0), zc: parte(1), kv: parte(2) };
        } finally {
            nucleo.morvessa_libera_esito(esito);
        }
    }

    // The results take the decimal separator of the browser's language, as the desktop
    // window takes the system's.
    function Separatore() {
        try {
            const parti = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
            return parti.find((p) => p.type === "decimal")?.value ?? ".";
        } catch {
            return ".";
        }
    }

    const campi = [$("Text1"), $("Text2"), $("Text3")];
    const risultati = [$("Label1"), $("Label2")];
    const scatola = $("Messaggio");

    function MostraMessaggio(testo) {
        $("MessaggioTesto").textContent = testo;
        scatola.showModal();
    }

    function Calcola() {
        const esito = CalcolaZcKv(...campi.map((c) => c.value), Separatore());
        if (esito.messaggio !== "") {
            MostraMessaggio(esito.messaggio);
            return;
        }
        risultati[0].textContent = esito.zc;
        risultati[1].textContent = esito.kv;
    }

    function Azzera() {
        for (const campo of campi) {
            campo.value = "";
        }
        for (const risultato of risultati) {
            risultato.textContent = "";
        }
    }

    // The program ends: the tab closes where the browser lets a page close it; elsewhere
    // the window goes, and a reload starts the program again.
    function Esci() {
        window.close();
        $("Schermo").remove();
        scatola.remove();
    }

    $("Command1").addEventListener("click", Calcola);
    $("Command2").addEventListener("click", Azzera);
    $("Command3").addEventListener("click", Esci);

    // On a narrow screen the whole window scales down to the width; it never grows.
    const form = $("Form1");
    const schermo = $("Schermo");
    const larghezza = form.offsetWidth;
    const altezza = form.offsetHeight;
    function Adatta() {
        const disponibile = document.documentElement.clientWidth;
        const scala = Math.min(1, disponibile / larghezza);
        form.style.transform = scala < 1 ? `scale(${scala})` : "";
        schermo.style.width = `${larghezza * scala}px`;
        schermo.style.height = `${altezza * scala}px`;
        schermo.style.marginTop = scala < 1 ? "0" : "16px";
        // Centred on whole pixels, so that lines and letters stay sharp.
        schermo.style.marginLeft = `${Math.floor((disponibile - larghezza * scala) / 2)}px`;
    }
    window.addEventListener("resize", Adatta);
    Adatta();

    // For the page's own tests: how much memory the core holds.
    globalThis.Morvessa = Object.freeze({ memoria: () => nucleo.memory.buffer.byteLength });

    // As on the desktop: the focus in the first field, the cursor after its text.
    campi[0].focus();
    campi[0].setSelectionRange(campi[0].value.length, campi[0].value.length);
})();
