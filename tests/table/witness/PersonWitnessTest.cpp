// The person witness's test: it plays kGames games at the local table
// host's tables through clicks, watches two more, then prints what it met
// (the phases, the burns by who chose them) and each check's count of faults
// with its first; the parts are in the files beside it (PersonWitness.h).

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {
namespace {

// Raise to play more; each table plays kGamesPerTable games in a row. The
// sanitizer pass, many times slower, plays fewer.
#ifdef PELLOR_WITNESS_GAMES
constexpr int kGames = PELLOR_WITNESS_GAMES;
#else
constexpr int kGames = 200;
#endif

// Its output names each check's first fault.
TEST_F(PersonWitness, WholeGamesPlayedByClicksShowTheRefereesTable) {
    // A table closes early when my seat is left stuck; twice the tables
    // that would do bound the run.
    int table = 0;
    while (gamesDone < kGames && table < 2 * kGames / kGamesPerTable)
        PlayTable(table % 6, 1000 + uint32_t(table), kGamesPerTable, (table / 6) % 2,
                  table % 8 == 7),
            ++table;
    const int played = gamesDone;
    WatchTable(1, 77);
    WatchTable(5, 78);

    printf("witness: %d games played at %d tables, %d records presented\n", played, table,
           recordsSeen);
    for (const char* name : kPhases)
        printf("  phase %-42s %d\n", name, phase[name]);
    for (const char* who : {"the hint", "a bot", "my hand"})
        printf("  burns chosen by %-10s %4d taken, %4d failed\n", who, burnsTaken[who],
               burnsFailed[who]);
    for (const CheckLog& check : checks)
        printf("  check %-46s %d faults%s%s\n", check.name, check.faults,
               check.faults ? ", first " : "", check.first.c_str());
    EXPECT_GE(played, kGames);
    for (const char* name : kPhases) {
        const auto rare = kGamesNeeded.find(name);
        const int needed = rare == kGamesNeeded.end() ? 200 : rare->second;
        EXPECT_TRUE(phase[name] > 0 || kGames < needed) << "phase never exercised: " << name;
    }
    for (const CheckLog& check : checks)
        EXPECT_EQ(check.faults, 0) << "check " << check.name << ", first: " << check.first;
}

} // namespace
} // namespace table_test::witness
