"use strict";
// The field solver in a thread of its own, so that the page answers while it solves: the
// panel's texts come in, the core's texts go back, with the time the solution took; for the
// drawing, the field's lines as numbers.
let nucleo = null;
const pronto = (async () => {
    const risposta = await fetch("morvessa-campo.wasm");
    if (!risposta.ok) {
        throw new Error(`morvessa-campo.wasm: ${risposta.status}`);
    }
    const modulo = await WebAssembly.compile(await risposta.arrayBuffer());
    // As in the page: the C library's file calls all say "not supported".
    const sistema = {};
    for (const voce of WebAssembly.Module.imports(modulo)) {
        if (voce.kind === "function") {
            sistema[voce.module] ??= {};
            sistema[voce.module][voce.name] =
                voce.name === "proc_exit"
                    ? (codice) => {
                          throw new Error(`Morvessa: the solver stopped (${codice})`);
                      }
                    : () => 52;
        }
    }
    nucleo = (await WebAssembly.instantiate(modulo, sistema)).exports;
    nucleo._initialize?.();
})();

const codifica = new TextEncoder();
const decodifica = new TextDecoder();

// One call of the module: the texts in, the outcome's texts and numbers out, in the order that
// web/ponte_campo.cpp names (the shape, web/ponte.hpp, is the core's too).
function Chiama(calcolo, testi) {
    const messi = [];
    try {
        for (const testo of testi) {
            const dati = codifica.encode(testo);
            const dove = nucleo.morvessa_alloca(dati.length);
            if (dove === 0) {
                throw new Error("Morvessa: the solver has no memory for the text");
            }
            new Uint8Array(nucleo.memory.buffer, dove, dati.length).set(dati);
            messi.push(dove, dati.length);
        }
        const esito = nucleo[calcolo](...messi);
        try {
            return {
                codice: nucleo.morvessa_codice(esito),
                testi: Array.from({ length: nucleo.morvessa_testi(esito) }, (_, i) =>
                    decodifica.decode(new Uint8Array(nucleo.memory.buffer,
                        nucleo.morvessa_testo(esito, i), nucleo.morvessa_lunghezza(esito, i)))),
                numeri: Float64Array.from({ length: nucleo.morvessa_numeri(esito) }, (_, i) =>
                    nucleo.morvessa_numero(esito, i)),
            };
        } finally {
            nucleo.morvessa_libera_esito(esito);
        }
    } finally {
        for (let i = 0; i < messi.length; i += 2) {
            nucleo.morvessa_libera(messi[i]);
        }
    }
}
const Risolvi = (testi) => Chiama("morvessa_campo", testi).testi;

// A width (a pair's gap) for a target, then the section with it solved as the panel's press
// solves it: the dimension found goes into its field's text, as the panel will show it.
function Cerca({ cerca, testi, obiettivo, separatore }) {
    const [messaggio, trovata] = Chiama(`morvessa_campo_${cerca}`, [...testi, obiettivo, separatore]).testi;
    if (messaggio !== "") {
        return { messaggio, trovata: "" };
    }
    const conTrovata = [...testi];
    conTrovata[cerca === "larghezza" ? 1 : 5] = trovata;
    return { messaggio, trovata, parti: Risolvi([...conTrovata, separatore]) };
}

// The solver over a tolerance box: its code (0 figures, 1 a message, 2 figures and a note),
// its message and its extremes.
function Scatola({ testi, tolleranze, separatore }) {
    const { codice, testi: [messaggio, ...estremi] } =
        Chiama("morvessa_campo_scatola", [...testi, ...tolleranze, separatore]);
    return { codice, messaggio, estremi };
}

self.addEventListener("message", async ({ data }) => {
    try {
        await pronto;
    } catch (errore) {
        self.postMessage({ id: data.id, errore: "modulo", dettaglio: String(errore) });
        return;
    }
    const inizio = performance.now();
    try {
        // The field's lines of a section, apart from its figures so that those come first.
        if (data.linee) {
            const { testi, numeri } = Chiama("morvessa_campo_equipotenziali", data.linee);
            self.postMessage({ id: data.id, messaggio: testi[0], numeri, ms: performance.now() - inizio,
                memoria: nucleo.memory.buffer.byteLength }, [numeri.buffer]);
            return;
        }
        if (data.cerca || data.scatola) {
            const esito = data.cerca ? Cerca(data) : Scatola(data);
            self.postMessage({ id: data.id, ...esito, ms: performance.now() - inizio,
                memoria: nucleo.memory.buffer.byteLength });
            return;
        }
        // One section, or a chart's worth of them.
        const parti = data.lotto ? data.lotto.map(Risolvi) : Risolvi(data.testi);
        self.postMessage({ id: data.id, parti, ms: performance.now() - inizio,
            memoria: nucleo.memory.buffer.byteLength });
    } catch (errore) {
        self.postMessage({ id: data.id, errore: "calcolo", dettaglio: String(errore) });
    }
});
