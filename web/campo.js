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

    // A field, its label and a row of the panel, as the page's own are.
    function Riga(id, etichetta, valore, descrizione) {
        const riga = document.createElement("div");
        riga.className = "riga";
        const nome = document.createElement("label");
        nome.htmlFor = id;
        nome.textContent = etichetta;
        const campo = document.createElement("input");
        Object.assign(campo, { type: "text", id, value: valore, className: "campo", spellcheck: false });
        for (const [chiave, v] of [["autocomplete", "off"], ["autocapitalize", "off"],
            ["aria-describedby", descrizione]]) {
            campo.setAttribute(chiave, v);
        }
        riga.append(nome, campo);
        TestoLungo.Segui(campo);
        return [riga, campo];
    }
    function Pulsante(id, testo) {
        const b = document.createElement("button");
        Object.assign(b, { type: "button", id, textContent: testo });
        return b;
    }
    function Uscita(id, nome) {
        const o = document.createElement("output");
        o.id = id;
        o.setAttribute("aria-live", "off");
        o.setAttribute("aria-description", "nessun risultato");
        o.setAttribute("aria-label", nome);
        return o;
    }
    function Paragrafo(id, testo, classe) {
        const p = document.createElement(classe === "h3" ? "h3" : "p");
        p.id = id;
        p.textContent = testo;
        if (classe === "dati") {
            p.className = "dati";
        }
        return p;
    }
    // "Zc da A a B Ω": the two ends of one figure over the box.
    function Intervallo(nome, etichetta, id, unita) {
        const div = document.createElement("div");
        const dt = document.createElement("dt");
        dt.textContent = nome;
        const dd = document.createElement("dd");
        const [bassa, alta] = [Uscita(`${id}Min`, `${etichetta} più bassa del campo${unita ? " in ohm" : ""}`),
            Uscita(`${id}Max`, `${etichetta} più alta del campo${unita ? " in ohm" : ""}`)];
        dd.append("da ", bassa, " a ", alta);
        if (unita) {
            const u = document.createElement("span");
            u.className = "unita";
            u.textContent = "Ω";
            dd.append(" ", u);
        }
        div.append(dt, dd);
        return [div, bassa, alta];
    }

    // Requests that a new press or a changed field ends: when only they wait in the worker, the
    // worker is ended, so that a long search does not hold up what comes next; else their
    // answers are only left unread.
    function Annulla(finite) {
        const attesi = [...attese.keys()];
        if (lavoro !== null && attesi.length > 0 && attesi.every((id) => finite.includes(id))) {
            lavoro.terminate();
            lavoro = null;
            attese.clear();
        }
    }
    function ChiediAnnullabile(dati, risposta) {
        const id = Chiedi(dati, (r) => risposta(id, r));
        return id;
    }

    // The width for a target Zc (a pair's Zdiff), or a pair's gap for a target Zdiff: found by
    // the solver on the 0.001 mm grid, written into its field, and the section solved with it.
    const corpo = $("CampoCorpo");
    const [rigaObiettivo, obiettivo] = Riga("CampoObiettivo", "Zc voluta, o Zdiff [Ω]", "50",
        "CampoRicercaSpiegazione");
    const trovaW = Pulsante("TrovaW", "Trova w");
    const trovaS = Pulsante("TrovaS", "Trova s");
    const comandiRicerca = document.createElement("div");
    comandiRicerca.className = "comandi";
    comandiRicerca.append(trovaW, trovaS);
    const trovata = Paragrafo("CampoTrovata", "", "dati");
    corpo.append(
        Paragrafo("CampoRicercaTitolo", "Larghezza o distanza per un'impedenza", "h3"),
        Paragrafo("CampoRicercaSpiegazione", "Trova w dà la larghezza della pista per la Zc " +
            "voluta (per una coppia, per la Zdiff voluta), Trova s la distanza tra le piste di " +
            "una coppia per la Zdiff voluta, al millesimo di mm, dal risolutore di campo, con gli " +
            "altri dati della sezione; la misura trovata va nel suo campo, con le figure della " +
            "sezione. w resta dove anche le tabelle danno Zc (w/h tra 0,1 e 10)."),
        rigaObiettivo, comandiRicerca, trovata);

    let ricerca = null; // { id, nome, pulsante } while a search waits
    const Voluta = () => (P.Testo(S).trim() !== "" ? "Zdiff" : "Zc");
    const pannelloRicerca = P.Pannello(() => [...Fonti(), P.Testo(obiettivo)],
        () => { trovata.textContent = ""; });
    function Cerca(cerca) {
        Annulla(ricerca === null ? [] : [ricerca.id]);
        const [nome, pulsanteR] = cerca === "larghezza" ? ["w", trovaW] : ["s", trovaS];
        const inviati = Fonti();
        const voluto = P.Testo(obiettivo);
        const voce = cerca === "larghezza" ? Voluta() : "Zdiff";
        // The forward press's answers, and another search's, do not count any more.
        richiesta = 0;
        richiestaLinee = 0;
        ricerca?.pulsante.removeAttribute("aria-busy");
        pannello.da = null;
        pannelloRicerca.da = null;
        trovata.textContent = "";
        pulsanteR.setAttribute("aria-busy", "true");
        Svuota(`Ricerca di ${nome} in corso…`);
        P.Annuncia(`Ricerca di ${nome} in corso…`);
        const id = ChiediAnnullabile({ cerca, testi: inviati, obiettivo: voluto, separatore: P.Separatore() },
            (numero, r) => Trovato(numero, inviati, voluto, voce, r));
        ricerca = { id, nome, pulsante: pulsanteR };
    }
    function Trovato(id, inviati, voluto, voce, r) {
        if (ricerca?.id !== id) {
            return;
        }
        const { nome, pulsante: pulsanteR } = ricerca;
        ricerca = null;
        pulsanteR.removeAttribute("aria-busy");
        if (r.errore !== undefined) {
            Svuota("");
            Guasto(r.errore);
            return;
        }
        if (Fonti().some((t, i) => t !== inviati[i]) || P.Testo(obiettivo) !== voluto) {
            Svuota(P.Cambiati(`Trova ${nome}`));
            return;
        }
        if (r.messaggio !== "") {
            Svuota("");
            P.MostraMessaggio(r.messaggio);
            return;
        }
        TestoLungo.Scrivi(nome === "w" ? W : S, r.trovata);
        Disegna();
        MostraTolleranze();
        const fonti = Fonti();
        // The section with the dimension found, shown as the panel's own press shows it.
        richiesta = id;
        Risposta(id, fonti, { parti: r.parti, ms: r.ms });
        const s = P.Separatore();
        trovata.textContent = `${nome} = ${r.trovata} mm, scritta nel campo ${nome}, per ${voce} ` +
            `voluta = ${voluto.trim().replace(".", s)} Ω.`;
        trovata.dataset.ms = String(Math.round(r.ms));
        P.Annuncia(`${nome} ${r.trovata} mm, ${$("Annuncio").textContent}`);
        pannelloRicerca.da = [...fonti, voluto];
        const idLinee = Chiedi({ linee: fonti }, (x) => RispostaLinee(idLinee, fonti, x));
        richiestaLinee = idLinee;
    }
    trovaW.addEventListener("click", () => Cerca("larghezza"));
    trovaS.addEventListener("click", () => Cerca("distanza"));

    // The solver over a tolerance box around the section's w, h and er, each ± an amount or a
    // percent as in the window's Tolleranze: the lowest and highest figures, with a note where
    // it does not show their order.
    const tolleranzeCampo = [["CampoTolW", "± w", "0.05"], ["CampoTolH", "± h", "10%"],
        ["CampoTolEr", "± εr", "0.3"]].map(([id, etichetta, valore]) =>
        Riga(id, etichetta, valore, "CampoTolSpiegazione"));
    // The section's own inputs, in the core's order (t, s, the mask's thickness and εr, the etch
    // factor), each empty for none and shown only where the section has that input as typed:
    // the gap for a pair, the mask's on a microstrip with a mask, the etch factor's where it is
    // written. A hidden one goes as empty; the core refuses one on a mask or an etch factor of 0.
    const conMaschera = () => geometria.value !== "stripline" && P.Testo(M).trim() !== "";
    const tolleranzeSezione = [["CampoTolT", "± t", () => true],
        ["CampoTolS", "± s", () => P.Testo(S).trim() !== ""],
        ["CampoTolM", "± solder mask", conMaschera], ["CampoTolEm", "± εr del solder mask", conMaschera],
        ["CampoTolF", "± fattore di incisione", () => P.Testo(F).trim() !== ""]]
        .map(([id, etichetta, ha]) => [...Riga(id, etichetta, "", "CampoTolSezioneSpiegazione"), etichetta, ha]);
    function MostraTolleranze() {
        for (const [riga, , , ha] of tolleranzeSezione) {
            riga.hidden = !ha();
        }
    }
    const calcolaScatola = Pulsante("CalcolaTolCampo", "Calcola le tolleranze della sezione");
    const comandiScatola = document.createElement("div");
    comandiScatola.className = "comandi";
    comandiScatola.append(calcolaScatola);
    const singola = document.createElement("dl");
    singola.id = "CampoTolSingola";
    singola.className = "risultati";
    const doppia = document.createElement("dl");
    doppia.id = "CampoTolCoppia";
    doppia.className = "risultati";
    doppia.hidden = true;
    const estremiCampo = [];
    for (const [dl, voci] of [[singola, [["Zc", "Zc", "CampoTolZc", true], ["kv", "kv", "CampoTolKv", false]]],
        [doppia, [["Zdiff", "Zdiff", "CampoTolZdiff", true], ["Zcomm", "Zcomm", "CampoTolZcomm", true]]]]) {
        for (const [nome, etichetta, id, ohm] of voci) {
            const [div, bassa, alta] = Intervallo(nome, etichetta, id, ohm);
            dl.append(div);
            estremiCampo.push(bassa, alta);
        }
    }
    const nota = Paragrafo("CampoTolNota", "");
    const datiScatola = Paragrafo("CampoTolDati", "", "dati");
    corpo.append(
        Paragrafo("CampoTolTitolo", "Tolleranze della sezione", "h3"),
        Paragrafo("CampoTolSpiegazione", "Le figure del risolutore di campo più basse e più " +
            "alte quando w, h ed εr della sezione variano di più o meno quanto scritto qui: in " +
            "mm (senza unità per εr) o in percentuale, come 0,05 o 10%, negli angoli della " +
            "scatola delle tolleranze della finestra. Qui si scrive con la virgola o con il punto."),
        Paragrafo("CampoTolSezioneSpiegazione", "Anche gli altri dati della sezione possono " +
            "variare, ciascuno soltanto dove la sezione lo ha: ± t, ± s e ± solder mask in mm, " +
            "± εr del solder mask e ± fattore di incisione senza unità, o in percentuale; un " +
            "campo vuoto non varia. Gli angoli raddoppiano con ogni dato che varia, fino a 256, " +
            "e il calcolo dura di più."),
        ...tolleranzeCampo.map(([riga]) => riga), ...tolleranzeSezione.map(([riga]) => riga),
        comandiScatola, singola, doppia, nota, datiScatola);
    const campiTolleranze = [...tolleranzeCampo, ...tolleranzeSezione].map(([, campo]) => campo);
    const FontiScatola = () => [...Fonti(), ...tolleranzeCampo.map(([, campo]) => P.Testo(campo)),
        ...tolleranzeSezione.map(([riga, campo]) => (riga.hidden ? "" : P.Testo(campo)))];
    for (const campo of [geometria, S, M, F]) {
        campo.addEventListener("input", MostraTolleranze);
        campo.addEventListener("change", MostraTolleranze);
    }
    MostraTolleranze();
    function SvuotaScatola(testo) {
        for (const uscita of estremiCampo) {
            P.Scrivi(uscita, "");
        }
        nota.textContent = "";
        datiScatola.textContent = testo;
    }
    const pannelloScatola = P.Pannello(FontiScatola,
        () => SvuotaScatola(P.Cambiati("Calcola le tolleranze della sezione")));
    let scatola = null; // the id while a box waits
    calcolaScatola.addEventListener("click", () => {
        Annulla(scatola === null ? [] : [scatola]);
        const inviati = FontiScatola();
        pannelloScatola.da = null;
        calcolaScatola.setAttribute("aria-busy", "true");
        SvuotaScatola("Calcolo in corso…");
        P.Annuncia("Calcolo delle tolleranze della sezione in corso…");
        scatola = ChiediAnnullabile({
            scatola: true, testi: inviati.slice(0, 9), tolleranze: inviati.slice(9),
            separatore: P.Separatore(),
        }, (id, r) => Scatola(id, inviati, r));
    });
    function Scatola(id, inviati, { codice, messaggio, estremi, errore, ms }) {
        if (id !== scatola) {
            return;
        }
        scatola = null;
        calcolaScatola.removeAttribute("aria-busy");
        if (errore !== undefined) {
            SvuotaScatola("");
            Guasto(errore);
            return;
        }
        if (FontiScatola().some((t, i) => t !== inviati[i])) {
            SvuotaScatola(P.Cambiati("Calcola le tolleranze della sezione"));
            return;
        }
        if (codice === 1) {
            SvuotaScatola("");
            P.MostraMessaggio(messaggio);
            return;
        }
        const coppia = estremi[4] !== "";
        singola.hidden = coppia;
        doppia.hidden = !coppia;
        estremi.forEach((testo, i) => P.Scrivi(estremiCampo[i], testo));
        nota.textContent = codice === 2 ? messaggio : "";
        const s = P.Separatore();
        const tol = inviati.slice(9).map((t) => t.trim().replace(".", s));
        const sezione = tolleranzeSezione.map(([, , etichetta], k) => [etichetta, tol[3 + k]])
            .filter(([, testo]) => testo !== "").map(([etichetta, testo]) => `, ${etichetta} ${testo}`);
        datiScatola.textContent = `${Scheda(inviati.slice(0, 9))}, ± w ${tol[0]}, ± h ${tol[1]}, ` +
            `± εr ${tol[2]}${sezione.join("")}.`;
        datiScatola.dataset.ms = String(Math.round(ms));
        const [zcA, zcB, kvA, kvB, zdA, zdB, zkA, zkB] = estremi;
        P.Annuncia((coppia ? `Zdiff da ${zdA} a ${zdB} Ω, Zcomm da ${zkA} a ${zkB} Ω`
            : `Zc da ${zcA} a ${zcB} Ω, kv da ${kvA} a ${kvB}`) + (codice === 2 ? `. ${messaggio}` : ""));
        pannelloScatola.da = inviati;
    }

    // A field changed while a search or a box is being solved: its answer would be of other
    // data, so the worker stops it (where nothing else waits in it) and the panel says so at once.
    function Cambiato(tolleranza) {
        const finite = [];
        if (ricerca !== null && !tolleranza) {
            const { id, nome, pulsante: pulsanteR } = ricerca;
            ricerca = null;
            finite.push(id);
            pulsanteR.removeAttribute("aria-busy");
            Svuota(P.Cambiati(`Trova ${nome}`));
        }
        if (scatola !== null) {
            finite.push(scatola);
            scatola = null;
            calcolaScatola.removeAttribute("aria-busy");
            SvuotaScatola(P.Cambiati("Calcola le tolleranze della sezione"));
        }
        Annulla(finite);
    }
    for (const campo of [geometria, ...campi, obiettivo]) {
        campo.addEventListener("input", () => Cambiato(false));
        campo.addEventListener("change", () => Cambiato(false));
    }
    for (const campo of campiTolleranze) {
        campo.addEventListener("input", () => Cambiato(true));
    }
    // The panel's own press starts anew too: a search still waiting is not its answer.
    pulsante.addEventListener("click", () => Cambiato(false), { capture: true });
})();
