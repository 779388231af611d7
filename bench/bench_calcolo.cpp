// Speed of one press of "Calcola", against the floor of reading three numbers and
// writing two.
#include "calcolo.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>

namespace {

void Predefiniti(benchmark::State &stato) {
    for (auto _ : stato) {
        benchmark::DoNotOptimize(morvessa::CalcolaZcKv("5", "1.4", "2.74"));
    }
}
BENCHMARK(Predefiniti);

void Errore(benchmark::State &stato) {
    for (auto _ : stato) {
        benchmark::DoNotOptimize(morvessa::CalcolaZcKv("5", "1,4", "2.74"));
    }
}
BENCHMARK(Errore);

// A field of many digits that passes and is read: time should grow linearly.
void CampoLungo(benchmark::State &stato) {
    const std::string w = "5." + std::string(static_cast<std::size_t>(stato.range(0)), '0');
    for (auto _ : stato) {
        benchmark::DoNotOptimize(morvessa::CalcolaZcKv(w, "1.4", "2.74"));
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

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    const auto predefiniti = registro.tempi.find("Predefiniti");
    const auto pavimento = registro.tempi.find("Pavimento");
    if (predefiniti != registro.tempi.end() && pavimento != registro.tempi.end() &&
        pavimento->second > 0) {
        std::fputs(("Predefiniti / Pavimento = " +
                    std::to_string(predefiniti->second / pavimento->second).substr(0, 5) +
                    " (goal: at most 1.5)\n")
                       .c_str(),
                   stdout);
    }
    benchmark::Shutdown();
    return 0;
}
