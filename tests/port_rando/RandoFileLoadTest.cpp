// A file chosen on the file-select screen: a new file becomes a randomizer file with a
// placement from a seed or a spoiler file, an existing one gets its run state back, and
// a seed failure keeps the player on the screen once.
#include "FileLoadFixture.h"

#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoSeedDataPanel.h"
#include "port/Rando/RandoSpoiler.h"
#include "port/Save/SaveRecordLayout.h"
#include "port/UI/UIWidgets.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace rando_file_load_test {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kStartRegion = 117;

// The item at each shuffled check, by check id (the record keeps one state per check).
std::map<int32_t, int32_t> Placement(const std::vector<RandoCheckState>& run) {
    std::map<int32_t, int32_t> items;
    for (const RandoCheckState& state : run) {
        if (state.shuffled && state.checkId != RC_UNKNOWN) {
            items[state.checkId] = state.itemId;
        }
    }
    return items;
}

TEST_F(FileLoadTest, NewFileWithAManualSeedWritesItsSpoilerAndBecomesARandomizerFile) {
    LoadFile(0);

    EXPECT_EQ(RandoRecord_GetFileType(*record), kRandoFileType);
    EXPECT_NE(SaveRecord::Get<uint64_t>(*record, SaveRecord::kCreatedAt), 0u);
    EXPECT_TRUE(fs::is_regular_file(fs::path(Rando_SpoilerDirectory()) / "1136836824.json"));
    EXPECT_FALSE(Rando_RunState().empty());
    EXPECT_EQ(Rando_GetCurrentSlot(), 0);
    EXPECT_TRUE(MayStart());
    // The loadout's fixed abilities and the start flags were given.
    EXPECT_EQ(game.abilities[10], 1);
    EXPECT_EQ((game.flags[{ GAME_FLAG_PROGRESS, 3 }]), 1);
}

TEST_F(FileLoadTest, AnExistingRandomizerFileGetsItsRunStateBackWithTheRandomizerOff) {
    LoadFile(0);
    const std::vector<RandoCheckState> placed = Rando_RunState();
    ASSERT_FALSE(placed.empty());
    record->game[0] = SAVEBUFFER_MARKER;
    CVarSetInteger("gRandoSettings.Enable", 0);

    LoadFile(0);

    EXPECT_EQ(Placement(Rando_RunState()), Placement(placed));
}

TEST_F(FileLoadTest, AnExistingPlainFileKeepsAnEmptyRunStateWithTheRandomizerOn) {
    *record = {};
    record->game[0] = SAVEBUFFER_MARKER;
    Rando_RunState().push_back(RandoCheckState {});

    LoadFile(0);

    EXPECT_TRUE(Rando_RunState().empty());
    EXPECT_EQ(RandoRecord_GetFileType(*record), 0);
}

TEST_F(FileLoadTest, NoNewFileIsRandomizedWhileARomhackIsActiveOrTheRandomizerIsOff) {
    ActivateRomhack();
    LoadFile(0);
    EXPECT_EQ(RandoRecord_GetFileType(*record), 0);
    EXPECT_TRUE(Rando_RunState().empty());

    GameConfig_Reset();
    CVarSetInteger("gRandoSettings.Enable", 0);
    LoadFile(0);
    EXPECT_EQ(RandoRecord_GetFileType(*record), 0);
    EXPECT_FALSE(fs::exists(fs::path(Rando_SpoilerDirectory()) / "1136836824.json"));
}

TEST_F(FileLoadTest, AFailedGenerationIsShownAndRefusesTheNextStartOnce) {
    // A start area with no way out: no placement can be finished.
    RandoRegionBuilder("Nowhere", 0).Store(kStartRegion);
    qztest::LogCapture log;
    LoadFile(0);
    Rando_WorldUnitOfRegion(kStartRegion)->build();

    EXPECT_EQ(RandoRecord_GetFileType(*record), 0);
    EXPECT_TRUE(Rando_RunState().empty());
    const auto toasts = NewToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].prefix, "Seed Failure:");
    // Why, in one line on the screen and one in the log: the first door is never reached.
    const std::string fault = "none of 10 placements worked, the last as the placement stalled short of the note "
                              "door of 50 notes: Talon Trot not learned, Flap Flip not learned, Eggs not learned, "
                              "0 of 1 plinkets placed, 0 of 50 notes placed, 0 of 5 zorble tokens placed, the door "
                              "not reached";
    EXPECT_EQ(toasts[0].message, "no seed can be made: " + fault + ". Try another seed or change settings.");
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, ""), 0u) << log.Text();
    EXPECT_EQ(log.Count(spdlog::level::err, "[Rando] No seed can be made: " + fault), 1u) << log.Text();
    EXPECT_EQ(toasts[0].suffix, "");
    EXPECT_FLOAT_EQ(toasts[0].prefixColor.y, 0.2f);
    EXPECT_FALSE(MayStart());
    EXPECT_TRUE(MayStart());

    // The record is still a new file: the next start runs the whole flow again.
    LoadFile(0);
    EXPECT_EQ(RandoRecord_GetFileType(*record), kRandoFileType);
}

TEST_F(FileLoadTest, AHuntItemNoCheckInReachCanTakeIsShownAsTheSeedsFailure) {
    // The secret items alone shuffled, one of their checks out of reach: seven items,
    // six checks the logic reaches.
    SetShuffles(0);
    SetOption(RO_SHUFFLE_STOP_N_JUBB, 1);
    for (auto& [id, region] : Rando_RegionTable()) {
        if (region.locations.contains(RC_ZP_SNJ_ICE_KEY)) {
            region.locations[RC_ZP_SNJ_ICE_KEY] = { [] { return false; }, "false" };
        }
    }
    LoadFile(0);
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        unit.build();
    }

    EXPECT_EQ(RandoRecord_GetFileType(*record), 0);
    EXPECT_TRUE(Rando_RunState().empty());
    const auto toasts = NewToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].prefix, "Seed Failure:");
    EXPECT_THAT(toasts[0].message,
                testing::MatchesRegex("no seed can be made: none of 10 placements worked, the last as the hunt item "
                                      "of RC_[A-Z_]+_SNJ_[A-Z_]+ had no check in reach left\\. Try another seed or "
                                      "change settings\\."));
    EXPECT_FALSE(MayStart());
}

TEST_F(FileLoadTest, AChosenSpoilerFileThatCannotBeReadIsASeedFailure) {
    qztest::LogCapture log;
    fs::create_directories(Rando_SpoilerDirectory());
    std::ofstream(fs::path(Rando_SpoilerDirectory()) / "broken.json") << "{ not json";
    CVarSetInteger("gRandoSettings.UseExistingLog", 1);
    CVarSetString("gRandoSettings.SpoilerFile", "broken.json");

    LoadFile(0);

    CVarClear("gRandoSettings.UseExistingLog");
    CVarClear("gRandoSettings.SpoilerFile");
    EXPECT_EQ(RandoRecord_GetFileType(*record), 0);
    EXPECT_TRUE(log.Contains("Spoiler log broken.json didn't load: "));
    const auto toasts = NewToasts();
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back().message, "couldn't load the spoiler log broken.json: it is not JSON text (byte 4).");
    EXPECT_FALSE(MayStart());
}

// "Load Existing Spoiler Log" ticked with "Generate New Seed" chosen makes no seed: the
// screen says what to pick, and the file stays new.
TEST_F(FileLoadTest, ALoadedSpoilerAskedForWithNoneChosenIsASeedFailure) {
    CVarSetInteger("gRandoSettings.UseExistingLog", 1);
    CVarSetString("gRandoSettings.SpoilerFile", "");
    const auto before = std::make_unique<SaveBuffer>(*record);

    LoadFile(0);

    CVarClear("gRandoSettings.UseExistingLog");
    CVarClear("gRandoSettings.SpoilerFile");
    EXPECT_EQ(std::memcmp(record.get(), before.get(), sizeof(SaveBuffer)), 0);
    EXPECT_TRUE(Rando_RunState().empty());
    EXPECT_FALSE(fs::exists(fs::path(Rando_SpoilerDirectory()) / "1136836824.json")) << "no seed was made";
    const auto toasts = NewToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].prefix, "Seed Failure:");
    EXPECT_EQ(toasts[0].message,
              "no spoiler log is chosen. Pick one under Available Spoiler Logs, or untick Load Existing Spoiler Log.");
    EXPECT_FALSE(MayStart());
}

// Whatever makes the chosen spoiler unusable, the new file's record is left byte for
// byte as the file select handed it over, and the log says why in one line.
TEST_F(FileLoadTest, ARefusedSpoilerLeavesTheRecordAsItWas) {
    struct Case {
        const char* name;
        const char* fault;
        // What the toast says after the file's name.
        const char* shown;
    };
    const fs::path folder = Rando_SpoilerDirectory();
    fs::create_directories(folder / "folder.json");
    std::ofstream(folder / "broken.json") << "{ not json";
    std::ofstream(folder / "wimbits.json")
        << R"({"type": "QUORVANE_RANDO_SPOILER", "seed": 1, "options": {"RO_SHUFFLE_WIMBITS": 7}, "checks": {}})";
    std::ofstream(folder / "typeless.json") << R"({"seed": 1, "checks": {}})";
    for (const Case& c : {
             Case { "missing.json", "didn't load: there is no such file", "there is no such file" },
             Case { "folder.json", "didn't load: it is not a regular file", "it is not a regular file" },
             Case { "broken.json", "Spoiler log broken.json didn't load: ", "it is not JSON text (byte 4)" },
             Case { "wimbits.json", "option RO_SHUFFLE_WIMBITS is 7, not 0 to 1",
                    "Spoiler file is not a valid spoiler file: option RO_SHUFFLE_WIMBITS is 7, not 0 to 1" },
             Case { "typeless.json", "didn't load: Spoiler file is not a valid spoiler file",
                    "Spoiler file is not a valid spoiler file" },
         }) {
        for (size_t i = 0; i < sizeof(record->extension); i++) {
            record->extension[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        const auto before = std::make_unique<SaveBuffer>(*record);
        CVarSetInteger("gRandoSettings.UseExistingLog", 1);
        CVarSetString("gRandoSettings.SpoilerFile", c.name);
        qztest::LogCapture log;

        LoadFile(0);

        CVarClear("gRandoSettings.UseExistingLog");
        CVarClear("gRandoSettings.SpoilerFile");
        EXPECT_EQ(std::memcmp(record.get(), before.get(), sizeof(SaveBuffer)), 0) << c.name;
        EXPECT_TRUE(Rando_RunState().empty()) << c.name;
        EXPECT_EQ(log.CountContaining(spdlog::level::err, c.fault), 1u) << c.name << "\n" << log.Text();
        // The screen says why, not the log alone.
        const auto toasts = NewToasts();
        ASSERT_FALSE(toasts.empty()) << c.name;
        EXPECT_EQ(toasts.back().message, "couldn't load the spoiler log " + std::string(c.name) + ": " + c.shown + ".");
        EXPECT_FALSE(MayStart()) << c.name;
    }
}

TEST_F(FileLoadTest, AChosenSpoilerFileGivesTheFileItsPlacement) {
    LoadFile(0);
    const std::vector<RandoCheckState> placed = Rando_RunState();
    *record = {};
    CVarSetString("gRandoSettings.InputSeed", "something else");
    CVarSetInteger("gRandoSettings.UseExistingLog", 1);
    CVarSetString("gRandoSettings.SpoilerFile", "1136836824.json");

    LoadFile(0);

    CVarClear("gRandoSettings.UseExistingLog");
    CVarClear("gRandoSettings.SpoilerFile");
    EXPECT_EQ(RandoRecord_GetFileType(*record), kRandoFileType);
    EXPECT_EQ(static_cast<uint32_t>(RandoRecord_GetSeedId(*record)), 1136836824u);
    EXPECT_EQ(Rando_RunState().size(), placed.size());
}

// A file started from a spoiler after another seed was made: the seed panel shows the
// spoiler's seed and the checks it shuffled, not the seed made last.
TEST_F(FileLoadTest, TheSeedPanelShowsTheSpoilerAFileStartedFrom) {
    LoadFile(0);
    const size_t shuffled = Placement(Rando_RunState()).size();
    *record = {};
    CVarSetString("gRandoSettings.InputSeed", "something else");
    LoadFile(0);
    ASSERT_NE(Rando_SeedDataView().seedId, 1136836824);
    *record = {};
    CVarSetInteger("gRandoSettings.UseExistingLog", 1);
    CVarSetString("gRandoSettings.SpoilerFile", "1136836824.json");

    LoadFile(0);

    CVarClear("gRandoSettings.UseExistingLog");
    CVarClear("gRandoSettings.SpoilerFile");
    const RandoSeedDataView view = Rando_SeedDataView();
    EXPECT_EQ(view.status, "Loaded from spoiler 1136836824.json");
    EXPECT_TRUE(view.seedKnown);
    EXPECT_EQ(view.colorId, Green);
    EXPECT_EQ(view.seedId, 1136836824);
    EXPECT_EQ(view.checks, std::to_string(shuffled) + " / 1207");
    EXPECT_EQ(view.items, std::to_string(shuffled) + " / 1207");
}

TEST_F(FileLoadTest, TheFileSelectScreenEndsTheSlotAndTheGameStartRaisesTheBehaviourSetUp) {
    LoadFile(0);
    int raised = 0;
    static int* sRaised = nullptr;
    sRaised = &raised;
    const ListenerID listener = EventSystemRegisterListener(
        PortEventIds::InitRandoEvents, [](void*) { ++*sRaised; }, EVENT_PRIORITY_NORMAL, "test", 1);
    PortEventArgs args = {};
    EventSystemCallEvent(PortEventIds::OnGameStart, &args, "test", 1, "test:1");
    EXPECT_EQ(raised, 1);
    EventSystemUnregisterListener(PortEventIds::InitRandoEvents, listener);

    EventSystemCallEvent(PortEventIds::OnLoadFileSelect, &args, "test", 1, "test:1");
    EXPECT_EQ(Rando_GetCurrentSlot(), -1);
}

TEST_F(FileLoadTest, StartUpGoesOnWhenTheRandomizerFolderCannotBeMade) {
    qztest::LogCapture log;
    fs::remove_all(Rando_SpoilerDirectory());
    std::ofstream(Rando_SpoilerDirectory()) << "a file where the folder belongs";
    RandoFileLoad_Unregister();

    Rando_Init();

    EXPECT_TRUE(log.Contains("cannot be created"));
    const auto toasts = NewToasts();
    ASSERT_FALSE(toasts.empty());
    EXPECT_NE(toasts.back().message.find("randomizer folder cannot be created"), std::string::npos);
    // The listeners are in place: a new file is still randomized, without its spoiler.
    LoadFile(0);
    EXPECT_EQ(RandoRecord_GetFileType(*record), kRandoFileType);
    fs::remove(Rando_SpoilerDirectory());
}

TEST_F(FileLoadTest, StartUpMakesTheRandomizerFolder) {
    fs::remove_all(Rando_SpoilerDirectory());
    Rando_Init();
    EXPECT_TRUE(fs::is_directory(Rando_SpoilerDirectory()));
}

TEST(SpoilerNameTest, TheSeedIdGivesTheNameWithoutItsSign) {
    EXPECT_EQ(Rando_SpoilerFileName(-123), "123.json");
    EXPECT_EQ(Rando_SpoilerFileName(456), "456.json");
}

} // namespace

}  // namespace rando_file_load_test
