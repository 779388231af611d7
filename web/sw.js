"use strict";
// Keeps the page for use with no network: everything it needs is cached at the first visit,
// and from then on served from the cache. Only requests to the page's own origin are answered.
// The cache is named after the release's contents: a new release fills a new cache, a rebuild
// of the same contents changes nothing.
const VERSIONE = "morvessa-@VERSIONE@";
const FILE = ["./", "manifest.webmanifest", "icona.svg", "icona-180.png", "icona-192.png",
    "icona-512.png", "icona-mascherabile.png", "campo-lavoro.js", "morvessa-campo.wasm"];

self.addEventListener("install", (evento) => {
    evento.waitUntil(
        caches
            .open(VERSIONE)
            // Past the browser's HTTP cache: a host that lets files be kept for a day would
            // otherwise hand this release the last one's page.
            .then((cache) => cache.addAll(FILE.map((file) => new Request(file, { cache: "reload" }))))
            .then(() => self.skipWaiting())
    );
});

// A new page replaces the old one whole: older caches go.
self.addEventListener("activate", (evento) => {
    evento.waitUntil(
        caches
            .keys()
            .then((nomi) => Promise.all(nomi.filter((n) => n !== VERSIONE).map((n) => caches.delete(n))))
            .then(() => self.clients.claim())
    );
});

self.addEventListener("fetch", (evento) => {
    const richiesta = evento.request;
    if (richiesta.method !== "GET" || new URL(richiesta.url).origin !== self.location.origin) {
        return;
    }
    // Any page of the site ("./", "index.html") is the one page, kept once.
    const chiave = richiesta.mode === "navigate" ? "./" : richiesta;
    evento.respondWith(
        caches
            .open(VERSIONE)
            .then((cache) => cache.match(chiave, { ignoreSearch: true }))
            .then((trovata) => trovata ?? fetch(richiesta))
    );
});
