// The window runs with the process locale taken from the user's settings. Under Italian
// settings the C library reads "1.4" as 1 and writes 1,4; the core must not notice.
#include "calcolo.hpp"
#include "formato.hpp"
#include "lettura.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char *LocaleItaliano = "it_IT.UTF-8";

TEST(LocaleItaliano, IlLocaleEAttivo) {
    // Guards the tests below: they prove nothing unless the C library itself now reads
    // the point differently.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(std::strtod("1.4", nullptr), 1.0);
}

TEST(LocaleItaliano, LetturaEScritturaNonCambiano) {
    EXPECT_EQ(morvessa::LeggiNumero("1.4"), 1.4);
    EXPECT_EQ(morvessa::LeggiNumero("2.74e0"), 2.74);
    EXPECT_EQ(morvessa::FormattaNumero(57.625, "###0.00"), "57.63");
    EXPECT_EQ(morvessa::FormattaNumero(1e17, "#0.000"), "100000000000000000.000");
}

TEST(LocaleItaliano, CalcoloCompleto) {
    const auto punto = morvessa::CalcolaZcKv("5", "1.4", "2.74");
    EXPECT_EQ(punto.esito, morvessa::Esito::Ok);
    EXPECT_EQ(punto.TestoZc, "40.44");
    EXPECT_EQ(punto.TestoKv, "0.658");
    const auto virgola = morvessa::CalcolaZcKv("1.0025", "1", "1", ",");
    EXPECT_EQ(virgola.TestoZc, "125,89");
    EXPECT_EQ(virgola.TestoKv, "1,000");
}

} // namespace

// Whether the Italian locale can be set, asked in a child: glibc remembers a failed look at
// the locale archive for the rest of a process, so this one must not look before it is there.
bool LocalePronto() {
    const pid_t figlio = fork();
    if (figlio == 0) {
        _exit(std::setlocale(LC_ALL, LocaleItaliano) == nullptr ? 1 : 0);
    }
    int stato = 0;
    return figlio > 0 && waitpid(figlio, &stato, 0) == figlio && WIFEXITED(stato) &&
           WEXITSTATUS(stato) == 0;
}

// Sets the Italian locale, waiting while it is missing. locale-gen (scripts/setup, or apt
// upgrading the locales package, in any session on the machine) first deletes the archive
// of every locale and then builds it again, one locale at a time: meanwhile setlocale fails
// for every process, and cases run side by side then all failed together.
bool ImpostaLocale() {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!LocalePronto()) {
        if (std::chrono::steady_clock::now() > fine) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::setlocale(LC_ALL, LocaleItaliano) != nullptr;
}

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests must work anywhere; running them needs the locale.
    if (!::testing::GTEST_FLAG(list_tests) && !ImpostaLocale()) {
        std::fprintf(stderr, "locale %s is missing (waited 3 minutes): run scripts/setup\n",
                     LocaleItaliano);
        return 1;
    }
    return RUN_ALL_TESTS();
}
