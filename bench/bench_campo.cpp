// Time per field solution to the default target (0.01 % on Zc), for a few sections; then, if
// Debian's atlc is installed, the same stripline by atlc at two grid sizes, side by side, with
// the ratio of the times and each answer's distance from the solver's.
#include "campo.hpp"
#include "sezioni_campo.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using morvessa::campo::Geometria;
using morvessa::campo::Sezione;
using morvessa::prove::ConMaschera;
using morvessa::prove::Coppia;
using morvessa::prove::Sez;

// The stripline that atlc is given below: w = 50, planes 100 apart, t = 2 (in pixels).
const Sezione CasoAtlc = Sez(Geometria::Stripline, 50, 50, 1, 2);

// The map is built on the first call and lives until the program ends, so references to its
// sections stay valid. Being a std::map, it hands the cases to main sorted by name, not in the
// order written here.
const std::map<std::string, Sezione> &Casi() {
    static const std::map<std::string, Sezione> casi = {
        {"Stripline", Sez(Geometria::Stripline, 1, 1, 4.5)},
        {"StriplineAtlc", CasoAtlc},
        {"Microstriscia", Sez(Geometria::Microstriscia, 3, 1.6, 4.5)},
        {"MicrostrisciaRameMaschera",
         ConMaschera(Sez(Geometria::Microstriscia, 3, 1.6, 4.5, 0.035))},
        {"CoppiaStripline", Coppia(Sez(Geometria::Stripline, 1, 1, 4.5), 0.5)},
        {"CoppiaMicrostriscia", Coppia(Sez(Geometria::Microstriscia, 0.25, 0.2, 4.5), 0.2)},
        {"CoppiaRameMaschera",
         ConMaschera(Coppia(Sez(Geometria::Microstriscia, 0.25, 0.2, 4.5, 0.035), 0.2))},
        // A narrow gap (s/h 0.03), among the slowest pairs to solve.
        {"CoppiaStretta", Coppia(Sez(Geometria::Microstriscia, 0.3, 1.6, 4.5), 0.05)},
    };
    return casi;
}

// Each pass solves the section from the first mesh again; r is declared outside the loop because
// the checks and counters below read the last solution.
void Risolvi(benchmark::State &stato, const Sezione &sezione) {
    morvessa::campo::Risultato r;
    for (auto _ : stato) {
        r = morvessa::campo::Risolvi(sezione);
        benchmark::DoNotOptimize(r);
    }
    // NonConvergente carries figures too, but the time of a solution that stopped short of the
    // target can't be compared with the others, so it is reported as an error.
    if (r.esito != morvessa::campo::EsitoCampo::Ok) {
        stato.SkipWithError("the solver did not reach its target");
    }
    stato.counters["livelli"] = r.Livelli;
    stato.counters["incognite"] = r.Incognite;
    // A pair fills dispari and pari and leaves singolo at zero, a single strip the reverse; for a
    // pair the worse mode counts. The factor 100 turns a relative 0.0001 into 0.01 %.
    stato.counters["errore_pct"] =
        100 * (sezione.coppia ? std::max(r.dispari.ErroreZc, r.pari.ErroreZc) : r.singolo.ErroreZc);
}

// std::to_chars ignores the locale, so the decimal mark is always a point. It writes no
// terminator, hence the string is cut at the returned end; the whole number must fit in 64
// characters.
std::string Numero(double x, int cifre) {
    std::array<char, 64> testo{};
    const auto fine =
        std::to_chars(testo.data(), testo.data() + testo.size(), x, std::chars_format::fixed, cifre)
            .ptr;
    return std::string(testo.data(), fine);
}

// Low byte first whatever the machine's own order, as BMP wants: 24 becomes 18 00 in hexadecimal.
void Scrivi16(std::string &b, std::uint16_t v) {
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>(v >> 8);
}

void Scrivi32(std::string &b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b += static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

// The atlc case at k pixels per unit, as the 24-bit BMP atlc reads: green planes top and
// bottom (and closing sides 8 h beyond the strip), the red strip midway, white vacuum.
std::string Bitmap(int k) {
    // Strip 50 k plus 400 k on either side: at k = 1 the strip covers columns 400 to 449 of 850.
    const int larghezza = 850 * k;
    // One extra row for each plane, so that exactly 100 k rows lie between them.
    const int altezza = 100 * k + 2;
    // Row 0 is the top plane and 49 k empty rows follow. At k = 1 the strip takes rows 50 and 51,
    // leaving rows 52 to 100, again 49, above the bottom plane at row 101.
    const int cima = 1 + 49 * k;
    const int sinistra = (larghezza - 50 * k) / 2;
    // BMP rows are padded to a multiple of 4 bytes: at k = 1, 2550 bytes become 2552; at k = 2,
    // 5100 need no padding.
    const int riga = (larghezza * 3 + 3) / 4 * 4;
    std::string dati;
    // With a positive height in the header, BMP stores the bottom row first.
    for (int y = altezza - 1; y >= 0; --y) {
        for (int x = 0; x < larghezza; ++x) {
            const bool piano = y == 0 || y == altezza - 1 || x == 0 || x == larghezza - 1;
            const bool rame =
                y >= cima && y < cima + 2 * k && x >= sinistra && x < sinistra + 50 * k;
            // Bytes go in the order blue, green, red.
            const std::array<char, 3> bgr =
                piano ? std::array<char, 3>{0, '\xff', 0}
                      : (rame ? std::array<char, 3>{0, 0, '\xff'}
                              : std::array<char, 3>{'\xff', '\xff', '\xff'});
            dati.append(bgr.data(), 3);
        }
        dati.append(static_cast<std::size_t>(riga - larghezza * 3), '\0');
    }
    // The file header takes 14 bytes and the information header 40, so the pixels start at 54. The
    // fields have fixed places: adding, dropping or reordering one shifts all that follow.
    std::string b = "BM";
    Scrivi32(b, static_cast<std::uint32_t>(54 + dati.size()));
    Scrivi32(b, 0);
    Scrivi32(b, 54);
    Scrivi32(b, 40);
    Scrivi32(b, static_cast<std::uint32_t>(larghezza));
    Scrivi32(b, static_cast<std::uint32_t>(altezza));
    Scrivi16(b, 1);
    Scrivi16(b, 24);
    Scrivi32(b, 0);
    Scrivi32(b, static_cast<std::uint32_t>(dati.size()));
    Scrivi32(b, 2835);
    Scrivi32(b, 2835);
    Scrivi32(b, 0);
    Scrivi32(b, 0);
    return b + dati;
}

// zc and secondi are to be used only when riuscita is true; otherwise messaggio says what failed.
struct CorsaAtlc {
    bool riuscita = false;
    double zc = 0;
    double secondi = 0;
    std::string messaggio;
};

// Runs atlc on the bitmap and reads "Zo= <value>" from what it prints.
CorsaAtlc Atlc(const std::string &cartella, int k) {
    CorsaAtlc c;
    const std::string file = cartella + "/striscia" + std::to_string(k) + ".bmp";
    {
        // The inner block closes the file before atlc opens it.
        std::ofstream uscita(file, std::ios::binary);
        const std::string bmp = Bitmap(k);
        uscita.write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
        // Written bytes may still sit in the stream's buffer, so a full disk may show only at the
        // flush.
        if (!uscita.flush()) {
            c.messaggio = "cannot write " + file;
            return c;
        }
    }
    // Standard error joins the output, so that a failure message carries atlc's own complaint.
    const std::string comando = "atlc -s -S '" + file + "' 2>&1";
    // The clock starts after the bitmap is written and stops once the process has ended, so it
    // covers atlc's start-up and reading as well as its solving.
    const auto inizio = std::chrono::steady_clock::now();
    FILE *tubo = popen(comando.c_str(), "r");
    if (tubo == nullptr) {
        c.messaggio = "cannot start atlc";
        return c;
    }
    std::string testo;
    std::array<char, 4096> blocco{};
    std::size_t letti;
    // The pipe is drained to its end before pclose; otherwise atlc could block on a full pipe or
    // be cut off while writing.
    while ((letti = std::fread(blocco.data(), 1, blocco.size(), tubo)) > 0) {
        testo.append(blocco.data(), letti);
    }
    const int stato = pclose(tubo);
    c.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    const auto dove = testo.find("Zo=");
    if (stato != 0 || dove == std::string::npos) {
        c.messaggio = "atlc failed: " + testo;
        return c;
    }
    // std::from_chars does not skip leading spaces, so they are passed by hand; if nothing follows
    // them, it reports an error and the run counts as failed.
    std::size_t i = dove + 3;
    while (i < testo.size() && testo[i] == ' ') {
        ++i;
    }
    const auto fine = std::from_chars(testo.data() + i, testo.data() + testo.size(), c.zc);
    c.riuscita = fine.ec == std::errc{};
    if (!c.riuscita) {
        c.messaggio = "atlc printed no Zo: " + testo;
    }
    return c;
}

bool AtlcPresente() {
    return std::system("command -v atlc >/dev/null 2>&1") == 0;
}

} // namespace

int main(int argc, char **argv) {
    for (const auto &[nome, sezione] : Casi()) {
        benchmark::RegisterBenchmark(nome.c_str(), Risolvi, sezione)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A missing atlc is no failure: the benchmarks above have already run, and the exit code stays
    // 0.
    if (!AtlcPresente()) {
        std::fputs("atlc is not installed: no comparison\n", stdout);
        return 0;
    }
    // The solver once more, timed alone for the ratio.
    const auto inizio = std::chrono::steady_clock::now();
    const auto nostro = morvessa::campo::Risolvi(CasoAtlc);
    const double secondi =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    std::fputs(("solver: Zc " + Numero(nostro.singolo.Zc, 4) + " ohm, estimated error " +
                Numero(100 * nostro.singolo.ErroreZc, 4) + " %, " + Numero(1e3 * secondi, 1) +
                " ms\n")
                   .c_str(),
               stdout);
    // mkdtemp replaces the X's in place, so it needs a writable, terminated text; copy adds no
    // terminator, and the zeroed array supplies it.
    std::array<char, 32> modello{};
    std::string_view("/tmp/morvessa-atlc-XXXXXX").copy(modello.data(), 26);
    if (mkdtemp(modello.data()) == nullptr) {
        std::fputs("bench_campo: cannot make a temporary folder\n", stderr);
        return 1;
    }
    const std::string cartella = modello.data();
    int esito = 0;
    // A failed run sets the exit code but does not stop the loop, so the other size is still tried
    // and the folder still removed.
    for (const int k : {1, 2}) {
        const CorsaAtlc c = Atlc(cartella, k);
        if (!c.riuscita) {
            std::fputs(("bench_campo: " + c.messaggio + "\n").c_str(), stderr);
            esito = 1;
            continue;
        }
        // The difference is signed: positive when atlc's Zc is above the solver's.
        std::fputs(("atlc, " + std::to_string(100 * k) + " pixels between the planes: Zc " +
                    Numero(c.zc, 3) + " ohm (" + Numero(100 * (c.zc / nostro.singolo.Zc - 1), 2) +
                    " % from the solver), " + Numero(c.secondi, 2) + " s, " +
                    Numero(c.secondi / secondi, 0) + " times the solver's time\n")
                       .c_str(),
                   stdout);
    }
    // With an error_code, remove_all reports a failed removal here instead of throwing.
    std::error_code errore;
    std::filesystem::remove_all(cartella, errore);
    if (errore) {
        std::fputs(
            ("bench_campo: cannot remove " + cartella + ": " + errore.message() + "\n").c_str(),
            stderr);
        esito = 1;
    }
    return esito;
}
