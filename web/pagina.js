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

    // What Aggiorna kept of every field, put back once.
    try {
        const tenuti = JSON.parse(sessionStorage.getItem("morvessa-campi") ?? "null");
        sessionStorage.removeItem("morvessa-campi");
        for (const [id, testo] of Object.entries(tenuti ?? {})) {
            const campo = $(id);
            if (campo instanceof HTMLInputElement) {
                TestoLungo.Scrivi(campo, testo);
            } else if (campo instanceof HTMLSelectElement) {
                campo.value = testo;
            }
        }
    } catch {
        // No storage for this page: it starts as it always starts.
    }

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

    // One call into the core: the texts (and any numbers after them) go in, and the outcome
    // comes back in the one shape that every entry point shares (web/ponte.hpp): its code,
    // then its texts and numbers in the order that web/ponte.cpp names beside the entry
    // point. Everything taken is given back, also when something fails on the way.
    function Chiama(calcolo, testi, numeri = []) {
        const messi = [];
        try {
            for (const t of testi) {
                messi.push(Metti(t));
            }
            const esito = nucleo[calcolo](...messi.flat(), ...numeri);
            try {
                const testo = (i) =>
                    decodifica.decode(
                        new Uint8Array(
                            nucleo.memory.buffer,
                            nucleo.morvessa_testo(esito, i),
                            nucleo.morvessa_lunghezza(esito, i)
                        )
                    );
                return {
                    codice: nucleo.morvessa_codice(esito),
                    testi: Array.from({ length: nucleo.morvessa_testi(esito) }, (_, i) => testo(i)),
                    numeri: Array.from({ length: nucleo.morvessa_numeri(esito) }, (_, i) =>
                        nucleo.morvessa_numero(esito, i)
                    ),
                };
            } finally {
                nucleo.morvessa_libera_esito(esito);
            }
        } finally {
            for (const [dove] of messi) {
                nucleo.morvessa_libera(dove);
            }
        }
    }

    // A panel's call: its message, then the texts of its result boxes, in the order of the
    // core's table of figures.
    function Risultati(calcolo, testi) {
        const { codice, testi: [messaggio, ...parti] } = Chiama(calcolo, [...testi, Separatore()]);
        return { codice, messaggio, parti };
    }

    // The boxes, each given its text; and what a screen reader says of a list of them: each
    // name with its box's line ("Zc da 44,80 a 55,64 Ω").
    function Mostra(uscite, parti) {
        uscite.forEach((uscita, i) => Scrivi(uscita, parti[i]));
    }
    const Detti = (elenco) =>
        [...elenco.children].map((d) => `${d.firstChild.textContent} ${d.lastChild.textContent}`).join(", ");
    const Uscite = (elenco) => [...elenco.querySelectorAll("output")];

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

    // The board a panel's figures belong to, as the window's fields show it, with the
    // results' decimal mark.
    const NomiCampi = [["w", " mm"], ["h", " mm"], ["εr", ""]];
    function Scheda(quali) {
        const s = Separatore();
        return "per " + quali.map((i) => {
            const [nome, unita] = NomiCampi[i];
            return `${nome} = ${campi[i].value.replace(".", s)}${unita}`;
        }).join(", ");
    }

    // What each panel's figures were worked out from. When any of it changes, or Azzera is
    // pressed, they are cleared, on screen and on paper alike: a figure in grey would still
    // read as current to a screen reader, in high contrast and in print, and working it out
    // again at every key would open a message for every half-typed number.
    const pannelli = [];
    function Pannello(fonti, svuota) {
        const pannello = { fonti, svuota, da: null };
        pannelli.push(pannello);
        return pannello;
    }
    function Fatto(pannello) {
        pannello.da = pannello.fonti();
    }
    function Controlla() {
        for (const p of pannelli) {
            if (p.da !== null && p.fonti().some((t, i) => t !== p.da[i])) {
                p.da = null;
                p.svuota();
            }
        }
    }
    document.addEventListener("input", Controlla, true);
    document.addEventListener("change", Controlla, true);
    const Cambiati = (pulsante) => `Dati cambiati: premi ${pulsante} per i risultati dei nuovi dati.`;

    // The window's result boxes, in the table's order: the generator names each box's figure,
    // as a screen reader hears it ("Zc @ Ω", @ for the text).
    const risultati = [...document.querySelectorAll("[data-g]")];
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
        if (esito.codice !== 0) {
            MostraMessaggio(esito.messaggio);
            return null;
        }
        return esito;
    }

    function Calcola() {
        const esito = Esito(() => Risultati("morvessa_calcola", campi.map(Testo)));
        if (esito === null) {
            return;
        }
        Mostra(risultati, esito.parti);
        Annuncia(risultati.map((r, i) => r.dataset.g.replace("@", esito.parti[i])).join(", "));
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
        Controlla();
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
    const elencoSintesi = $("SintesiRisultati");
    const sintesi = Uscite(elencoSintesi);
    const copia = $("CopiaW");
    let larghezzaTrovata = "";

    function CalcolaW() {
        const [h, er] = [Testo(campi[1]), Testo(campi[2])];
        const esito = Esito(() => Risultati("morvessa_sintesi", [Testo(obiettivo), h, er]));
        if (esito === null) {
            return;
        }
        larghezzaTrovata = esito.parti[0];
        Mostra(sintesi, esito.parti);
        // As the fields show them: a long text by its preview.
        $("SintesiDati").textContent = Scheda([1, 2]);
        Annuncia(Detti(elencoSintesi));
        copia.disabled = false;
        Fatto(pannelloSintesi);
    }
    const pannelloSintesi = Pannello(
        () => [Testo(campi[1]), Testo(campi[2]), Testo(obiettivo)],
        () => {
            for (const uscita of sintesi) {
                Scrivi(uscita, "");
            }
            larghezzaTrovata = "";
            copia.disabled = true;
            $("SintesiDati").textContent = Cambiati("Calcola w");
        }
    );

    // The width goes into w as a field text, so that Calcola confirms it.
    function CopiaW() {
        TestoLungo.Scrivi(campi[0], larghezzaTrovata);
        campi[0].focus();
        campi[0].setSelectionRange(larghezzaTrovata.length, larghezzaTrovata.length);
        Controlla();
    }

    // Tolerances, below Sintesi: w, h and er come from the window's fields too.
    const tolleranze = [$("TolW"), $("TolH"), $("TolEr")];
    const elencoTolleranze = $("TolleranzeDati").previousElementSibling;
    const estremi = Uscite(elencoTolleranze);

    function CalcolaTolleranze() {
        const esito = Esito(() =>
            Risultati("morvessa_tolleranze", [...campi, ...tolleranze].map(Testo)));
        if (esito === null) {
            return;
        }
        Mostra(estremi, esito.parti);
        $("TolleranzeDati").textContent = Scheda([0, 1, 2]);
        Annuncia(Detti(elencoTolleranze));
        Fatto(pannelloTolleranze);
    }
    const pannelloTolleranze = Pannello(
        () => [...campi.map(Testo), ...tolleranze.map(Testo)],
        () => {
            for (const uscita of estremi) {
                Scrivi(uscita, "");
            }
            $("TolleranzeDati").textContent = Cambiati("Calcola tolleranze");
        }
    );

    // The chart: Zc against w, h or er from half the field's value to twice it. Every figure
    // comes from the core; the script only places them.
    const NomiParametri = ["w (mm)", "h (mm)", "εr"];
    const svg = $("GraficoSvg");
    const corpo = $("TabellaCurva").tBodies[0];
    let tabella = "";
    let curvaTracciata = null;

    function LeggiCurva(passi) {
        const parametro = Number($("Parametro").value);
        const { codice, testi, numeri } = Chiama(
            "morvessa_curva",
            [...campi.map(Testo), Testo($("ZcObiettivo")), Testo($("TolZc")), Separatore()],
            [parametro, passi]
        );
        const messaggio = testi[0];
        if (codice !== 0) {
            return { codice, messaggio };
        }
        // The order of web/ponte.cpp's morvessa_curva: the band, the counts, the points, the runs.
        const [bassa, alta, n, quanti] = numeri;
        const punti = Array.from({ length: n }, (_, i) => ({
            x: numeri[4 + 2 * i],
            zc: numeri[5 + 2 * i],
            testoX: testi[3 + 2 * i],
            testoZc: testi[4 + 2 * i],
        }));
        const tratti = Array.from({ length: quanti }, (_, r) => {
            const da = 4 + 2 * n + 8 * r;
            const estremo = (e) => ({
                x: numeri[da + 3 * e],
                zc: numeri[da + 3 * e + 1],
                come: numeri[da + 3 * e + 2],
                testo: testi[3 + 2 * n + 2 * r + e],
            });
            return {
                estremi: [estremo(0), estremo(1)],
                primo: numeri[da + 6],
                ultimo: numeri[da + 7],
            };
        });
        return {
            codice,
            messaggio,
            parametro,
            punti,
            tratti,
            banda: [bassa, alta],
            testiBanda: [testi[1], testi[2]],
        };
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

    // Round steps for a scale's ticks (1, 2, 2.5 or 5 times a power of ten), at most about
    // `quante` of them between a and b, each written with the results' decimal mark. Only
    // where the marks go: no figure of the line.
    function Tacche(a, b, quante) {
        const grezzo = (b - a) / Math.max(1, quante) || Math.abs(a) || 1;
        const potenza = 10 ** Math.floor(Math.log10(grezzo));
        const fattore = [1, 2, 2.5, 5, 10].find((f) => f * potenza >= grezzo * (1 - 1e-9));
        const passo = fattore * potenza;
        const decimali =
            Math.max(0, -Math.floor(Math.log10(passo) + 1e-9) + (fattore === 2.5 ? 1 : 0));
        const s = Separatore();
        const tacche = [];
        for (let k = Math.ceil(a / passo - 1e-9); k <= Math.floor(b / passo + 1e-9); k++) {
            tacche.push({ v: k * passo, testo: (k * passo).toFixed(decimali).replace(".", s) });
        }
        return { tacche, passo };
    }

    function Disegna(curva) {
        // Drawn at the box's own width, so that its text stays readable on a phone and at
        // any zoom; 640 before the box is laid out, as when printing.
        const L = Math.max(240, Math.round(svg.getBoundingClientRect().width) || 640);
        const [A, sx, dx, su, giu] = [320, 64, 20, 28, 44];
        svg.setAttribute("viewBox", `0 0 ${L} ${A}`);
        // The field solver's Zc at the same points, where the site's panel has added it.
        const campo = (curva.campo ?? []).map((zc, i) => ({ x: curva.punti[i].x, zc }));
        const validi = [...curva.punti, ...campo].filter((p) => !Number.isNaN(p.zc));
        const xs = curva.punti.map((p) => p.x);
        const [x0, x1] = [Math.min(...xs), Math.max(...xs)];
        const ys = [...validi.map((p) => p.zc), ...curva.banda];
        const scalaY = Tacche(Math.min(...ys), Math.max(...ys), Math.floor((A - su - giu) / 40));
        const y0 = Math.floor(Math.min(...ys) / scalaY.passo) * scalaY.passo;
        const y1 = Math.ceil(Math.max(...ys) / scalaY.passo) * scalaY.passo;
        const taccheY = Tacche(y0, y1, Math.floor((A - su - giu) / 40)).tacche;
        const taccheX = Tacche(x0, x1, Math.floor((L - sx - dx) / 70)).tacche;
        const X = (x) => sx + ((x - x0) / (x1 - x0 || 1)) * (L - sx - dx);
        const Y = (y) => A - giu - ((y - y0) / (y1 - y0 || 1)) * (A - su - giu);
        const Punto = (x, y) => `${X(x).toFixed(1)},${Y(y).toFixed(1)}`;
        // Runs of points with a Zc: a point the window refuses breaks the line.
        const Linee = (punti) => {
            const linee = [[]];
            for (const p of punti) {
                if (!Number.isNaN(p.zc)) {
                    linee.at(-1).push(Punto(p.x, p.zc));
                } else if (linee.at(-1).length > 0) {
                    linee.push([]);
                }
            }
            return linee.filter((l) => l.length > 0);
        };
        const linee = Linee(curva.punti);
        // Inside the band: from crossing to crossing, through the points between.
        const dentro = curva.tratti.map((t) => [
            Punto(t.estremi[0].x, t.estremi[0].zc),
            ...curva.punti.slice(t.primo, t.ultimo + 1).map((p) => Punto(p.x, p.zc)),
            Punto(t.estremi[1].x, t.estremi[1].zc),
        ]);
        const [basso, alto] = [Y(curva.banda[0]), Y(curva.banda[1])];
        const Tratto = (classe, d) => Elemento("path", { class: classe, d });
        const Scritta = (x, y, ancora, testo) =>
            Elemento("text", { x, y, "text-anchor": ancora }, testo);
        const [destra, fondo] = [L - dx, A - giu];
        const pezzi = [
            Elemento("rect", {
                class: "banda", x: sx, width: destra - sx, y: alto, height: Math.max(0, basso - alto),
            }),
            ...taccheY.map((t) => Tratto("griglia", `M${sx},${Y(t.v).toFixed(1)}H${destra}`)),
            ...taccheX.map((t) => Tratto("griglia", `M${X(t.v).toFixed(1)},${su}V${fondo}`)),
            ...[basso, alto].map((y) => Tratto("bordo", `M${sx},${y.toFixed(1)}H${destra}`)),
            Tratto("assi", `M${sx},${su}V${fondo}H${destra}`),
            ...taccheY.map((t) => Tratto("assi", `M${sx - 5},${Y(t.v).toFixed(1)}H${sx}`)),
            ...taccheX.map((t) => Tratto("assi", `M${X(t.v).toFixed(1)},${fondo}v5`)),
            ...linee.map((l) => Elemento("polyline", { class: "linea", points: l.join(" ") })),
            ...Linee(campo).map((l) => Elemento("polyline", { class: "campo", points: l.join(" ") })),
            ...dentro.map((l) => Elemento("polyline", { class: "dentro", points: l.join(" ") })),
            ...taccheY.map((t) => Scritta(sx - 8, Y(t.v) + 4, "end", t.testo)),
            ...taccheX.map((t) => Scritta(X(t.v), fondo + 19, "middle", t.testo)),
            Scritta((L + sx) / 2, A - 4, "middle", NomiParametri[curva.parametro]),
            Scritta(4, 14, "start", "Zc (Ω)"),
        ];
        svg.replaceChildren(...pezzi);
    }

    // Drawn again when its box changes width: a phone turned, a window resized, a zoom.
    let larghezzaDisegnata = 0;
    new ResizeObserver(([voce]) => {
        const larghezza = Math.round(voce.contentRect.width);
        if (curvaTracciata !== null && larghezza > 0 && larghezza !== larghezzaDisegnata) {
            larghezzaDisegnata = larghezza;
            Disegna(curvaTracciata);
        }
    }).observe($("Grafico"));

    // The sentence under the chart: where Zc stays in the band, found on the curve, and where
    // the band or the window's range runs past what is drawn.
    function Frase(curva) {
        const simbolo = NomiParametri[curva.parametro].split(" ")[0];
        const unita = curva.parametro === 2 ? "" : " mm";
        const [da, a] = curva.testiBanda;
        const frasi = [];
        if (curva.tratti.length === 0) {
            frasi.push(`Nessun tratto della curva ha Zc tra ${da} e ${a} Ω.`);
        } else {
            const tratti = curva.tratti.map(
                (t) => `da ${t.estremi[0].testo} a ${t.estremi[1].testo}${unita}`);
            frasi.push(`Zc resta tra ${da} e ${a} Ω per ${simbolo} ${tratti.join(" e ")}, ` +
                "dove la curva incrocia la fascia.");
        }
        for (const t of curva.tratti) {
            for (const e of t.estremi) {
                const dove = `A ${simbolo} = ${e.testo}${unita}`;
                if (e.come === 1) {
                    frasi.push(`${dove}, fine del grafico, Zc è ancora nella fascia: la fascia ` +
                        "continua oltre il tratto tracciato.");
                } else if (e.come === 2) {
                    frasi.push(`${dove} la finestra smette di dare Zc, e con essa la fascia.`);
                }
            }
        }
        // Points the window refuses: where the line stops.
        let inizio = -1;
        curva.punti.forEach((p, i) => {
            const manca = Number.isNaN(p.zc);
            if (manca && inizio < 0) {
                inizio = i;
            }
            if (inizio >= 0 && (!manca || i === curva.punti.length - 1)) {
                const fine = manca ? i : i - 1;
                const [primo, ultimo] = [curva.punti[inizio].testoX, curva.punti[fine].testoX];
                frasi.push(`Per ${simbolo} da ${primo} a ${ultimo}${unita} la finestra non dà Zc: lì la ` +
                    "linea manca.");
                inizio = -1;
            }
        });
        return frasi.join(" ");
    }

    function TracciaZc(passi = 30) {
        const curva = Esito(() => LeggiCurva(passi));
        if (curva === null) {
            return;
        }
        // Shown before it is drawn, so that the chart takes the box's width.
        $("Grafico").hidden = false;
        $("Tabella").hidden = false;
        curvaTracciata = curva;
        larghezzaDisegnata = Math.round($("Grafico").getBoundingClientRect().width);
        Disegna(curva);
        const nome = NomiParametri[curva.parametro];
        const simbolo = nome.split(" ")[0];
        const unita = curva.parametro === 2 ? "" : " mm";
        const [da, a] = curva.testiBanda;
        const primo = curva.punti[0].testoX;
        const ultimo = curva.punti[curva.punti.length - 1].testoX;
        $("GraficoDidascalia").textContent =
            `Zc al variare di ${simbolo} da ${primo} a ${ultimo}${unita}, ${Scheda([0, 1, 2])}, in ` +
            `${curva.punti.length} punti; la fascia è Zc tra ${da} e ${a} Ω.`;
        $("FinestraDiProcesso").textContent = Frase(curva);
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
        tabella = [`${nome}\tZc (Ω)`, ...curva.punti.map((p) => `${p.testoX}\t${p.testoZc}`)]
            .join("\n") + "\n";
        $("CopiaTabella").disabled = false;
        Annuncia($("FinestraDiProcesso").textContent);
        Fatto(pannelloGrafico);
    }
    const pannelloGrafico = Pannello(
        () => [...campi.map(Testo), $("Parametro").value, Testo($("ZcObiettivo")), Testo($("TolZc"))],
        () => {
            curvaTracciata = null;
            $("Grafico").hidden = true;
            $("Tabella").hidden = true;
            svg.replaceChildren();
            corpo.replaceChildren();
            tabella = "";
            $("CopiaTabella").disabled = true;
            $("FinestraDiProcesso").textContent = Cambiati("Traccia Zc");
        }
    );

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

    // Where the window does not fit at its size (a narrow screen, a zoomed page) the style
    // sheet itself shows the same controls in one column, from the first paint. Only where a
    // label's text does not fit its box (a larger minimum font, other fonts), which no media
    // query tells, does the script choose the column.
    const form = $("Form1");
    function Adatta() {
        document.body.classList.remove("colonna");
        if (getComputedStyle(form).display === "flex") {
            return;
        }
        // A text wider than its box, or drawn larger than the window's size for it.
        const pieno = [...form.querySelectorAll(".etichetta:not(.risultato)")].some(
            (e) =>
                e.scrollWidth > e.clientWidth + 1 ||
                parseFloat(getComputedStyle(e).fontSize) > Number(e.dataset.corpo) + 0.5
        );
        document.body.classList.toggle("colonna", pieno);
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
            const notizia = $("Aggiornamento");
            if (!giaServita || notizia.childElementCount > 0) {
                return;
            }
            // Written once into the status region that was there from the start, so that a
            // screen reader says it once; it stands over the page's foot, and the page gets
            // room below so that nothing is hidden under it.
            const pulsante = document.createElement("button");
            pulsante.type = "button";
            pulsante.id = "Aggiorna";
            pulsante.textContent = "Aggiorna";
            pulsante.addEventListener("click", Aggiorna);
            const testo = document.createElement("span");
            testo.textContent = "È disponibile una nuova versione";
            notizia.replaceChildren(testo, " ", pulsante);
            document.documentElement.classList.add("aggiornabile");
            // A field being typed in that the notice now covers comes up above it.
            const attivo = document.activeElement;
            if (attivo instanceof HTMLElement && attivo.getBoundingClientRect().bottom >
                notizia.getBoundingClientRect().top) {
                attivo.scrollIntoView({ block: "nearest" });
            }
        });
        navigator.serviceWorker.register("sw.js").catch(() => {});
    }
    // The new release, with every field as it was typed.
    function Aggiorna() {
        const tenuti = {};
        for (const campo of document.querySelectorAll('input[type="text"], select')) {
            tenuti[campo.id] = campo instanceof HTMLSelectElement ? campo.value : Testo(campo);
        }
        try {
            sessionStorage.setItem("morvessa-campi", JSON.stringify(tenuti));
        } catch {
            // Too much to keep (a text of many megabytes): the page says so before it goes.
            const domanda = "I testi sono troppo lunghi da tenere: aggiornare comunque e perderli?";
            if (!window.confirm(domanda)) {
                return;
            }
        }
        location.reload();
    }
    $("Riapri").addEventListener("click", () => location.reload());

    // What the site's field solver panel (campo.js) takes from the page.
    globalThis.MorvessaPagina = Object.freeze({
        Pannello, Cambiati, Annuncia, MostraMessaggio, Separatore, Scrivi, Elemento, Testo,
        Curva: () => curvaTracciata,
        Ridisegna: () => curvaTracciata && Disegna(curvaTracciata),
        Campi: () => campi.map(Testo),
    });

    // For the page's own tests: how much memory the core holds.
    globalThis.Morvessa = Object.freeze({
        memoria: () => nucleo.memory.buffer.byteLength,
        traccia: (passi) => TracciaZc(passi),
    });

    // As on the desktop: the focus in the first field, the cursor after its text.
    campi[0].focus();
    campi[0].setSelectionRange(campi[0].value.length, campi[0].value.length);
})();
