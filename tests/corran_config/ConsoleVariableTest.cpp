/*
 * Exercises the console variable store and its exchange with the JSON settings file: typed reads
 * and sets, colours, registration, copying, clearing, an older text format and use from several
 * threads. Sets change the store in memory, Save carries them to the file and Load brings the
 * file's values back, so many tests change or drop a value between the two to make the load
 * visible. The store and the configuration come from the same context and share one document,
 * which is why some tests check the file or the configuration beside the store.
 */
#include "corran/config/ConsoleVariable.h"
#include "corran/Context.h"
#include "corran/config/Config.h"

#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

namespace console_variable_test {

namespace {

using Corran::CVarType;
using qztest::ReadFile;
using qztest::WriteFile;

class ConsoleVariableTest : public qztest::ContextTest {
  protected:
    // The context instance is dereferenced unchecked, so this and Settings() may be called only
    // while the fixture's context exists.
    Corran::ConsoleVariable& Store() { return *Corran::Context::GetInstance()->GetConsoleVariables(); }
    Corran::Config& Settings() { return *Corran::Context::GetInstance()->GetConfig(); }

    // Replaces the settings file and reloads the store from it.
    void LoadFile(const std::string& json) {
        // The path is relative to the working directory. Writing alone changes no variable; the
        // load that follows is what makes the store see the new text.
        WriteFile("quorvane.cfg.json", json);
        Store().Load();
    }

    // Get answers null for an unknown name, so use this only for a variable that exists; a missing
    // one would crash the test instead of failing it.
    CVarType TypeOf(const char* name) { return Store().Get(name)->Type; }
};

TEST_F(ConsoleVariableTest, GetsAnswerTheDefaultForOtherKinds) {
    auto& cvars = Store();
    cvars.SetInteger("gA.Int", 3);
    cvars.SetFloat("gA.Float", 1.5f);
    // Reads do not convert between numbers: the integer 3 asked for as a float gives the default
    // -1, not 3.0.
    EXPECT_EQ(cvars.GetFloat("gA.Int", -1.0f), -1.0f);
    EXPECT_EQ(cvars.GetInteger("gA.Float", -1), -1);
    EXPECT_EQ(cvars.GetInteger("gA.Missing", 9), 9);
    const char* fallback = "fallback";
    // Compares pointers, so the caller's own default has to come back, not an equal text.
    EXPECT_EQ(cvars.GetString("gA.Int", fallback), fallback);
    EXPECT_EQ(cvars.Get("gA.Missing"), nullptr);
}

TEST_F(ConsoleVariableTest, ColoursConvertBetweenTheirKinds) {
    auto& cvars = Store();
    cvars.SetColor24("c24", { 10, 20, 30 });
    cvars.SetColor("c32", { 10, 20, 30, 40 });
    // Widening a three-part colour fills alpha with 255; the narrowing read below drops the stored
    // 40.
    const ColorRGBA rgba = cvars.GetColor("c24", {});
    EXPECT_EQ((std::vector<int> { rgba.r, rgba.g, rgba.b, rgba.a }), (std::vector<int> { 10, 20, 30, 255 }));
    const ColorRGB rgb = cvars.GetColor24("c32", {});
    EXPECT_EQ((std::vector<int> { rgb.r, rgb.g, rgb.b }), (std::vector<int> { 10, 20, 30 }));
    EXPECT_EQ(cvars.GetColor("missing", { 1, 2, 3, 4 }).a, 4);
}

TEST_F(ConsoleVariableTest, SetsChangeTheKindAndOwnTheirText) {
    auto& cvars = Store();
    std::string text = "first";
    cvars.SetString("v", text.c_str());
    // Changing the caller's buffer after the set shows that the store holds its own copy; a kept
    // pointer would now read "Xirst".
    text[0] = 'X';
    EXPECT_STREQ(cvars.GetString("v", ""), "first");
    // The same name goes from text to a number and back, and its kind follows the latest set.
    cvars.SetInteger("v", 4);
    EXPECT_EQ(TypeOf("v"), CVarType::Integer);
    cvars.SetString("v", "again");
    EXPECT_EQ(TypeOf("v"), CVarType::String);
    EXPECT_STREQ(cvars.GetString("v", ""), "again");
}

TEST_F(ConsoleVariableTest, RegistrationKeepsWhatIsThere) {
    LoadFile(R"({"CVars": {"gLoaded": 2.5}})");
    auto& cvars = Store();
    // The file gave gLoaded the float 2.5. Registering it as an integer neither replaces nor
    // converts it, so the integer read below answers its default -1.
    cvars.RegisterInteger("gLoaded", 7);
    EXPECT_EQ(TypeOf("gLoaded"), CVarType::Float);
    EXPECT_EQ(cvars.GetInteger("gLoaded", -1), -1);
    cvars.RegisterString("gNew", "dflt");
    EXPECT_STREQ(cvars.GetString("gNew", ""), "dflt");
}

TEST_F(ConsoleVariableTest, CopyDuplicatesTextAndIgnoresMissingSources) {
    auto& cvars = Store();
    cvars.SetInteger("dest", 1);
    cvars.Copy("missing", "dest");
    EXPECT_EQ(cvars.GetInteger("dest", 0), 1);

    cvars.SetString("src", "words");
    cvars.Copy("src", "dest");
    // The copy has its own text: changing the source afterwards must leave "words" in dest.
    cvars.SetString("src", "changed");
    EXPECT_STREQ(cvars.GetString("dest", ""), "words");
    // Copying a variable onto itself must keep its text, which would be lost if the destination
    // were released before the source was read.
    cvars.Copy("dest", "dest");
    EXPECT_STREQ(cvars.GetString("dest", ""), "words");
}

TEST_F(ConsoleVariableTest, LoadsEveryKindFromTheFile) {
    // Nested objects become dotted names, so Flag inside gS is read as gS.Flag. An object whose
    // Type is RGBA or RGB becomes one colour variable instead of a group.
    LoadFile(R"({"CVars": {"gS": {
        "Flag": true, "Int": -4, "Big": 4294967295, "Real": 3.0, "Text": "hi", "Skip": null, "List": [1],
        "Rgba": {"R": 1, "G": 2, "B": 3, "A": 4, "Type": "RGBA"},
        "Rgb": {"R": 300, "G": 2.9, "B": true, "Type": "RGB"},
        "Odd": {"R": 1, "Type": "HSV"}}}})");
    auto& cvars = Store();
    EXPECT_EQ(cvars.GetInteger("gS.Flag", 0), 1);
    EXPECT_EQ(cvars.GetInteger("gS.Int", 0), -4);
    // 4294967295 is 0xFFFFFFFF, which wraps to -1 in a signed 32-bit integer.
    EXPECT_EQ(cvars.GetInteger("gS.Big", 0), -1);
    EXPECT_EQ(cvars.GetFloat("gS.Real", 0), 3.0f);
    EXPECT_STREQ(cvars.GetString("gS.Text", ""), "hi");
    // Null and arrays have no matching kind, so they leave no variable at all.
    EXPECT_EQ(cvars.Get("gS.Skip"), nullptr);
    EXPECT_EQ(cvars.Get("gS.List"), nullptr);
    EXPECT_EQ(TypeOf("gS.Rgba"), CVarType::Color);
    EXPECT_EQ(cvars.GetColor("gS.Rgba", {}).a, 4);
    const ColorRGB rgb = cvars.GetColor24("gS.Rgb", {});
    // Components are reduced to a byte: 300 keeps its low eight bits and becomes 44, 2.9 is cut to
    // 2, and true counts as 1.
    EXPECT_EQ((std::vector<int> { rgb.r, rgb.g, rgb.b }), (std::vector<int> { 300 & 0xFF, 2, 1 }));
    // HSV is not a known colour type, so the object is treated as an ordinary group and its
    // members become separate variables.
    EXPECT_EQ(cvars.GetInteger("gS.Odd.R", 0), 1);
    EXPECT_STREQ(cvars.GetString("gS.Odd.Type", ""), "HSV");
}

TEST_F(ConsoleVariableTest, BrokenColourIsSkippedAndTheRestLoads) {
    // The RGBA object lacks G, B and A, so no variable is made for it, yet the load goes on to b.
    LoadFile(R"({"CVars": {"a": {"R": 1, "Type": "RGBA"}, "b": 2}})");
    EXPECT_EQ(Store().Get("a"), nullptr);
    EXPECT_EQ(Store().GetInteger("b", 0), 2);
}

TEST_F(ConsoleVariableTest, NumbersBeyondTheirKindAreSkippedWithAnErrorAndTheRestLoads) {
    // Each colour has one component out of range; its neighbours load.
    const struct {
        // JSON number text pasted into both colours; byte is compared only when loads is true. The
        // limit is that of a signed 64-bit integer, about 9.22e18: 9.2e18 fits and its low byte is
        // 0, while 9.3e18 does not. Smaller values are truncated and then masked, so -1.5 becomes
        // -1 and then 0xFF, and 256.0 becomes 0.
        const char* component;
        bool loads;
        int byte;
    } components[] = {
        { "1e300", false, 0 }, { "-1e300", false, 0 }, { "9.3e18", false, 0 }, { "-9.3e18", false, 0 },
        { "9.2e18", true, 0 }, { "255.9", true, 255 }, { "-1.5", true, 0xFF }, { "256.0", true, 0 },
    };
    for (const auto& c : components) {
        // A new capture for each value keeps a message logged for an earlier one from satisfying
        // the checks.
        qztest::LogCapture log;
        LoadFile(std::string(R"({"CVars": {"gX": {"Type": "RGBA", "R": )") + c.component +
                 R"(, "G": 0, "B": 0, "A": 0}, "gY": {"Type": "RGB", "R": 0, "G": )" + c.component +
                 R"(, "B": 0}, "gZ": 7}})");
        // The plain setting beside the two colours has to load whether or not they are skipped.
        EXPECT_EQ(Store().GetInteger("gZ", 0), 7) << c.component;
        if (c.loads) {
            EXPECT_EQ(Store().GetColor("gX", {}).r, c.byte) << c.component;
            EXPECT_EQ(Store().GetColor24("gY", {}).g, c.byte) << c.component;
        } else {
            EXPECT_EQ(Store().Get("gX"), nullptr) << c.component;
            EXPECT_EQ(Store().Get("gY"), nullptr) << c.component;
            EXPECT_TRUE(log.Contains("Skipping colour setting gX: colour component ")) << log.Text();
            EXPECT_TRUE(log.Contains(" is out of range")) << log.Text();
        }
    }

    qztest::LogCapture log;
    // A float ends near 3.4028e38, so 1e39 is refused in both signs while 3.4e38 fits. A value too
    // small for a float is no error: 1e-300 becomes 0, and the default of 1 in its read tells that
    // apart from a missing variable.
    LoadFile(R"({"CVars": {"gBig": 1e39, "gSmall": -1e39, "gEdge": 3.4e38, "gTiny": 1e-300}})");
    EXPECT_EQ(Store().Get("gBig"), nullptr);
    EXPECT_EQ(Store().Get("gSmall"), nullptr);
    EXPECT_TRUE(log.Contains("Skipping setting gBig: 1e+39 is out of the range of a float")) << log.Text();
    EXPECT_FLOAT_EQ(Store().GetFloat("gEdge", 0), 3.4e38f);
    EXPECT_EQ(Store().GetFloat("gTiny", 1), 0.0f);
}

TEST_F(ConsoleVariableTest, TheStoreIsBuiltFromTheDocumentTheConfigurationAlreadyRead) {
    // The context's configuration read the file when it had no settings; what the file
    // holds since is not read again at construction, only by an explicit load.
    WriteFile("quorvane.cfg.json", R"({"CVars": {"gA": 2}})");
    Corran::ConsoleVariable store;
    EXPECT_EQ(store.GetInteger("gA", 0), 0) << "built from the document as last read";
    store.Load();
    EXPECT_EQ(store.GetInteger("gA", 0), 2);
}

TEST_F(ConsoleVariableTest, SaveAndLoadRoundTripEveryKind) {
    auto& cvars = Store();
    cvars.SetInteger("gSettings.Int", -12);
    cvars.SetFloat("gSettings.Float", 0.1f);
    // The two escaped bytes are one UTF-8 character and must come back unchanged.
    cvars.SetString("gSettings.Text", "t\xC3\xA9xt");
    cvars.SetColor("gCosmetics.Fur.Value", { 1, 2, 3, 4 });
    cvars.SetColor24("gCosmetics.Eyes.Value", { 5, 6, 7 });
    cvars.Save();
    // The Type member is what lets a later load tell a four-part colour from a three-part one.
    EXPECT_NE(ReadFile("quorvane.cfg.json").find("\"Type\": \"RGBA\""), std::string::npos);

    cvars.SetInteger("gSettings.Int", 0);
    cvars.Load();
    EXPECT_EQ(cvars.GetInteger("gSettings.Int", 0), -12);
    // An exact comparison: the number written for 0.1f has to read back as the very same float.
    EXPECT_EQ(cvars.GetFloat("gSettings.Float", 0), 0.1f);
    EXPECT_STREQ(cvars.GetString("gSettings.Text", ""), "t\xC3\xA9xt");
    EXPECT_EQ(TypeOf("gCosmetics.Fur.Value"), CVarType::Color);
    EXPECT_EQ(cvars.GetColor("gCosmetics.Fur.Value", {}).a, 4);
    EXPECT_EQ(TypeOf("gCosmetics.Eyes.Value"), CVarType::Color24);
    EXPECT_EQ(cvars.GetColor24("gCosmetics.Eyes.Value", {}).b, 7);
}

// A variable whose name continues another's by a dot: both load, save, load again, and
// the settings saved after them reach the file.
TEST_F(ConsoleVariableTest, ANameThatContinuesAnotherByADotRoundTrips) {
    LoadFile(R"({"CVars": {"gA": 1, "gA.b": 2}})");
    auto& cvars = Store();
    EXPECT_EQ(cvars.GetInteger("gA", 0), 1);
    EXPECT_EQ(cvars.GetInteger("gA.b", 0), 2);
    cvars.SetInteger("gA.b", 3);
    cvars.SetInteger("gNew.c", 4);
    cvars.Save();
    // gA is a number and cannot also be an object holding b, so "gA.b" stays a single key beside
    // it. gNew has no value of its own, so gNew.c is saved as a nested object.
    EXPECT_EQ(nlohmann::json::parse(ReadFile("quorvane.cfg.json"))["CVars"],
              nlohmann::json::parse(R"({"gA": 1, "gA.b": 3, "gNew": {"c": 4}})"));
    cvars.Load();
    EXPECT_EQ(cvars.GetInteger("gA", 0), 1);
    EXPECT_EQ(cvars.GetInteger("gA.b", 0), 3);
    EXPECT_EQ(cvars.GetInteger("gNew.c", 0), 4);
    // The configuration finds the variable by its dotted path even though the file holds "gA.b" as
    // one key.
    EXPECT_EQ(Settings().GetInt("CVars.gA.b", 0), 3) << "typed reads still answer";

    // The same two set in a store that starts empty, the longer name first.
    std::filesystem::remove("quorvane.cfg.json");
    cvars.Load();
    cvars.SetInteger("gB.c", 6);
    cvars.SetInteger("gB", 5);
    cvars.Save();
    cvars.Load();
    EXPECT_EQ(cvars.GetInteger("gB", 0), 5);
    EXPECT_EQ(cvars.GetInteger("gB.c", 0), 6);
}

TEST_F(ConsoleVariableTest, ChangingBetweenColourAndScalarStillSaves) {
    auto& cvars = Store();
    cvars.SetColor("gV", { 1, 2, 3, 4 });
    cvars.Save();
    // A colour is saved as an object and a number as a single value, so saving must replace one
    // shape with the other under the same name. The second half of the test goes the opposite way.
    cvars.SetInteger("gV", 5);
    cvars.Save();
    cvars.Load();
    EXPECT_EQ(cvars.GetInteger("gV", 0), 5);
    cvars.SetColor24("gV", { 9, 9, 9 });
    cvars.Save();
    cvars.Load();
    EXPECT_EQ(TypeOf("gV"), CVarType::Color24);
}

TEST_F(ConsoleVariableTest, ClearVariableRemovesColourMembers) {
    auto& cvars = Store();
    cvars.SetColor("gC", { 1, 2, 3, 4 });
    cvars.SetInteger("gKeep", 1);
    cvars.Save();
    cvars.ClearVariable("gC");
    cvars.Save();
    // Searching the raw text also catches leftover members of the colour, which a read through the
    // store could miss.
    EXPECT_EQ(ReadFile("quorvane.cfg.json").find("gC"), std::string::npos);
    cvars.Load();
    EXPECT_EQ(cvars.Get("gC"), nullptr);
    EXPECT_EQ(cvars.GetInteger("gKeep", 0), 1);
}

TEST_F(ConsoleVariableTest, ClearBlockRemovesTheGroupAndDropsUnsavedSets) {
    auto& cvars = Store();
    cvars.SetInteger("gSettings.A", 1);
    cvars.SetInteger("gSettings.Deep.B", 2);
    cvars.SetInteger("gOther.C", 3);
    cvars.Save();
    // Never saved, so it is lost when the block is cleared and gOther.C goes back to the saved 3.
    cvars.SetInteger("gOther.C", 4);
    // Clearing a block changes the file as well as the store: no Save follows, yet gSettings is
    // gone from both, nested names included.
    cvars.ClearBlock("gSettings");
    EXPECT_EQ(cvars.Get("gSettings.A"), nullptr);
    EXPECT_EQ(cvars.Get("gSettings.Deep.B"), nullptr);
    EXPECT_EQ(cvars.GetInteger("gOther.C", 0), 3);
    EXPECT_EQ(ReadFile("quorvane.cfg.json").find("gSettings"), std::string::npos);
}

// Clearing every family empties "CVars"; a variable set afterwards is still saved
// and loaded, as it is from a file an earlier clear left with its variables beside it.
TEST_F(ConsoleVariableTest, VariablesSetAfterEveryFamilyIsClearedAreKept) {
    auto& cvars = Store();
    cvars.SetInteger("gSettings.Boot", 1);
    cvars.SetInteger("gCheats.Fly", 1);
    cvars.Save();
    cvars.ClearBlock("gSettings");
    cvars.ClearBlock("gCheats");
    cvars.SetInteger("gSettings.Boot", 2);
    cvars.Save();
    cvars.Load();
    EXPECT_EQ(cvars.GetInteger("gSettings.Boot", 0), 2);
    // Makes the configuration read the file again, so the value is shown to come from there and
    // not from a document still in memory.
    Settings().Reload();
    cvars.Load();
    EXPECT_EQ(cvars.GetInteger("gSettings.Boot", 0), 2);
    cvars.ClearBlock("gSettings");
    EXPECT_EQ(cvars.Get("gSettings.Boot"), nullptr);

    // "CVars" is null here and the variable stands beside it under its full dotted key; it must
    // still load as gSettings.Boot.
    LoadFile(R"({"CVars": null, "CVars.gSettings.Boot": 3})");
    EXPECT_EQ(cvars.GetInteger("gSettings.Boot", 0), 3);
}

// Menus save and reload on the main thread while other threads set, save and read:
// saves and loads take turns on the configuration, and what was saved survives.
TEST_F(ConsoleVariableTest, SavesAndLoadsOnSeveralThreadsTakeTurns) {
    auto& cvars = Store();
    cvars.SetInteger("gThreads.Count", 7);
    cvars.SetString("gThreads.Name", "seven");
    cvars.SetColor("gThreads.Tint", { 1, 2, 3, 4 });
    cvars.Save();

    constexpr int kRounds = 100;
    std::atomic<int> misread = 0;
    std::vector<std::thread> threads;
    for (int saver = 0; saver < 2; saver++) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. Each saver sets a variable of its own, so the two compete for the saving and not
        // for a value.
        threads.emplace_back([&cvars, saver] {
            const std::string name = "gThreads.Saver" + std::to_string(saver);
            for (int i = 0; i < kRounds; i++) {
                cvars.SetInteger(name.c_str(), i);
                cvars.Save();
            }
        });
    }
    threads.emplace_back([&cvars] {
        for (int i = 0; i < kRounds; i++) {
            cvars.Load();
        }
    });
    threads.emplace_back([&cvars, &misread] {
        for (int i = 0; i < 20 * kRounds; i++) {
            // A reload may be half done: a variable is then either missing or intact.
            const int32_t count = cvars.GetInteger("gThreads.Count", 7);
            // The defaults equal the stored values, so a variable missing during a reload counts
            // as correct and only a wrong or half-written one raises misread.
            const auto tint = cvars.GetColor("gThreads.Tint", { 1, 2, 3, 4 });
            misread += count != 7 || tint.r != 1 || tint.a != 4;
        }
    });
    // The threads hold references to locals of this test, so they must end before it does. Joining
    // first also means that the final load and its checks run with nobody else writing.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(misread, 0);
    cvars.Load();
    EXPECT_EQ(cvars.GetInteger("gThreads.Count", 0), 7);
    EXPECT_STREQ(cvars.GetString("gThreads.Name", ""), "seven");
    EXPECT_EQ(cvars.GetColor("gThreads.Tint", {}).b, 3);
}

// The window, the menu and the console's bindings write the configuration directly,
// beside the console variables: all of them go through the configuration's own lock.
// Two threads save (the variables, and a group of window keys) while a third sets
// values of both kinds; afterwards the file holds every last value.
TEST_F(ConsoleVariableTest, SavesOnTwoThreadsWhileAThirdSetsValues) {
    auto& cvars = Store();
    auto& config = Settings();
    constexpr int kRounds = 100;
    std::thread variableSaver([&cvars] {
        for (int i = 0; i < kRounds; i++) {
            cvars.Save();
        }
    });
    std::thread windowSaver([&config] {
        // Runs one round more than the variable saver, so the last size set is 700 by 500, as
        // expected below.
        for (int i = 0; i <= kRounds; i++) {
            // Held over both sets and the save, so that width and height of one round reach the
            // file together.
            const auto lock = config.Lock();
            config.SetInt("Window.Width", 600 + i);
            config.SetInt("Window.Height", 400 + i);
            config.Save();
        }
    });
    std::thread setter([&cvars, &config] {
        for (int i = 0; i <= kRounds; i++) {
            cvars.SetInteger("gRace.Count", i);
            config.SetString("Window.Backend.Name", "backend " + std::to_string(i));
            // The last round is 100, an even number, so the final value is true.
            config.SetBool("Window.Fullscreen.Enabled", i % 2 == 0);
            (void)config.GetInt("Window.Width", 0);
        }
    });
    for (std::thread* thread : { &variableSaver, &windowSaver, &setter }) {
        thread->join();
    }
    // The setter may finish after the last save of the other two threads, so one more save is
    // needed to bring its final values to the file.
    cvars.Save();

    const auto saved = nlohmann::json::parse(ReadFile("quorvane.cfg.json"));
    EXPECT_EQ(saved["CVars"]["gRace"]["Count"], kRounds);
    EXPECT_EQ(saved["Window"]["Width"], 600 + kRounds);
    EXPECT_EQ(saved["Window"]["Height"], 400 + kRounds);
    EXPECT_EQ(saved["Window"]["Backend"]["Name"], "backend " + std::to_string(kRounds));
    EXPECT_EQ(saved["Window"]["Fullscreen"]["Enabled"], true);
    // No temporary file may remain beside the settings once the saves are done.
    EXPECT_FALSE(std::filesystem::exists("quorvane.cfg.json.tmp"));
}

TEST_F(ConsoleVariableTest, LegacyFileIsReadOnceAndWins) {
    WriteFile("quorvane.cfg.json", R"({"CVars": {"gInt": 1}})");
    // Each line is a name and a value around an equals sign, and the form of the value chooses the
    // kind: 5 is an integer, 5.5 a float, quotes mark text and # a colour. Lines that do not fit
    // are passed over without stopping the rest.
    WriteFile("cvars.cfg", "gInt = 5\n"
                           "gFloat = 5.5\n"
                           "gText = \"quoted text\"\r\n"
                           "gOrange = #FF8000FF\n"
                           "gShort = #FF8000\n"
                           "no delimiter here\n"
                           "gBadColour = #XYZ\n"
                           "gEmpty = \n"
                           "\n");
    auto& cvars = Store();
    cvars.Load();
    // The JSON file says 1 and the older file 5; the older file wins.
    EXPECT_EQ(cvars.GetInteger("gInt", 0), 5);
    EXPECT_EQ(TypeOf("gFloat"), CVarType::Float);
    EXPECT_EQ(cvars.GetFloat("gFloat", 0), 5.5f);
    // This line ends in a carriage return and a line feed. The quotes are removed, but the
    // carriage return stays in the text.
    EXPECT_STREQ(cvars.GetString("gText", ""), "quoted text\r");
    const ColorRGBA orange = cvars.GetColor("gOrange", {});
    EXPECT_EQ((std::vector<int> { orange.r, orange.g, orange.b, orange.a }), (std::vector<int> { 255, 128, 0, 255 }));
    const ColorRGBA shortColour = cvars.GetColor("gShort", {});
    // The digits are read as one 32-bit number whose highest byte is red. Six digits give
    // 0x00FF8000, so red is 0, green 255, blue 128 and alpha 0.
    EXPECT_EQ((std::vector<int> { shortColour.r, shortColour.g, shortColour.b, shortColour.a }),
              (std::vector<int> { 0, 255, 128, 0 }));
    EXPECT_EQ(cvars.Get("gBadColour"), nullptr);
    EXPECT_EQ(cvars.Get("gEmpty"), nullptr);
    // The older file is deleted once read, so a later load cannot apply it again.
    EXPECT_FALSE(std::filesystem::exists("cvars.cfg"));

    // From here the values survive only through the JSON file: the save puts them there, and the
    // load reads them back without the older file.
    cvars.Save();
    cvars.Load();
    EXPECT_EQ(cvars.GetFloat("gFloat", 0), 5.5f);
}

} // namespace

}  // namespace console_variable_test
