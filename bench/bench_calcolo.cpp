// Speed of one press of "Calcola" as the window and the page make it (CalcolaRiquadri), against
// the floor of reading three numbers and writing two; and of one inverse calculation, against
// one press.
#include "calcolo.hpp"
#include "sintesi.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace {

void Predefiniti(benchmark::State &stato) {
    for (auto _ : stato) {
        benchmark::DoNotOptimize(morvessa::CalcolaRiquadri("5", "1.4", "2.74"));
    }
}
BENCHMARK(Predefiniti);

void Errore(benchmark::State &stato) {
    for (auto _ : stato) {
        benchmark::DoNotOptimize(morvessa::CalcolaRiquadri("5", "1,4", "2.74"));
    }
}
BENCHMARK(Errore);

// The width for 50 ohm on 1.6 mm FR-4: a bisection over 15841 widths.
void Sintesi(benchmark::State &stato) {
    for (auto _ : stato) {
        benchmark::DoNotOptimize(morvessa::CalcolaLarghezza("50", "1.6", "4.5"));
    }
}
BENCHMARK(Sintesi);

// A field of many digits that passes and is read: time should grow linearly.
void CampoLungo(benchmark::State &stato) {
    const std::string w = "5." + std::string(static_cast<std::size_t>(stato.range(0)), '0');
    for (auto _ : stato) {
        benchmark::DoNotOptimize(morvessa::CalcolaRiquadri(w, "1.4", "2.74"));
    }
    stato.SetBytesProcessed(stato.iterations() * stato.range(0));
    stato.SetComplexityN(stato.range(0));
}
BENCHMARK(CampoLungo)->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

// The least any implementation must do: three readings and two writings.
void Pavimento(benchmark::State &stato) {
    const std::array<std::string_view, 3> testi = {"5", "1.4", "2.74"};
    for (auto _ : stato) {
        std::array<double, 3> valori{};
        for (std::size_t i = 0; i < testi.size(); ++i) {
            std::from_chars(testi[i].data(), testi[i].data() + testi[i].size(), valori[i]);
        }
        benchmark::DoNotOptimize(valori);
        std::array<char, 32> zc{};
        std::array<char, 32> kv{};
        std::to_chars(zc.data(), zc.data() + zc.size(), 40.43904632638095, std::chars_format::fixed,
                      2);
        std::to_chars(kv.data(), kv.data() + kv.size(), 0.6583100564759689,
                      std::chars_format::fixed, 3);
        benchmark::DoNotOptimize(zc);
        benchmark::DoNotOptimize(kv);
    }
}
BENCHMARK(Pavimento);

// Keeps the time per iteration of each benchmark (the median when repeated) so that main can
// print the ratio.
class Registro : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempi;
    void ReportRuns(const std::vector<Run> &corse) override {
        for (const auto &corsa : corse) {
            const bool mediana =
                corsa.run_type == Run::RT_Aggregate && corsa.aggregate_name == "median";
            if (corsa.run_type == Run::RT_Iteration || mediana) {
                tempi[corsa.run_name.function_name] = corsa.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(corse);
    }
};

// "a / b = r (goal: at most g)", written without the C library's locale.
void StampaRapporto(const std::map<std::string, double> &tempi, const std::string &a,
                    const std::string &b, std::string_view obiettivo) {
    const auto ta = tempi.find(a);
    const auto tb = tempi.find(b);
    if (ta == tempi.end() || tb == tempi.end() || !(tb->second > 0)) {
        return;
    }
    char cifre[32];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, ta->second / tb->second,
                                    std::chars_format::fixed, 2)
                          .ptr;
    std::fputs((a + " / " + b + " = " + std::string(cifre, fine) + " (goal: at most " +
                std::string(obiettivo) + ")\n")
                   .c_str(),
               stdout);
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    StampaRapporto(registro.tempi, "Predefiniti", "Pavimento", "1.5");
    StampaRapporto(registro.tempi, "Sintesi", "Predefiniti", "64");
    benchmark::Shutdown();
    return 0;
}
