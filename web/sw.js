"use strict";
// Keeps the page for use with no network: everything it needs is cached at the first visit,
// and from then on served from the cache. Only requests to the page's own origin are answered.
const VERSIONE = "morvessa-@VERSIONE@";
const FILE = ["./", "index.html", "manifest.webmanifest", "icona.svg"];

self.addEventListener("install", (evento) => {
    evento.waitUntil(
        caches
            .open(VERSIONE)
            .then((cache) => cache.addAll(FILE))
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
    evento.respondWith(
        caches
            .open(VERSIONE)
            .then((cache) => cache.match(richiesta, { ignoreSearch: true }))
            .then((trovata) => trovata ?? fetch(richiesta))
    );
});
