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
    // The figures in the order the core hands them, after its two messages.
    const uscite = ["CampoZc", "CampoEpsEff", "CampoKv", "CampoErrore", "CampoZcTabelle",
        "CampoScarto", "CampoZodd", "CampoZeven", "CampoZdiff", "CampoZcomm"].map($);

    $("CampoStato").hidden = true;
    $("CampoCorpo").hidden = false;
    pulsante.disabled = false;
    let lavoro = null;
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
    function Disegna() {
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
    Disegna();

    function Svuota(testo) {
        for (const uscita of uscite) {
            P.Scrivi(uscita, "");
        }
        dati.textContent = testo;
    }
    const pannello = P.Pannello(Fonti, () => Svuota(P.Cambiati("Calcola la sezione")));

    // The solver's own thread is started at the first press, and again after a failure.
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

    // Only the last press's answer counts.
    function Risposta({ id, parti, errore, ms }) {
        if (id !== richiesta) {
            return;
        }
        const inviati = inviate.get(id);
        inviate.clear();
        pulsante.removeAttribute("aria-busy");
        if (errore !== undefined) {
            lavoro?.terminate();
            lavoro = null;
            Svuota("");
            P.MostraMessaggio(errore === "modulo"
                ? "Il risolutore di campo non si è potuto caricare: serve il file morvessa-campo.wasm " +
                  "del sito. Con la rete, ricarica la pagina e riprova."
                : "Questa sezione non si è potuta calcolare: il browser non ha dato abbastanza memoria.");
            return;
        }
        // Typed over while it was being solved: these figures are not of the fields any more.
        if (Fonti().some((t, i) => t !== inviati[i])) {
            Svuota(P.Cambiati("Calcola la sezione"));
            return;
        }
        const [messaggio, tabelle, ...figure] = parti;
        if (messaggio !== "") {
            Svuota("");
            P.MostraMessaggio(messaggio);
            return;
        }
        const coppia = figure[6] !== "";
        $("CampoSingola").hidden = coppia;
        $("CampoCoppia").hidden = !coppia;
        figure.forEach((testo, i) => P.Scrivi(uscite[i], testo));
        dati.textContent = Scheda(inviati) + "." + (tabelle !== "" ? ` ${tabelle}` : "");
        dati.dataset.ms = String(Math.round(ms));
        const [zc, eps, kv, err, zcT, scarto, zo, ze, zd, zk] = figure;
        P.Annuncia(coppia
            ? `Zodd ${zo} Ω, Zeven ${ze} Ω, Zdiff ${zd} Ω, Zcomm ${zk} Ω, errore stimato ${err} %`
            : `Zc ${zc} Ω, εeff ${eps}, kv ${kv}, errore stimato ${err} %` +
              (zcT !== "" ? `, Zc tabelle ${zcT} Ω, differenza ${scarto} %` : ""));
        pannello.da = inviati;
    }

    // The button stays on while it solves, so that the focus stays on it; a new press asks again.
    const inviate = new Map();
    pulsante.addEventListener("click", () => {
        if (lavoro === null) {
            lavoro = new Worker("campo-lavoro.js");
            lavoro.addEventListener("message", (e) => Risposta(e.data));
            lavoro.addEventListener("error", () => Risposta({ id: richiesta, errore: "modulo" }));
        }
        richiesta += 1;
        inviate.set(richiesta, Fonti());
        pulsante.setAttribute("aria-busy", "true");
        Svuota("Calcolo in corso…");
        lavoro.postMessage({ id: richiesta, testi: [...inviate.get(richiesta), P.Separatore()] });
    });
})();
