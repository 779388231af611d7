"use strict";
// Moves the texts between the page and the core, and nothing else: every rule of the
// calculation is in the WebAssembly module.
(() => {
    const $ = (id) => document.getElementById(id);

    const campi = [$("Text1"), $("Text2"), $("Text3")];
    const pulsanti = [$("Command1"), $("Command2"), $("Command3"), $("CalcolaW")];

    // The module, carried in the page as base64 and made ready before anything is shown as
    // working, so that a press of "Calcola" is answered at once. Where it cannot run, the page
    // says so and its buttons stay off.
    let nucleo;
    try {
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
        nucleo = new WebAssembly.Instance(modulo, sistema).exports;
        nucleo._initialize?.();
    } catch (errore) {
        const avviso = $("Avviso");
        avviso.textContent =
            "Morvessa non può calcolare in questo browser: il suo motore di calcolo " +
            "(WebAssembly) manca o è disattivato. La finestra si vede, ma Calcola non funziona; " +
            "prova con un browser aggiornato, o attiva WebAssembly e ricarica la pagina.";
        avviso.hidden = false;
        console.error(errore);
        return;
    }
    for (const pulsante of pulsanti) {
        pulsante.disabled = false;
    }

    const codifica = new TextEncoder();
    const decodifica = new TextDecoder();

    function Metti(testo) {
        const dati = codifica.encode(testo);
        const dove = nucleo.morvessa_alloca(dati.length);
        if (dove === 0) {
            throw new Error("Morvessa: the core has no memory for the text");
        }
        new Uint8Array(nucleo.memory.buffer, dove, dati.length).set(dati);
        return [dove, dati.length];
    }

    // One call into the core: the texts go in, the outcome's parts come out as strings, and
    // everything taken is given back, also when something fails on the way.
    function Chiama(calcolo, testo, lunghezza, libera, testi, parti) {
        const messi = [];
        try {
            for (const t of testi) {
                messi.push(Metti(t));
            }
            const esito = nucleo[calcolo](...messi.flat());
            try {
                return Array.from({ length: parti }, (_, i) =>
                    decodifica.decode(
                        new Uint8Array(
                            nucleo.memory.buffer,
                            nucleo[testo](esito, i),
                            nucleo[lunghezza](esito, i)
                        )
                    )
                );
            } finally {
                nucleo[libera](esito);
            }
        } finally {
            for (const [dove] of messi) {
                nucleo.morvessa_libera(dove);
            }
        }
    }

    function CalcolaZcKv(w, h, er, separatore) {
        const [messaggio, zc, kv] = Chiama(
            "morvessa_calcola",
            "morvessa_testo",
            "morvessa_lunghezza",
            "morvessa_libera_esito",
            [w, h, er, separatore],
            3
        );
        return { messaggio, zc, kv };
    }

    function CalcolaLarghezza(zc, h, er, separatore) {
        const [messaggio, w, zcW, kv] = Chiama(
            "morvessa_sintesi",
            "morvessa_sintesi_testo",
            "morvessa_sintesi_lunghezza",
            "morvessa_libera_sintesi",
            [zc, h, er, separatore],
            4
        );
        return { messaggio, w, zc: zcW, kv };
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

    const risultati = [$("Label1"), $("Label2")];
    const scatola = $("Messaggio");

    function MostraMessaggio(testo) {
        $("MessaggioTesto").textContent = testo;
        scatola.showModal();
    }

    const annuncio = $("Annuncio");
    const SenzaMemoria =
        "Questo calcolo non si è potuto fare: il browser non ha dato abbastanza memoria.";

    // One calculation: its outcome, or null once the message box shows why there is none.
    function Esito(calcolo) {
        let esito;
        try {
            esito = calcolo();
        } catch {
            MostraMessaggio(SenzaMemoria);
            return null;
        }
        if (esito.messaggio !== "") {
            MostraMessaggio(esito.messaggio);
            return null;
        }
        return esito;
    }

    function Calcola() {
        const esito = Esito(() => CalcolaZcKv(...campi.map((c) => c.value), Separatore()));
        if (esito === null) {
            return;
        }
        risultati[0].textContent = esito.zc;
        risultati[1].textContent = esito.kv;
        annuncio.textContent = `Zc ${esito.zc} Ω, kv ${esito.kv}`;
    }

    function Azzera() {
        for (const campo of campi) {
            campo.value = "";
        }
        for (const risultato of risultati) {
            risultato.textContent = "";
        }
        annuncio.textContent = "";
    }

    // The program ends: the tab closes where the browser lets a page close it; elsewhere
    // the window goes, and a reload starts the program again.
    function Esci() {
        window.close();
        document.querySelector("main").remove();
        scatola.remove();
    }

    // The inverse, below the window: h and er come from the window's own fields.
    const obiettivo = $("TestoZcSintesi");
    const sintesi = [$("SintesiW"), $("SintesiZc"), $("SintesiKv")];
    const copia = $("CopiaW");
    let larghezzaTrovata = "";

    function CalcolaW() {
        const h = campi[1].value;
        const er = campi[2].value;
        const esito = Esito(() => CalcolaLarghezza(obiettivo.value, h, er, Separatore()));
        if (esito === null) {
            return;
        }
        larghezzaTrovata = esito.w;
        [esito.w, esito.zc, esito.kv].forEach((testo, i) => {
            sintesi[i].textContent = testo;
        });
        $("SintesiDati").textContent = `con h = ${h} mm e εr = ${er}`;
        annuncio.textContent = `w ${esito.w} mm, Zc ${esito.zc} Ω, kv ${esito.kv}`;
        copia.disabled = false;
    }

    // The width goes into w as a field text, so that Calcola confirms it.
    function CopiaW() {
        campi[0].value = larghezzaTrovata;
        campi[0].focus();
        campi[0].setSelectionRange(larghezzaTrovata.length, larghezzaTrovata.length);
    }

    $("CalcolaW").addEventListener("click", CalcolaW);
    copia.addEventListener("click", CopiaW);

    $("Command1").addEventListener("click", Calcola);
    $("Command2").addEventListener("click", Azzera);
    $("Command3").addEventListener("click", Esci);

    // A key held down on a button presses it once: its repeats would open a message and close
    // it again at once.
    document.addEventListener(
        "keydown",
        (evento) => {
            if (evento.repeat && (evento.key === "Enter" || evento.key === " ") &&
                evento.target instanceof HTMLButtonElement) {
                evento.preventDefault();
            }
        },
        true
    );

    // Where the window does not fit at its size (a narrow screen, a zoomed page) or a label's
    // text does not fit its box (a larger minimum font, other fonts), the page shows the same
    // controls in one column instead.
    const form = $("Form1");
    function Adatta() {
        document.body.classList.remove("colonna");
        const stretto = document.documentElement.clientWidth < form.offsetWidth + 2;
        // A text wider than its box, or drawn larger than the window's size for it.
        const pieno = [...form.querySelectorAll(".etichetta:not(.risultato)")].some(
            (e) =>
                e.scrollWidth > e.clientWidth + 1 ||
                parseFloat(getComputedStyle(e).fontSize) > parseFloat(e.style.fontSize) + 0.5
        );
        document.body.classList.toggle("colonna", stretto || pieno);
    }
    window.addEventListener("resize", Adatta);
    Adatta();
    document.fonts?.ready.then(Adatta);

    // Served from a web address, the page keeps itself for use with no network.
    if (document.querySelector('link[rel="manifest"]') && "serviceWorker" in navigator &&
        location.protocol !== "file:") {
        navigator.serviceWorker.register("sw.js").catch(() => {});
    }

    // For the page's own tests: how much memory the core holds.
    globalThis.Morvessa = Object.freeze({ memoria: () => nucleo.memory.buffer.byteLength });

    // As on the desktop: the focus in the first field, the cursor after its text.
    campi[0].focus();
    campi[0].setSelectionRange(campi[0].value.length, campi[0].value.length);
})();
