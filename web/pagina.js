"use strict";
// Moves the texts between the page and the core, and nothing else: every rule of the
// calculation is in the WebAssembly module.
(() => {
    const $ = (id) => document.getElementById(id);

    const campi = [$("Text1"), $("Text2"), $("Text3")];
    const pulsanti = [$("Command1"), $("Command2"), $("Command3"), $("CalcolaW"),
        $("CalcolaTolleranze"), $("TracciaZc")];

    // The module, carried in the page as base64 and made ready before anything is shown as
    // working, so that a press of "Calcola" is answered at once. Where it cannot run, the page
    // says so and its buttons stay off.
    let nucleo;
    let modulo;
    let sistema;
    try {
        const base64 = atob($("modulo").textContent.trim());
        const byte = new Uint8Array(base64.length);
        for (let i = 0; i < base64.length; i++) {
            byte[i] = base64.charCodeAt(i);
        }
        modulo = new WebAssembly.Module(byte);
        // The C library asks for a file system it never uses: every call says "not supported".
        sistema = {};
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
        Avvia();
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

    // A fresh instance of the core. WebAssembly memory only grows: after a long text, a new
    // instance is how the memory goes back.
    function Avvia() {
        nucleo = new WebAssembly.Instance(modulo, sistema).exports;
        nucleo._initialize?.();
    }
    const memoriaIniziale = nucleo.memory.buffer.byteLength;

    for (const campo of document.querySelectorAll('input[type="text"]')) {
        TestoLungo.Segui(campo);
    }
    const Testo = TestoLungo.Testo;

    // A result, and what a screen reader finds in its box before there is one.
    function Scrivi(uscita, testo) {
        uscita.textContent = testo;
        if (testo === "") {
            uscita.setAttribute("aria-description", "nessun risultato");
        } else {
            uscita.removeAttribute("aria-description");
        }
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

    // One call into the core: the texts (and any numbers after them) go in, `leggi` takes
    // what it needs from the outcome, and everything taken is given back, also when
    // something fails on the way.
    function ChiamaCon(calcolo, libera, testi, numeri, leggi) {
        const messi = [];
        try {
            for (const t of testi) {
                messi.push(Metti(t));
            }
            const esito = nucleo[calcolo](...messi.flat(), ...numeri);
            try {
                return leggi(esito);
            } finally {
                nucleo[libera](esito);
            }
        } finally {
            for (const [dove] of messi) {
                nucleo.morvessa_libera(dove);
            }
        }
    }

    function Parte(testo, lunghezza, esito, i) {
        return decodifica.decode(
            new Uint8Array(nucleo.memory.buffer, nucleo[testo](esito, i), nucleo[lunghezza](esito, i))
        );
    }

    // The outcome's first `parti` texts.
    function Chiama(calcolo, testo, lunghezza, libera, testi, parti) {
        return ChiamaCon(calcolo, libera, testi, [], (esito) =>
            Array.from({ length: parti }, (_, i) => Parte(testo, lunghezza, esito, i))
        );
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
    // What a screen reader says after a press, once: the one live region of the page. The
    // same words twice differ by a blank, so that they are said again.
    function Annuncia(testo) {
        annuncio.textContent = annuncio.textContent === testo ? `${testo}\u00a0` : testo;
    }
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
        const esito = Esito(() => CalcolaZcKv(...campi.map(Testo), Separatore()));
        if (esito === null) {
            return;
        }
        Scrivi(risultati[0], esito.zc);
        Scrivi(risultati[1], esito.kv);
        Annuncia(`Zc ${esito.zc} Ω, kv ${esito.kv}`);
    }

    function Azzera() {
        for (const campo of campi) {
            TestoLungo.Scrivi(campo, "");
        }
        for (const risultato of risultati) {
            Scrivi(risultato, "");
        }
        annuncio.textContent = "";
        if (nucleo.memory.buffer.byteLength > memoriaIniziale) {
            Avvia();
        }
    }

    // The program ends: the tab closes where the browser lets a page close it; elsewhere
    // the window goes, and a reload starts the program again.
    function Esci() {
        window.close();
        if (scatola.open) {
            scatola.close();
        }
        document.querySelector("main").hidden = true;
        $("Chiuso").hidden = false;
        $("Riapri").focus();
    }

    // The inverse, below the window: h and er come from the window's own fields.
    const obiettivo = $("TestoZcSintesi");
    const sintesi = [$("SintesiW"), $("SintesiZc"), $("SintesiKv")];
    const copia = $("CopiaW");
    let larghezzaTrovata = "";

    function CalcolaW() {
        const [h, er] = [Testo(campi[1]), Testo(campi[2])];
        const esito = Esito(() => CalcolaLarghezza(Testo(obiettivo), h, er, Separatore()));
        if (esito === null) {
            return;
        }
        larghezzaTrovata = esito.w;
        [esito.w, esito.zc, esito.kv].forEach((testo, i) => {
            Scrivi(sintesi[i], testo);
        });
        // As the fields show them: a long text by its preview.
        $("SintesiDati").textContent = `con h = ${campi[1].value} mm e εr = ${campi[2].value}`;
        Annuncia(`w ${esito.w} mm, Zc ${esito.zc} Ω, kv ${esito.kv}`);
        copia.disabled = false;
    }

    // The width goes into w as a field text, so that Calcola confirms it.
    function CopiaW() {
        TestoLungo.Scrivi(campi[0], larghezzaTrovata);
        campi[0].focus();
        campi[0].setSelectionRange(larghezzaTrovata.length, larghezzaTrovata.length);
    }

    // Tolerances, below Sintesi: w, h and er come from the window's fields too.
    const tolleranze = [$("TolW"), $("TolH"), $("TolEr")];
    const estremi = [$("TolZcMin"), $("TolZcMax"), $("TolKvMin"), $("TolKvMax")];

    function CalcolaTolleranze() {
        const esito = Esito(() => {
            const [messaggio, ...parti] = Chiama(
                "morvessa_tolleranze",
                "morvessa_tolleranze_testo",
                "morvessa_tolleranze_lunghezza",
                "morvessa_libera_tolleranze",
                [...campi.map(Testo), ...tolleranze.map(Testo), Separatore()],
                5
            );
            return { messaggio, parti };
        });
        if (esito === null) {
            return;
        }
        esito.parti.forEach((testo, i) => {
            Scrivi(estremi[i], testo);
        });
        const [zcMin, zcMax, kvMin, kvMax] = esito.parti;
        Annuncia(`Zc da ${zcMin} a ${zcMax} Ω, kv da ${kvMin} a ${kvMax}`);
    }

    // The chart: Zc against w, h or er from half the field's value to twice it. Every figure
    // comes from the core; the script only places them.
    const NomiParametri = ["w (mm)", "h (mm)", "εr"];
    const svg = $("GraficoSvg");
    const corpo = $("TabellaCurva").tBodies[0];
    let tabella = "";

    function LeggiCurva(passi) {
        const parametro = Number($("Parametro").value);
        return ChiamaCon(
            "morvessa_curva",
            "morvessa_libera_curva",
            [...campi.map(Testo), Testo($("ZcObiettivo")), Testo($("TolZc")), Separatore()],
            [parametro, passi],
            (c) => {
                const testo = (i) => Parte("morvessa_curva_testo", "morvessa_curva_lunghezza", c, i);
                const messaggio = testo(0);
                if (messaggio !== "") {
                    return { messaggio };
                }
                const n = nucleo.morvessa_curva_punti(c);
                const punti = Array.from({ length: n }, (_, i) => ({
                    x: nucleo.morvessa_curva_x(c, i),
                    zc: nucleo.morvessa_curva_zc(c, i),
                    dentro: nucleo.morvessa_curva_dentro(c, i) === 1,
                    testoX: testo(3 + 2 * i),
                    testoZc: testo(4 + 2 * i),
                }));
                return {
                    messaggio,
                    parametro,
                    punti,
                    banda: [nucleo.morvessa_curva_banda(c, 0), nucleo.morvessa_curva_banda(c, 1)],
                    testiBanda: [testo(1), testo(2)],
                    dentro: [nucleo.morvessa_curva_dentro_da(c, 0), nucleo.morvessa_curva_dentro_da(c, 1)],
                };
            }
        );
    }

    const SVG = "http://www.w3.org/2000/svg";
    function Elemento(nome, attributi, testo) {
        const e = document.createElementNS(SVG, nome);
        for (const [chiave, valore] of Object.entries(attributi)) {
            e.setAttribute(chiave, valore);
        }
        if (testo !== undefined) {
            e.textContent = testo;
        }
        return e;
    }

    function Disegna(curva) {
        // Drawn at the box's own width, so that its text stays readable on a phone and at
        // any zoom; 640 before the box is laid out, as when printing.
        const L = Math.max(240, Math.round(svg.getBoundingClientRect().width) || 640);
        const [A, sx, dx, su, giu] = [320, 64, 16, 28, 40];
        svg.setAttribute("viewBox", `0 0 ${L} ${A}`);
        const validi = curva.punti.filter((p) => !Number.isNaN(p.zc));
        const xs = curva.punti.map((p) => p.x);
        const ys = [...validi.map((p) => p.zc), ...curva.banda];
        const [x0, x1] = [Math.min(...xs), Math.max(...xs)];
        const [y0, y1] = [Math.min(...ys), Math.max(...ys)];
        const X = (x) => sx + ((x - x0) / (x1 - x0 || 1)) * (L - sx - dx);
        const Y = (y) => A - giu - ((y - y0) / (y1 - y0 || 1)) * (A - su - giu);
        // Runs of points with a Zc: a point the window refuses breaks the line.
        const tratti = (scelti) => {
            const linee = [];
            let corrente = [];
            for (const p of curva.punti) {
                if (!Number.isNaN(p.zc) && scelti(p)) {
                    corrente.push(`${X(p.x).toFixed(1)},${Y(p.zc).toFixed(1)}`);
                } else if (corrente.length > 0) {
                    linee.push(corrente);
                    corrente = [];
                }
            }
            if (corrente.length > 0) {
                linee.push(corrente);
            }
            return linee.map((l) => l.join(" "));
        };
        const pezzi = [
            Elemento("rect", {
                class: "banda",
                x: sx,
                width: L - sx - dx,
                y: Y(curva.banda[1]),
                height: Math.max(1, Y(curva.banda[0]) - Y(curva.banda[1])),
            }),
            Elemento("path", { class: "assi", d: `M${sx},${su}V${A - giu}H${L - dx}` }),
            ...tratti(() => true).map((l) => Elemento("polyline", { class: "linea", points: l })),
            ...tratti((p) => p.dentro).map((l) => Elemento("polyline", { class: "dentro", points: l })),
        ];
        const primo = curva.punti[0];
        const ultimo = curva.punti[curva.punti.length - 1];
        const nome = NomiParametri[curva.parametro];
        // The Zc scale: the band's ends and the highest and lowest Zc drawn, each as the core
        // wrote it, where there is room beside the band's.
        const etichette = [
            [curva.banda[0], curva.testiBanda[0]],
            [curva.banda[1], curva.testiBanda[1]],
        ];
        for (const p of validi.length > 0 ? [validi.reduce((a, b) => (b.zc > a.zc ? b : a)),
            validi.reduce((a, b) => (b.zc < a.zc ? b : a))] : []) {
            if (etichette.every(([y]) => Math.abs(Y(y) - Y(p.zc)) > 16)) {
                etichette.push([p.zc, p.testoZc]);
            }
        }
        pezzi.push(
            Elemento("text", { x: sx, y: A - 18 }, primo.testoX),
            Elemento("text", { x: L - dx, y: A - 18, "text-anchor": "end" }, ultimo.testoX),
            Elemento("text", { x: (L + sx) / 2, y: A - 4, "text-anchor": "middle" }, nome),
            ...etichette.map(([y, testo]) =>
                Elemento("text", { x: sx - 6, y: Y(y) + 4, "text-anchor": "end" }, testo)
            ),
            Elemento("text", { x: 4, y: 14 }, "Zc (Ω)")
        );
        svg.replaceChildren(...pezzi);
    }

    function TracciaZc(passi = 30) {
        const curva = Esito(() => LeggiCurva(passi));
        if (curva === null) {
            return;
        }
        // Shown before it is drawn, so that the chart takes the box's width.
        $("Grafico").hidden = false;
        $("Tabella").hidden = false;
        Disegna(curva);
        const nome = NomiParametri[curva.parametro];
        const simbolo = nome.split(" ")[0];
        const unita = curva.parametro === 2 ? "" : " mm";
        const [da, a] = curva.testiBanda;
        const primo = curva.punti[0].testoX;
        const ultimo = curva.punti[curva.punti.length - 1].testoX;
        $("GraficoDidascalia").textContent =
            `Zc al variare di ${simbolo} da ${primo} a ${ultimo}${unita}, in ${curva.punti.length} ` +
            `punti; la fascia è Zc tra ${da} e ${a} Ω.`;
        const [i, j] = curva.dentro;
        $("FinestraDiProcesso").textContent =
            i < 0
                ? `Nessun punto tracciato ha Zc tra ${da} e ${a} Ω.`
                : `Zc resta tra ${da} e ${a} Ω per ${simbolo} da ${curva.punti[i].testoX} a ` +
                  `${curva.punti[j].testoX}${unita}, tra i punti tracciati.`;
        $("TabellaX").textContent = nome;
        const righe = curva.punti.map((p) => {
            const riga = document.createElement("tr");
            for (const valore of [p.testoX, p.testoZc]) {
                const cella = document.createElement("td");
                cella.textContent = valore;
                riga.append(cella);
            }
            return riga;
        });
        corpo.replaceChildren(...righe);
        // As a spreadsheet pastes it: tab-separated, the locale's decimal mark.
        tabella = [`${nome}\tZc (Ω)`, ...curva.punti.map((p) => `${p.testoX}\t${p.testoZc}`)].join("\n") + "\n";
        $("CopiaTabella").disabled = false;
        Annuncia($("FinestraDiProcesso").textContent);
    }

    async function CopiaTabella() {
        try {
            await navigator.clipboard.writeText(tabella);
            Annuncia("Tabella copiata");
        } catch {
            MostraMessaggio("Il browser non ha permesso di copiare la tabella negli appunti.");
        }
    }

    $("CalcolaTolleranze").addEventListener("click", CalcolaTolleranze);
    $("TracciaZc").addEventListener("click", () => TracciaZc());
    $("CopiaTabella").addEventListener("click", CopiaTabella);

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
                parseFloat(getComputedStyle(e).fontSize) > Number(e.dataset.corpo) + 0.5
        );
        document.body.classList.toggle("colonna", stretto || pieno);
    }
    window.addEventListener("resize", Adatta);
    Adatta();
    document.fonts?.ready.then(Adatta);

    // Served from a web address, the page keeps itself for use with no network.
    // A new release takes over the cache as soon as it is installed; a page already open
    // then says so and reloads only when asked, so that nothing typed is lost.
    if (document.querySelector('link[rel="manifest"]') && "serviceWorker" in navigator &&
        location.protocol !== "file:") {
        const giaServita = navigator.serviceWorker.controller !== null;
        navigator.serviceWorker.addEventListener("controllerchange", () => {
            $("Aggiornamento").hidden = !giaServita;
        });
        navigator.serviceWorker.register("sw.js").catch(() => {});
    }
    $("Aggiorna").addEventListener("click", () => location.reload());
    $("Riapri").addEventListener("click", () => location.reload());

    // For the page's own tests: how much memory the core holds.
    globalThis.Morvessa = Object.freeze({
        memoria: () => nucleo.memory.buffer.byteLength,
        traccia: (passi) => TracciaZc(passi),
    });

    // As on the desktop: the focus in the first field, the cursor after its text.
    campi[0].focus();
    campi[0].setSelectionRange(campi[0].value.length, campi[0].value.length);
})();
