// Applying presets: overwrite and merge, cleared families, the sections a preset may
// write, the co-op connection that no preset changes, the check tracker's window, and
// the re-run of the init functions on the game thread.
#include "PresetFixture.h"

#include "corran/config/Config.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/GameThreadTasks.h"
#include "port/Rando/CheckTracker.h"
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"
#include "support/NullPortHooks.h"

#include <imgui_internal.h>

namespace preset_apply_test {

namespace {

class PresetApplyTest : public qztest::PresetTest {
  protected:
    // Writes the same file each time, so a later call in a test replaces preset P. A failed
    // assertion leaves only this helper; the calling test goes on.
    void Load(const std::string& text) {
        WritePresetFile("p.json", text);
        LoadPresets();
        ASSERT_EQ(PresetList().count("P"), 1u);
    }
};

TEST_F(PresetApplyTest, OverwriteResetsAbsentVariablesAndMergeKeepsThem) {
    // keptB is what gCosmetics.B holds afterwards, null meaning that the variable is gone. An
    // unknown strategy such as "other" behaves as overwrite.
    const struct {
        const char* strategy;
        nlohmann::json keptB;
    } cases[] = {
        { "overwrite", nullptr },
        { "merge", 2 },
        { "other", nullptr },
    };
    for (const auto& entry : cases) {
        // Seeded again for each strategy, since the previous round has already changed the family.
        SetConfig("gCosmetics", { { "A", 1 }, { "B", 2 }, { "Deep", { { "X", 1 }, { "Y", 1 } } } });
        Load(std::string(R"({"presetName": "P", "blockStrategy": {"cosmetics": ")") + entry.strategy +
             R"("}, "blocks": {"cosmetics": {"gCosmetics": {"A": 5, "Deep": {"Y": 9}}}}})");
        ApplyPreset("P");
        EXPECT_EQ(ConfigValue("gCosmetics.A"), 5) << entry.strategy;
        EXPECT_EQ(ConfigValue("gCosmetics.B"), entry.keptB) << entry.strategy;
        EXPECT_EQ(ConfigValue("gCosmetics.Deep.Y"), 9) << entry.strategy;
        // Merging goes down into groups: Deep keeps X = 1 while Y becomes 9. Overwriting drops X
        // because the preset's Deep names only Y.
        EXPECT_EQ(ConfigValue("gCosmetics.Deep.X"), entry.keptB.is_null() ? nlohmann::json() : nlohmann::json(1))
            << entry.strategy;
        EXPECT_EQ(CVarGetInteger("gCosmetics.A", 0), 5) << "the console variables are rebuilt";
        // The default -1 marks an absent variable, as B never holds that value.
        EXPECT_EQ(CVarGetInteger("gCosmetics.B", -1), entry.keptB.is_null() ? -1 : 2) << entry.strategy;
    }
}

TEST_F(PresetApplyTest, ANullFamilyIsClearedAndUnlistedOrUntickedSectionsAreNotApplied) {
    SetConfig("gSettings", { { "A", 1 } });
    SetConfig("gCosmetics", { { "A", 1 } });
    SetConfig("gCheats", { { "A", 1 } });
    Load(R"({"presetName": "P", "blocks": {
        "settings": {"gSettings": null},
        "cosmetics": {"gCosmetics": {"A": 2}, "gCheats": {"A": 7}}}})");

    // The numbers index sectionEnabled too: 0 is settings, 2 is cosmetics. With only 2 listed, the
    // null that would clear gSettings is passed over.
    ApplyPreset("P", { 2 });
    EXPECT_EQ(ConfigValue("gSettings.A"), 1) << "not in the list of sections";
    EXPECT_EQ(ConfigValue("gCosmetics.A"), 2);
    EXPECT_EQ(ConfigValue("gCheats.A"), 1) << "a block writes only its own section's families";

    // Without a list the ticks choose the sections. Loading ticked settings because the file has
    // that block, so it is unticked by hand here.
    PresetList().at("P").sectionEnabled[0] = false;
    ApplyPreset("P");
    EXPECT_EQ(ConfigValue("gSettings.A"), 1) << "an unticked section is not applied";

    PresetList().at("P").sectionEnabled[0] = true;
    ApplyPreset("P");
    EXPECT_TRUE(ConfigValue("gSettings").is_null());
}

// A preset holding a member of another kind than the setting it replaces is refused
// whole, with one line, and the configuration is left as it was: the user's mod lists
// survive, and the section that did fit is not written either.
TEST_F(PresetApplyTest, AMemberOfAnotherKindThanItsSettingRefusesThePresetWhole) {
    // fault is a part of the refusal text, looked for both in the string handed back and in the
    // log. Null may stand for a whole family but not for a member, so the last case, a null inside
    // Deep, is refused.
    const struct {
        const char* strategy;
        const char* settings;
        const char* fault;
    } cases[] = {
        { "merge", R"({"DisabledMods": {"x": 1}})", "\"gSettings.DisabledMods\" is a group of settings where the "
                                                    "setting is a text" },
        { "overwrite", R"({"DisabledMods": {"x": 1}})", "\"gSettings.DisabledMods\" is a group of settings" },
        { "overwrite", R"({"EnabledMods": [1, 2]})", "\"gSettings.EnabledMods\" is an array, which no setting holds" },
        { "merge", R"({"EnabledMods": 5})", "\"gSettings.EnabledMods\" is a number where the setting is a text" },
        { "overwrite", R"({"Volume": "loud"})", "\"gSettings.Volume\" is a text where the setting is a number" },
        { "merge", R"({"Deep": 1})", "\"gSettings.Deep\" is a number where the setting is a group of settings" },
        { "merge", R"({"Tint": 3})", "\"gSettings.Tint\" is a number where the setting is a colour" },
        { "overwrite", R"({"Deep": {"Inner": null}})", "\"gSettings.Deep.Inner\" is null, which no setting holds" },
    };
    for (const auto& entry : cases) {
        // A text, a number, a group and a colour for the cases to contradict. Tint is stored as an
        // object just as Deep is, yet it counts as one colour, so its refusal says "a colour" and
        // not "a group of settings".
        SetConfig("gSettings", { { "EnabledMods", "a.v2k|b.v2k" },
                                 { "DisabledMods", "c.v2k" },
                                 { "Volume", 50 },
                                 { "Deep", { { "Inner", 1 } } },
                                 { "Tint", { { "Type", "RGB" }, { "R", 1 }, { "G", 2 }, { "B", 3 } } } });
        SetConfig("gCosmetics", { { "A", 1 } });
        // Taken after both families are seeded, so the comparison below covers gCosmetics too: its
        // block would fit, and A turning 2 would reveal a half-applied preset.
        const nlohmann::json before = mContext.Config()->GetJsonRoot();
        Load(std::string(R"({"presetName": "P", "blockStrategy": {"settings": ")") + entry.strategy +
             R"("}, "blocks": {"cosmetics": {"gCosmetics": {"A": 2}}, "settings": {"gSettings": )" + entry.settings +
             "}}}");
        // Starts after Load, so the count below takes in only what ApplyPreset logs.
        qztest::LogCapture log;
        std::string refusal;
        // The empty list sets no limit: the settings block is still examined and refused. For the
        // configuration to stay as it was, a fault in one block has to be found before another
        // block's values are kept.
        EXPECT_FALSE(ApplyPreset("P", {}, &refusal)) << entry.settings;
        EXPECT_NE(refusal.find(entry.fault), std::string::npos) << refusal;
        EXPECT_EQ(log.CountContaining(spdlog::level::err, "[Presets] Preset \"P\" is not applied: "), 1u)
            << log.Text();
        EXPECT_TRUE(log.Contains(entry.fault)) << log.Text();
        EXPECT_EQ(mContext.Config()->GetJsonRoot(), before) << entry.settings;
        EXPECT_STREQ(CVarGetString("gSettings.EnabledMods", ""), "a.v2k|b.v2k");
    }
}

// A block's member names come from the preset file: a forged one is logged escaped,
// on one line, and is not applied.
TEST_F(PresetApplyTest, AForgedFamilyNameIsLoggedEscapedAndNotApplied) {
    const struct {
        std::string family;
        const char* shown;
    } cases[] = {
        { "gCheats\n[error] forged line", "gCheats\\n[error] forged line" },
        { "gCheats\r\x1b[2J", "gCheats\\r\\x1B[2J" },
        { "g\x01\x7f", "g\\x01\\x7F" },
    };
    for (const auto& entry : cases) {
        SetConfig("gCosmetics", { { "A", 1 } });
        nlohmann::json preset = { { "presetName", "P" } };
        // Building the preset as JSON and dumping it turns the control bytes into JSON escapes, so
        // the file parses and the reader gets the raw bytes back in the member name.
        preset["blocks"]["cosmetics"] = { { "gCosmetics", { { "A", 2 } } }, { entry.family, { { "A", 7 } } } };
        Load(preset.dump());
        qztest::LogCapture log;
        ApplyPreset("P");
        // A foreign family is a warning, not a refusal: it is left out while the rest of its block
        // is applied, so A becomes 2.
        EXPECT_EQ(log.CountContaining(spdlog::level::warn, "which is not one of its families"), 1u) << log.Text();
        EXPECT_TRUE(log.Contains(entry.shown)) << log.Text();
        EXPECT_TRUE(log.UnsafeMessages().empty()) << log.Text();
        EXPECT_EQ(ConfigValue("gCosmetics.A"), 2);
    }
}

// Members of the setting's kind, and members no setting holds yet, are applied.
TEST_F(PresetApplyTest, MembersOfTheirSettingsKindAndNewMembersAreApplied) {
    // 0.5 may replace 50 because both are numbers, and true may replace 1; the flag still reads
    // back as the integer 1.
    SetConfig("gSettings", { { "EnabledMods", "a.v2k" }, { "Volume", 50 }, { "Flag", 1 } });
    // New and Tint have no setting in gSettings yet, so there is no kind for them to contradict.
    Load(R"({"presetName": "P", "blockStrategy": {"settings": "merge"}, "blocks": {"settings": {"gSettings":
        {"EnabledMods": "b.v2k", "Volume": 0.5, "Flag": true, "New": {"Inner": "x"},
         "Tint": {"Type": "RGBA", "R": 1, "G": 2, "B": 3, "A": 4}}}}})");
    EXPECT_TRUE(ApplyPreset("P"));
    EXPECT_EQ(ConfigValue("gSettings.EnabledMods"), "b.v2k");
    EXPECT_EQ(ConfigValue("gSettings.Volume"), 0.5);
    EXPECT_EQ(ConfigValue("gSettings.New.Inner"), "x");
    EXPECT_EQ(CVarGetInteger("gSettings.Flag", 0), 1);
    // A name that has no row in the list is reported through the return value.
    EXPECT_FALSE(ApplyPreset("Missing"));
}

TEST_F(PresetApplyTest, ThePresetNeverMovesTheCoopConnection) {
    // Seeded once for both strategies, so Host and Port must survive two applications in a row.
    // RoomId and LastClientId are absent here, which lets the test show that a preset cannot add
    // them either.
    SetConfig("gRemote", { { "Kelsto", { { "Host", "home.example" }, { "Port", 1 }, { "Name", "Old" } } } });
    for (const char* strategy : { "overwrite", "merge" }) {
        Load(std::string(R"({"presetName": "P", "blockStrategy": {"network": ")") + strategy + R"("},
            "blocks": {"network": {"gRemote": {"Kelsto": {"Host": "elsewhere.example", "Port": 9,
            "RoomId": "theirs", "LastClientId": 5, "Name": "New"}}}}})");
        ApplyPreset("P");
        EXPECT_EQ(ConfigValue("gRemote.Kelsto.Host"), "home.example") << strategy;
        EXPECT_EQ(ConfigValue("gRemote.Kelsto.Port"), 1) << strategy;
        EXPECT_TRUE(ConfigValue("gRemote.Kelsto.RoomId").is_null()) << strategy;
        EXPECT_TRUE(ConfigValue("gRemote.Kelsto.LastClientId").is_null()) << strategy;
        // Name sits in the same group but does not belong to the connection, so it does change:
        // the block is filtered, not skipped.
        EXPECT_EQ(ConfigValue("gRemote.Kelsto.Name"), "New") << strategy;
        // Wrapped in std::string so that the characters are compared and not the pointers.
        EXPECT_EQ(CVarGetString("gRemote.Kelsto.Host", ""), std::string("home.example")) << strategy;
    }
    Load(R"({"presetName": "P", "blocks": {"network": {"gRemote": null}}})");
    ApplyPreset("P");
    EXPECT_EQ(ConfigValue("gRemote.Kelsto.Host"), "home.example") << "clearing the family keeps the connection";
    EXPECT_TRUE(ConfigValue("gRemote.Kelsto.Name").is_null());
}

// Adds the event system and the port's events, so that the listeners of the init functions can be
// counted. The events are forgotten last, after the base has torn down.
class PresetInitTest : public qztest::PresetTest {
  protected:
    void SetUp() override {
        PresetTest::SetUp();
        mContext.Get()->InitEventSystem();
        qztest::RegisterPortEvents();
    }
    void TearDown() override {
        PresetTest::TearDown();
        qztest::ForgetPortEvents();
    }
};

TEST_F(PresetInitTest, ApplyingTwiceRunsTheInitFunctionsOnTheGameThreadAndLeavesOneListener) {
    WritePresetFile("p.json", R"({"presetName": "P", "blocks": {"cosmetics": {"gCosmetics": {"A": 1}}}})");
    LoadPresets();
    ApplyPreset("P");
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnTransitionModelScale), 0u)
        << "the init functions wait for the game thread";
    // Drain runs the waiting tasks here, in place of the game thread; until then an apply leaves
    // the listener count alone.
    GameThreadTaskList::Process().Drain();
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnTransitionModelScale), 1u);
    // The second run has to replace the listener of the first; adding another would give 2.
    ApplyPreset("P");
    GameThreadTaskList::Process().Drain();
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnTransitionModelScale), 1u);
}

TEST_F(PresetApplyTest, TheTrackerWindowGoesIntoThePresetAndComesBackFromIt) {
    qztest::HeadlessImGui gui;
    Rando::CheckTracker::CheckTrackerWindow tracker("gOpenWindows.CheckTracker", "Check Tracker");
    std::array<bool, kPresetSectionCount> trackers {};
    trackers[kPresetTrackersSection] = true;

    ASSERT_TRUE(SavePresetFromSettings("Before", trackers, ""));
    EXPECT_FALSE(PresetList().at("Before").data["blocks"]["trackers"].contains("windows"))
        << "a tracker never shown has no window state";

    // Opens the window through the variable named in its constructor. The state handed to
    // LoadWindowState shows once the frame below draws the tracker.
    CVarSetInteger("gOpenWindows.CheckTracker", 1);
    CVarSave();
    Rando::CheckTracker::LoadWindowState(nlohmann::json::parse(R"({"pos": {"x": 40, "y": 60},
        "size": {"width": 300, "height": 200}})"));
    gui.Frame([&] { tracker.Draw(); });
    ASSERT_TRUE(SavePresetFromSettings("Placed", trackers, ""));
    const std::string text = ReadPresetFile("Placed.json");
    // The preset files the state under the window's title, "Check Tracker", while ImGui knows the
    // window as "CheckTracker".
    EXPECT_NE(text.find("\"Check Tracker\""), std::string::npos) << text;

    // Moves the same ImGui window away, with ImGuiCond_Always overriding its current place, so
    // that the values checked at the end must come from the preset and not from the earlier frame.
    gui.Frame([&] {
        ImGui::SetNextWindowPos(ImVec2(5, 5), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(100, 100), ImGuiCond_Always);
        ImGui::Begin("CheckTracker");
        ImGui::End();
    });
    ApplyPreset("Placed");
    // The tracker has to be drawn once after ApplyPreset before its place is read. The assertion
    // leaves only the lambda, which is enough to keep a null window from being used.
    gui.Frame([&] {
        tracker.Draw();
        const ImGuiWindow* window = ImGui::FindWindowByName("CheckTracker");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Pos.x, 40.0f);
        EXPECT_EQ(window->Pos.y, 60.0f);
        EXPECT_EQ(window->Size.x, 300.0f);
        EXPECT_EQ(window->Size.y, 200.0f);
    });
}

} // namespace

}  // namespace preset_apply_test
