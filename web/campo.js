"use strict";
// The site's field solver panel, in the site's page after the page's own script: its section
// drawn to scale as it is typed, and its figures, which come from the solver's own module in a
// worker, loaded at the first press. The page in one file has no such module: there the panel
// only says what it needs.
(() => {
    const P = globalThis.MorvessaPagina;
    if (P === undefined || typeof Worker === "undefined" || typeof WebAssembly === "undefined") {
        return;
    }
    const $ = (id) => document.getElementById(id);
    const geometria = $("CampoGeometria");
    const campi = ["CampoW", "CampoH", "CampoEr", "CampoT", "CampoS", "CampoM", "CampoEm", "CampoF"]
        .map($);
    const [W, H, ER, T, S, M, EM, F] = campi;
    const pulsante = $("CalcolaCampo");
    const dati = $("CampoDati");
    // The panel's outputs, each named by the core beside its figure.
    const uscite = ["CampoZc", "CampoEpsEff", "CampoKv", "CampoErrore", "CampoZcTabelle",
        "CampoScarto", "CampoZodd", "CampoZeven", "CampoZdiff", "CampoZcomm"].map($);

    $("CampoStato").hidden = true;
    $("CampoCorpo").hidden = false;
    pulsante.disabled = false;

    // The solver's own thread, started at the first request and again after a failure; each
    // request is answered once, a failure answering every one still waiting.
    let lavoro = null;
    let numero = 0;
    const MemoriaMassima = 64 * 1024 * 1024;
    const attese = new Map();
    function Fallito(errore) {
        lavoro?.terminate();
        lavoro = null;
        const rimaste = [...attese.values()];
        attese.clear();
        for (const risposta of rimaste) {
            risposta({ errore });
        }
    }
    function Chiedi(dati, risposta) {
        if (lavoro === null) {
            lavoro = new Worker("campo-lavoro.js");
            lavoro.addEventListener("message", ({ data }) => {
                if (data.errore !== undefined) {
                    Fallito(data.errore);
                    return;
                }
                const attesa = attese.get(data.id);
                attese.delete(data.id);
                attesa?.(data);
                // WebAssembly memory only grows: after a large section (a pair at w/h 0.01 takes
                // 150 MB), a new worker is how it goes back.
                if (data.memoria > MemoriaMassima && attese.size === 0) {
                    lavoro.terminate();
                    lavoro = null;
                }
            });
            lavoro.addEventListener("error", () => Fallito("modulo"));
        }
        numero += 1;
        attese.set(numero, risposta);
        lavoro.postMessage({ id: numero, ...dati });
        return numero;
    }
    const Guasto = (errore) => P.MostraMessaggio(errore === "modulo"
        ? "Il risolutore di campo non si è potuto caricare: serve il file morvessa-campo.wasm " +
          "del sito. Con la rete, ricarica la pagina e riprova."
        : "Questo calcolo non si è potuto fare: il browser non ha dato abbastanza memoria.");
    let richiesta = 0;

    const Fonti = () => [geometria.value, ...campi.map(P.Testo)];

    // The drawing's numbers, as typed: only where the shapes go, never a figure.
    function Misura(campo) {
        let t = P.Testo(campo).trim();
        if ((t.match(/,/g) ?? []).length === 1 && !t.includes(".")) {
            t = t.replace(",", ".");
        }
        return t === "" ? 0 : Number(t);
    }

    const svg = $("CampoSvg");
    // The field's lines of the last solved section, while the fields still say that section:
    // thin lines over the board and under the copper, told in a sentence under the drawing.
    let linee = null;
    const legenda = document.createElement("p");
    legenda.id = "CampoLegenda";
    legenda.hidden = true;
    $("CampoFigura").after(legenda);
    const contrasto = matchMedia("(forced-colors: active)");
    function Equipotenziali(X, Y, riquadro) {
        // Per line: its level, its number of points, then their x, y in mm (ponte_campo.cpp).
        const numeri = linee.numeri;
        const tratti = new Map();
        for (let k = 1, n = 0; n < numeri[0]; n++) {
            const [livello, punti] = [numeri[k], numeri[k + 1]];
            let d = tratti.get(livello) ?? "";
            for (let i = 0; i < punti; i++) {
                d += `${i === 0 ? "M" : "L"}${X(numeri[k + 2 + 2 * i])},${Y(numeri[k + 3 + 2 * i])}`;
            }
            tratti.set(livello, d);
            k += 2 + 2 * punti;
        }
        const forzati = contrasto.matches;
        const gruppo = P.Elemento("g", {
            class: "equipotenziali", "aria-hidden": "true", "clip-path": "url(#CampoTaglio)",
            fill: "none", stroke: forzati ? "CanvasText" : "#2f6fd0", "stroke-width": "1.25",
            ...(forzati ? { "stroke-dasharray": "4 3" } : {}),
        });
        gruppo.append(...[...tratti.values()].map((d) => P.Elemento("path", { d })));
        const taglio = P.Elemento("clipPath", { id: "CampoTaglio" });
        taglio.append(P.Elemento("rect", riquadro));
        return [taglio, gruppo];
    }
    function Disegna() {
        if (linee !== null && Fonti().some((t, i) => t !== linee.fonti[i])) {
            linee = null;
        }
        legenda.hidden = linee === null;
        const [w, h, t, s, m, f] = [W, H, T, S, M, F].map(Misura);
        const stripline = geometria.value === "stripline";
        const coppia = P.Testo(S).trim() !== "";
        const didascalia = $("CampoDidascalia");
        if (![w, h, t, s, m, f].every(Number.isFinite) || !(w > 0 && h > 0) || t < 0 || m < 0 ||
            (coppia && !(s > 0))) {
            svg.replaceChildren();
            didascalia.textContent = "Il disegno aspetta w e h maggiori di zero e gli altri dati validi.";
            return;
        }
        const maschera = stripline ? 0 : m;
        const cima = f > 0 ? Math.max(0, w - (2 * t) / f) : w;
        // The strips' left edges, in mm from the middle.
        const piste = coppia ? [-(s / 2 + w), s / 2] : [-w / 2];
        const estremo = coppia ? s / 2 + w : w / 2;
        const alto = stripline ? 2 * h : h + t + maschera + 0.8 * Math.max(h, t);
        const L = Math.max(240, Math.round(svg.getBoundingClientRect().width) || 640);
        const margine = 12;
        // One scale for both axes, within 280 px of height; the board across the whole width.
        const scala = Math.min((L - 2 * margine) / (2 * (estremo + maschera + 2 * h)),
            (280 - 2 * margine - 8) / alto);
        const mezzo = (L - 2 * margine) / (2 * scala);
        const A = Math.round(alto * scala + 2 * margine + 8);
        svg.setAttribute("viewBox", `0 0 ${L} ${A}`);
        const X = (x) => (L / 2 + x * scala).toFixed(1);
        const Y = (y) => (A - margine - 4 - y * scala).toFixed(1);
        const Rettangolo = (classe, x0, x1, y0, y1) => P.Elemento("path", {
            class: classe, d: `M${X(x0)},${Y(y0)}H${X(x1)}V${Y(y1)}H${X(x0)}Z`,
        });
        const pezzi = [Rettangolo("vetronite", -mezzo, mezzo, 0, stripline ? 2 * h : h)];
        const base = stripline ? h - t / 2 : h;
        if (maschera > 0) {
            pezzi.push(Rettangolo("maschera", -mezzo, mezzo, h, h + maschera));
            for (const x of piste) {
                pezzi.push(Rettangolo("maschera", x - maschera, x + w + maschera, h, h + t + maschera));
            }
        }
        if (linee !== null) {
            pezzi.push(...Equipotenziali(X, Y, {
                x: X(-mezzo), y: Y(alto), width: (2 * mezzo * scala).toFixed(1),
                height: (alto * scala).toFixed(1),
            }));
        }
        for (const x of piste) {
            const rientro = (w - cima) / 2;
            pezzi.push(P.Elemento("path", {
                class: "rame",
                d: `M${X(x)},${Y(base)}H${X(x + w)}L${X(x + w - rientro)},${Y(base + t)}` +
                    `H${X(x + rientro)}Z`,
            }));
        }
        pezzi.push(P.Elemento("path", { class: "massa", d: `M${X(-mezzo)},${Y(0)}H${X(mezzo)}` }));
        if (stripline) {
            pezzi.push(P.Elemento("path", { class: "massa", d: `M${X(-mezzo)},${Y(2 * h)}H${X(mezzo)}` }));
        }
        svg.replaceChildren(...pezzi);
        const testo = (campo) => P.Testo(campo).trim();
        const parti = [
            stripline ? "Stripline in scala: tra due piani di massa a 2 h" : "Microstriscia in scala: sopra un piano di massa",
            coppia ? `due piste larghe ${testo(W)} mm a ${testo(S)} mm l'una dall'altra`
                : `una pista larga ${testo(W)} mm`,
            `rame spesso ${testo(T) || "0"} mm` + (f > 0 ? `, fattore di incisione ${testo(F)}` : ""),
            `vetronite di ${testo(H)} mm`,
        ];
        if (maschera > 0) {
            parti.push(`solder mask di ${testo(M)} mm`);
        }
        didascalia.textContent = parti.join(", ") + ".";
    }
    for (const campo of [geometria, ...campi]) {
        campo.addEventListener("input", Disegna);
        campo.addEventListener("change", Disegna);
    }
    new ResizeObserver(Disegna).observe($("CampoFigura"));
    contrasto.addEventListener("change", Disegna);
    Disegna();

    function Svuota(testo) {
        for (const uscita of uscite) {
            P.Scrivi(uscita, "");
        }
        dati.textContent = testo;
    }
    const pannello = P.Pannello(Fonti, () => Svuota(P.Cambiati("Calcola la sezione")));

    const Nomi = [["w", " mm", W], ["h", " mm", H], ["εr", "", ER], ["t", " mm", T], ["s", " mm", S],
        ["solder mask", " mm", M], ["εr del solder mask", "", EM], ["fattore di incisione", "", F]];
    // The section the figures belong to, as typed: the mask's permittivity only with a mask.
    function Scheda(inviati) {
        const s = P.Separatore();
        const [, ...testi] = inviati.map((t) => t.trim());
        const voci = Nomi.map(([nome, unita, campo], i) => [nome, unita, campo, testi[i]])
            .filter(([, , campo, testo]) => testo !== "" && (campo !== EM || testi[5] !== ""));
        return `per ${inviati[0]}, ` +
            voci.map(([nome, unita, , testo]) => `${nome} = ${testo.replace(".", s)}${unita}`).join(", ");
    }

    // The figures of an answer by their outputs' ids: after the two messages, each id and its text.
    function Figure(parti) {
        const figure = {};
        for (let i = 2; i + 1 < parti.length; i += 2) {
            figure[parti[i]] = parti[i + 1];
        }
        return figure;
    }

    // Only the last press's answer counts.
    function Risposta(id, inviati, { parti, errore, ms }) {
        if (id !== richiesta) {
            return;
        }
        pulsante.removeAttribute("aria-busy");
        if (errore !== undefined) {
            Svuota("");
            Guasto(errore);
            return;
        }
        // Typed over while it was being solved: these figures are not of the fields any more.
        if (Fonti().some((t, i) => t !== inviati[i])) {
            Svuota(P.Cambiati("Calcola la sezione"));
            return;
        }
        const [messaggio, tabelle] = parti;
        const figure = Figure(parti);
        if (messaggio !== "") {
            Svuota("");
            P.MostraMessaggio(messaggio);
            return;
        }
        const coppia = figure.CampoZodd !== "";
        $("CampoSingola").hidden = coppia;
        $("CampoCoppia").hidden = !coppia;
        for (const [uscita, testo] of Object.entries(figure)) {
            P.Scrivi($(uscita), testo);
        }
        dati.textContent = Scheda(inviati) + "." + (tabelle !== "" ? ` ${tabelle}` : "");
        dati.dataset.ms = String(Math.round(ms));
        const { CampoZc: zc, CampoEpsEff: eps, CampoKv: kv, CampoErrore: err, CampoZcTabelle: zcT,
            CampoScarto: scarto, CampoZodd: zo, CampoZeven: ze, CampoZdiff: zd, CampoZcomm: zk } = figure;
        P.Annuncia(coppia
            ? `Zodd ${zo} Ω, Zeven ${ze} Ω, Zdiff ${zd} Ω, Zcomm ${zk} Ω, errore stimato ${err} %`
            : `Zc ${zc} Ω, εeff ${eps}, kv ${kv}, errore stimato ${err} %` +
              (zcT !== "" ? `, Zc tabelle ${zcT} Ω, differenza ${scarto} %` : ""));
        pannello.da = inviati;
    }

    // The field's lines come after the figures, from the same worker; only the last press's
    // count, and only while the fields are as they were sent.
    let richiestaLinee = 0;
    function RispostaLinee(id, inviati, { numeri, messaggio, errore, ms }) {
        if (id !== richiestaLinee || errore !== undefined || messaggio !== "" ||
            Fonti().some((t, i) => t !== inviati[i])) {
            return;
        }
        linee = { fonti: inviati, numeri };
        const s = P.Separatore();
        legenda.textContent = P.Testo(S).trim() !== ""
            ? `Le linee sottili sono le equipotenziali del modo dispari, con le piste a +1 V e ` +
              `−1 V e la massa a 0 V: a ±0${s}1, ±0${s}2 … ±0${s}9 V.`
            : `Le linee sottili sono le equipotenziali del campo, con la pista a 1 V e la massa ` +
              `a 0 V: a 0${s}1, 0${s}2 … 0${s}9 V.`;
        dati.dataset.msLinee = String(Math.round(ms));
        Disegna();
    }

    // The button stays on while it solves, so that the focus stays on it; a new press asks again.
    pulsante.addEventListener("click", () => {
        const inviati = Fonti();
        pulsante.setAttribute("aria-busy", "true");
        Svuota("Calcolo in corso…");
        const id = Chiedi({ testi: [...inviati, P.Separatore()] }, (r) => Risposta(id, inviati, r));
        richiesta = id;
        const idLinee = Chiedi({ linee: inviati }, (r) => RispostaLinee(idLinee, inviati, r));
        richiestaLinee = idLinee;
    });

    // The Tolleranze chart: the solver's Zc of the same microstrip (no copper, no mask) at the
    // chart's points, as a dashed line and a column of its table.
    const traccia = document.createElement("button");
    traccia.type = "button";
    traccia.id = "TracciaCampo";
    traccia.textContent = "Traccia anche il campo";
    $("CopiaTabella").after(traccia);
    const Togli = () => $("TabellaCampo")?.remove();
    $("TracciaZc").addEventListener("click", Togli);
    traccia.addEventListener("click", () => {
        const curva = P.Curva();
        if (curva === null) {
            P.MostraMessaggio("Premi prima Traccia Zc: il campo si traccia agli stessi punti.");
            return;
        }
        const fissi = P.Campi();
        const s = P.Separatore();
        const lotto = curva.punti.map((p) => {
            const valori = [...fissi];
            valori[curva.parametro] = p.testoX;
            return ["microstriscia", ...valori, "", "", "", "", "", s];
        });
        traccia.setAttribute("aria-busy", "true");
        Chiedi({ lotto }, ({ parti, errore, ms }) => {
            traccia.removeAttribute("aria-busy");
            if (errore !== undefined) {
                Guasto(errore);
                return;
            }
            // Drawn away while it was solved: nothing to add to.
            if (P.Curva() !== curva) {
                return;
            }
            traccia.dataset.ms = String(Math.round(ms));
            const testi = parti.map((p) => (p[0] === "" ? Figure(p).CampoZc : ""));
            curva.campo = testi.map((t) => (t === "" ? NaN : Number(t.replace(",", "."))));
            Togli();
            const intestazione = document.createElement("th");
            intestazione.scope = "col";
            intestazione.id = "TabellaCampo";
            intestazione.textContent = "Zc campo (Ω)";
            $("TabellaCurva").tHead.rows[0].append(intestazione);
            [...$("TabellaCurva").tBodies[0].rows].forEach((riga, i) => {
                const cella = document.createElement("td");
                cella.textContent = testi[i] || "—";
                riga.append(cella);
            });
            const nota = " La linea tratteggiata è Zc del risolutore di campo per la stessa " +
                "microstriscia, senza rame né solder mask, agli stessi punti.";
            if (!$("GraficoDidascalia").textContent.endsWith(nota)) {
                $("GraficoDidascalia").textContent += nota;
            }
            P.Ridisegna();
            P.Annuncia(`Curva del risolutore di campo tracciata in ${testi.length} punti.`);
        });
    });

    // The chart's legend while it has the solver's line: the page draws the chart anew at every
    // width, and the legend goes back over each drawing, in the chart's own line styles.
    const grafico = $("GraficoSvg");
    new MutationObserver(() => {
        if (P.Curva()?.campo === undefined || $("GraficoLegenda") !== null) {
            return;
        }
        const L = grafico.viewBox.baseVal.width;
        const x = Math.max(70, L - 20 - 250);
        const legenda = P.Elemento("g", { id: "GraficoLegenda" });
        legenda.append(
            P.Elemento("path", { class: "linea", d: `M${x},10h24` }),
            P.Elemento("text", { x: x + 30, y: 14, "text-anchor": "start" }, "tabelle"),
            P.Elemento("path", { class: "campo", d: `M${x + 90},10h24` }),
            P.Elemento("text", { x: x + 120, y: 14, "text-anchor": "start" }, "risolutore di campo"));
        grafico.append(legenda);
    }).observe(grafico, { childList: true });
})();
