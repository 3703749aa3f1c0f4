// The init-function registry: where each function is filed, and the order a key's
// list runs in.
#include "port/InitRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace init_registry_test {

namespace {

// Functions filed in InitRegistry append their names to this list, which shows what a key runs and
// in which order. The four registrations at file scope enter the registry before main and are
// shared by the tests, together with whatever else the program has filed, so OwnRuns picks out
// their names where others may appear. RunKey empties the list before it runs a key.
std::vector<std::string> sRuns;

void Record(const std::string& name) {
    sRuns.push_back(name);
}

// Filed before main, as feature modules do.
RegisterInitFunc sPlain([] { Record("plain"); }, {});
// Naming BOOT keeps a function out of the "*" list, where a function without keys goes.
RegisterInitFunc sBootOnly([] { Record("boot-only"); }, { "BOOT" });
// Without BOOT among its keys it is filed under "*" too, so it runs at start-up as well as for
// either setting.
RegisterInitFunc sTwoSettings([] { Record("two-settings"); }, { "gTest.Registry.B", "gTest.Registry.A" });
// One BOOT among the keys is enough to keep it out of "*", even with a setting beside it.
RegisterInitFunc sBootAndSetting([] { Record("boot-and-setting"); }, { "gTest.Registry.A", "BOOT" });

std::vector<std::string> RunKey(const std::string& key) {
    sRuns.clear();
    InitRegistry::Run(key);
    return sRuns;
}

// The runs of the four functions above, in order; functions filed by other tests are
// left out.
std::vector<std::string> OwnRuns(const std::vector<std::string>& runs) {
    const std::vector<std::string> own = { "plain", "two-settings", "boot-only", "boot-and-setting" };
    std::vector<std::string> kept;
    // Copying in sequence keeps the order of the runs, so callers can check the order as well as
    // the names.
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(kept),
                 [&own](const std::string& run) { return std::find(own.begin(), own.end(), run) != own.end(); });
    return kept;
}

TEST(InitRegistryTest, StartUpRunsEveryStarFunctionThenTheBootFunctions) {
    // Cleared once for both keys, so the expected list also covers the order between the two runs.
    sRuns.clear();
    InitRegistry::Run("*");
    InitRegistry::Run("BOOT");
    EXPECT_EQ(OwnRuns(sRuns), (std::vector<std::string> { "plain", "two-settings", "boot-only", "boot-and-setting" }));
}

TEST(InitRegistryTest, ASettingRunsTheFunctionsThatNamedIt) {
    struct Case {
        const char* key;
        std::vector<std::string> runs;
    };
    for (const Case& c : {
             // The order is that of filing: two-settings comes first although it names this key
             // second.
             Case { "gTest.Registry.A", { "two-settings", "boot-and-setting" } },
             Case { "gTest.Registry.B", { "two-settings" } },
             Case { "gTest.Registry.Unfiled", {} },
         }) {
        EXPECT_EQ(OwnRuns(RunKey(c.key)), c.runs) << c.key;
    }
}

TEST(InitRegistryTest, BootFunctionsAreNotFiledUnderStar) {
    const auto star = RunKey("*");
    EXPECT_EQ(std::count(star.begin(), star.end(), "boot-only"), 0);
    EXPECT_EQ(std::count(star.begin(), star.end(), "boot-and-setting"), 0);
    EXPECT_EQ(std::count(star.begin(), star.end(), "plain"), 1);
}

TEST(InitRegistryTest, RegisterFilesUnderEachKeyInKeyOrder) {
    auto& map = InitRegistry::GetMap();
    // Indexing creates an empty list for a new key, so the size can be taken before anything is
    // filed.
    const size_t before = map["gTest.Registry.Direct"].size();
    RegisterInitFunc registration([] { Record("direct"); }, { "gTest.Registry.Direct" });
    // The constructor above has already filed one function; this direct call adds a second under
    // the same key, hence two more entries.
    InitRegistry::Register(registration, [] { Record("direct-again"); }, { "gTest.Registry.Direct" });
    EXPECT_EQ(map["gTest.Registry.Direct"].size(), before + 2);
    EXPECT_EQ(RunKey("gTest.Registry.Direct"), (std::vector<std::string> { "direct", "direct-again" }));
}

TEST(InitRegistryTest, RunningAKeyNobodyFiledAddsNothing) {
    // Held as const, so the checks themselves cannot insert a key.
    const auto& map = InitRegistry::GetMap();
    const size_t keys = map.size();
    InitRegistry::Run("gTest.Registry.NeverFiled");
    EXPECT_EQ(map.size(), keys);
    EXPECT_FALSE(map.contains("gTest.Registry.NeverFiled"));
}

// A setting's list runs on the game thread while the GUI thread runs others: both
// only read the registry, whether or not the keys were filed.
TEST(InitRegistryTest, ListsRunOnTwoThreadsAtOnce) {
    // Static, so the function can reach it without a capture, and atomic because two threads raise
    // it.
    static std::atomic<int> sCounted = 0;
    RegisterInitFunc registration([] { sCounted++; }, { "BOOT", "gTest.Registry.Counted" });
    sCounted = 0;
    constexpr int kRounds = 500;
    const auto runner = [](const std::string& unfiledPrefix) {
        for (int i = 0; i < kRounds; i++) {
            InitRegistry::Run("gTest.Registry.Counted");
            // A new key each round, from GameOnly0 to GameOnly499 on one thread. A lookup that
            // inserted missing keys would change the map while the other thread reads it.
            InitRegistry::Run(unfiledPrefix + std::to_string(i));
        }
    };
    std::thread game(runner, "gTest.Registry.GameOnly");
    std::thread gui(runner, "gTest.Registry.GuiOnly");
    game.join();
    gui.join();
    // Two threads with 500 rounds each make 1000 runs; fewer would mean lost ones.
    EXPECT_EQ(sCounted, 2 * kRounds);
    EXPECT_FALSE(InitRegistry::GetMap().contains("gTest.Registry.GameOnly0"));
}

} // namespace

}  // namespace init_registry_test
