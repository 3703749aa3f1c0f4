// Launch arguments: the hack options, the search under "mods/", the one deferred
// message and the user's mod lists put back.
#include "port/LaunchArgs.h"
#include "port/Romhack/ModArchives.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace launch_args_test {

namespace {

namespace fs = std::filesystem;

// Feeds command lines to the launch-argument code at two levels. The LaunchArgs functions are
// called directly on argument lists, while LaunchOptions is driven through Parsed, which only
// reads the line, and Select, which then searches mods/ as well. The selection leaves its outcome
// in one deferred message and, on a match, in the two mod-list settings, which RestoreModLists
// later puts back. The archives on disk come in three kinds, an overlay, a plain mod and a file
// that is no archive, because the choice depends on the content as well as on the name.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "zip";
}

// An archive that carries a game configuration: a romhack overlay.
void WriteOverlay(const fs::path& path) {
    fs::create_directories(path.parent_path());
    qztest::WriteZip(path, { { "assets/aGameConfig", "config" } });
}

// An archive of plain assets: a mod, no overlay.
void WriteMod(const fs::path& path) {
    fs::create_directories(path.parent_path());
    qztest::WriteZip(path, { { "textures/a.png", "png" } });
}

LaunchOptions Parsed(std::vector<std::string> words) {
    // The program name goes in before any pointer is taken, since an insertion could move the
    // strings. The words end with this function while the options are read afterwards, so what the
    // options keep cannot point into them.
    words.insert(words.begin(), "quorvane");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    LaunchOptions options;
    options.Parse(static_cast<int>(argv.size()), argv.data());
    return options;
}

// A ROM named on the command line is found from the folder the program was started
// in, though start-up then enters the program's home.
TEST(LaunchArgsTest, RelativePathsResolveAgainstTheStartFolder) {
    // Covers each kind of word: relative paths are to be resolved, an absolute one stays, and the
    // word after -hack is a name, not a path, as is the part after the equals sign in the joined
    // form.
    std::vector<std::string> words = { "quorvane", "roms/my rom.z64", "/abs/game.z64", "-hack",
                                       "name",     "--hack=other",    "../up.z64" };
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    const fs::path start = "/start/here";
    // The start folder is simply put in front, and the dots are kept: ../up.z64 becomes
    // /start/here/../up.z64.
    EXPECT_EQ(LaunchArgs_ResolvePaths(static_cast<int>(argv.size()), argv.data(), start),
              (std::vector<std::string> { "quorvane", (start / "roms/my rom.z64").string(), "/abs/game.z64", "-hack",
                                          "name", "--hack=other", (start / "../up.z64").string() }));
    EXPECT_EQ(LaunchArgs_ResolvePaths(static_cast<int>(argv.size()), argv.data(), fs::path()), words)
        << "without a start folder the arguments stay";
}

// The script option stays as it is and its file is resolved as a path; taking it out
// leaves the rest of the line, and an option without a file or given twice is an error.
TEST(LaunchArgsTest, TheScriptOptionIsTakenOutWithItsResolvedFile) {
    std::vector<std::string> words = { "quorvane", "--script", "run/play.txt", "rom.z64" };
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    const fs::path start = "/start/here";
    std::vector<std::string> resolved = LaunchArgs_ResolvePaths(static_cast<int>(argv.size()), argv.data(), start);
    std::string error;
    // Resolving comes first, so the file taken out is already absolute. The call edits the list in
    // place, removing both the option and its file.
    EXPECT_EQ(LaunchArgs_TakeScript(resolved, error), (start / "run/play.txt").string());
    EXPECT_EQ(error, "");
    EXPECT_EQ(resolved, (std::vector<std::string> { "quorvane", (start / "rom.z64").string() }));

    // The joined form resolves its file as well.
    std::vector<std::string> joinedWords = { "quorvane", "--script=run/play.txt", "--script=/abs.txt", "--script=" };
    std::vector<char*> joinedArgv;
    for (std::string& word : joinedWords) {
        joinedArgv.push_back(word.data());
    }
    // An empty file after the equals sign stays empty. Joined with the start folder it would name
    // that folder, and the missing file could no longer be reported.
    EXPECT_EQ(LaunchArgs_ResolvePaths(static_cast<int>(joinedArgv.size()), joinedArgv.data(), start),
              (std::vector<std::string> { "quorvane", "--script=" + (start / "run/play.txt").string(),
                                          "--script=/abs.txt", "--script=" }));

    // Here file is the expected return value and left is what remains of the line. In the error
    // cases the file comes back empty, yet the script words are still removed, so nothing after
    // this step takes them for a ROM. The joined and the separate form count together: --script=/a
    // followed by --script /b is given twice.
    struct Case {
        std::vector<std::string> line;
        const char* file;
        const char* error;
        std::vector<std::string> left;
    };
    for (const Case& c : {
             Case { { "quorvane" }, "", "", { "quorvane" } },
             Case { { "quorvane", "-hack", "x", "--script", "/a" }, "/a", "", { "quorvane", "-hack", "x" } },
             Case { { "quorvane", "--script" }, "", "--script needs a script file", { "quorvane" } },
             Case { { "quorvane", "--script", "" }, "", "--script needs a script file", { "quorvane" } },
             Case { { "quorvane", "--script", "/a", "--script", "/b" }, "", "--script is given twice", { "quorvane" } },
             Case { { "quorvane", "--script=/a", "rom.z64" }, "/a", "", { "quorvane", "rom.z64" } },
             Case { { "quorvane", "--script=" }, "", "--script needs a script file", { "quorvane" } },
             Case { { "quorvane", "--script=/a", "--script", "/b" }, "", "--script is given twice", { "quorvane" } },
             Case { { "quorvane", "--script", "/a", "--script=/b" }, "", "--script is given twice", { "quorvane" } },
         }) {
        // A copy, because the call edits the line while the case itself is const.
        std::vector<std::string> line = c.line;
        std::string fault;
        EXPECT_EQ(LaunchArgs_TakeScript(line, fault), c.file) << c.line.size();
        EXPECT_EQ(fault, c.error) << c.line.size();
        EXPECT_EQ(line, c.left) << c.line.size();
    }
}

TEST(LaunchArgsTest, MatchesEveryOptionFormAloneOrJoined) {
    // needsNext tells that the name is the following word; value holds the name when it was joined
    // with an equals sign.
    struct Case {
        const char* argument;
        bool matches;
        bool needsNext;
        const char* value;
    };
    // The value starts after the first equals sign, so --romhack=a=b gives a=b. An empty joined
    // value still matches and asks for no further word. The option has to match whole and in lower
    // case, which rules out -hacks and -HACK.
    for (const Case& c : {
             Case { "-hack", true, true, "" },
             Case { "--hack", true, true, "" },
             Case { "-romhack", true, true, "" },
             Case { "--romhack", true, true, "" },
             Case { "-hack=Foo.V2K", true, false, "Foo.V2K" },
             Case { "--romhack=a=b", true, false, "a=b" },
             Case { "-hack=", true, false, "" },
             Case { "-HACK", false, false, "" },
             Case { "-hacks", false, false, "" },
             Case { "rom.z64", false, false, "" },
         }) {
        std::string value;
        bool needsNext = false;
        EXPECT_EQ(LaunchArgs_MatchHackOption(c.argument, value, needsNext), c.matches) << c.argument;
        // Without a match the two outputs are not looked at.
        if (c.matches) {
            EXPECT_EQ(needsNext, c.needsNext) << c.argument;
            EXPECT_EQ(value, c.value) << c.argument;
        }
    }
}

TEST(LaunchArgsTest, TheLastNameGivenWins) {
    // The first option sets "one", the ROM path between them changes nothing, and the joined
    // option then replaces the name with "two".
    EXPECT_EQ(Parsed({ "-hack", "one", "rom.z64", "--romhack=two" }).RequestedHackName(), "two");
    // An option followed by another option takes that option as the name.
    EXPECT_EQ(Parsed({ "-hack", "--hack" }).RequestedHackName(), "--hack");
    EXPECT_TRUE(Parsed({ "rom.z64" }).RequestedHackName().empty());
}

TEST(LaunchArgsTest, AnOptionWithoutANameAtTheEndIsReportedAndKeepsAnEarlierName) {
    const LaunchOptions alone = Parsed({ "--romhack" });
    EXPECT_TRUE(alone.RequestedHackName().empty());
    EXPECT_TRUE(alone.DeferredIsError());
    EXPECT_EQ(alone.DeferredMessage(), "[Launch] --romhack requires a romhack name");

    // The first option sets "kept"; the second finds no word after it and leaves that name
    // standing.
    const LaunchOptions earlier = Parsed({ "-hack=kept", "-hack" });
    EXPECT_EQ(earlier.RequestedHackName(), "kept");
}

class LaunchArgsSelectTest : public qztest::ContextTest {
  protected:
    // The archives the choice looked into wait for a mount that no test here runs.
    void TearDown() override { ModArchives_Release(); }

    // The returned options still hold the message, not yet logged, and the saved mod lists, so a
    // test can read the one and restore the other.
    LaunchOptions Select(std::vector<std::string> words) {
        LaunchOptions options = Parsed(std::move(words));
        options.SelectRomhack();
        return options;
    }
};

TEST_F(LaunchArgsSelectTest, FindsTheArchiveAnywhereUnderModsIgnoringCase) {
    // The folder is two levels below mods/, so finding the archive takes a search through
    // subfolders.
    WriteOverlay("mods/~romhacks/deep/foo.v2k");
    Touch("mods/other.V2K");
    Touch("mods/notes.txt");
    // Each message names the option as it was typed.
    for (const auto& [words, option] : { std::pair { "-hack=Foo.V2K", "-hack" }, { "foo", "--hack" },
                                         { "FOO.v2k", "--hack" }, { "--romhack=foo", "--romhack" } }) {
        // A word without a dash is passed as the name after --hack, while one with a dash is the
        // whole argument.
        const std::string argument = words;
        const LaunchOptions options = argument.starts_with("-") ? Select({ argument }) : Select({ "--hack", argument });
        EXPECT_FALSE(options.DeferredIsError()) << words;
        // The message shows two spellings: the name as it was asked for, such as 'Foo.V2K', and
        // the overlay as the file's own name without its extension, 'foo'.
        EXPECT_EQ(options.DeferredMessage(), "[Launch] " + std::string(option) + " '" + options.RequestedHackName() +
                                                 "': enabling romhack overlay 'foo'")
            << words;
    }
}

TEST_F(LaunchArgsSelectTest, AMissingArchiveListsTheAvailableOnes) {
    // Not a real archive, yet it is listed: the list goes by the file name, shown without its
    // extension.
    Touch("mods/b.v2k");
    const LaunchOptions options = Select({ "-romhack", "missing" });
    EXPECT_TRUE(options.DeferredIsError());
    EXPECT_EQ(options.DeferredMessage(), "[Launch] -romhack 'missing': no matching .v2k under mods/. Available: b");
}

TEST_F(LaunchArgsSelectTest, NoArchiveUnderModsEndsWithNone) {
    // The folder exists but holds no archive, which is reported differently from a missing mods/
    // folder.
    fs::create_directories("mods/~lang");
    EXPECT_EQ(Select({ "-hack", "x" }).DeferredMessage(),
              "[Launch] -hack 'x': no matching .v2k under mods/. Available: (none)");
}

TEST_F(LaunchArgsSelectTest, NoModsFolderIsReported) {
    EXPECT_EQ(Select({ "-hack", "x" }).DeferredMessage(), "[Launch] -hack 'x': no mods directory to search");
}

TEST_F(LaunchArgsSelectTest, AnEmptyNameSelectsNothingAndSaysSo) {
    // An archive named a is there, so the third case would find it if the empty name given last
    // did not replace the earlier "a".
    Touch("mods/a.v2k");
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    for (const Case& c : {
             Case { { "-hack=" }, "[Launch] -hack=: the romhack name is empty; no romhack enabled" },
             Case { { "--hack", "" }, "[Launch] --hack \"\": the romhack name is empty; no romhack enabled" },
             Case { { "-hack=a", "--romhack=" }, "[Launch] --romhack=: the romhack name is empty; no romhack enabled" },
         }) {
        const LaunchOptions options = Select(c.words);
        EXPECT_TRUE(options.RequestedHackName().empty()) << c.message;
        EXPECT_TRUE(options.DeferredIsError()) << c.message;
        EXPECT_EQ(options.DeferredMessage(), c.message);
    }
}

// A name from the command line never leads out of "mods/": a name with a separator or
// a dot-only name is refused even when an archive of that stem exists inside.
TEST_F(LaunchArgsSelectTest, ANameThatClimbsOutOfModsIsRefused) {
    // The archive exists both inside and outside mods/, so the refusal has to come from the form
    // of the name and not from a failed search.
    Touch("mods/secret.v2k");
    Touch("elsewhere/secret.v2k");
    // The backslash counts as a separator too, even on systems where it is an ordinary character
    // in a file name.
    for (const char* name : { "../elsewhere/secret.v2k", "sub/secret", "..", ".", "..\\secret.v2k" }) {
        CVarSetString("gSettings.EnabledMods", "user-list");
        const LaunchOptions options = Select({ "-hack", name });
        EXPECT_TRUE(options.DeferredIsError()) << name;
        EXPECT_EQ(options.DeferredMessage(),
                  std::string("[Launch] -hack '") + name + "': a romhack name is a file name inside mods/")
            << name;
    }
}

TEST_F(LaunchArgsSelectTest, TheUserModListsComeBackAfterAMatch) {
    WriteOverlay("mods/hack.v2k");
    CVarSetString("gSettings.EnabledMods", "user-enabled");
    CVarSetString("gSettings.DisabledMods", "user-disabled");
    // The selection saves both lists as they stand now, so the user's values have to be set before
    // it.
    LaunchOptions options = Select({ "-hack", "hack" });
    // What the mod manager makes of the choice while the mods are mounted.
    CVarSetString("gSettings.EnabledMods", "hack");
    CVarSetString("gSettings.DisabledMods", "");
    options.RestoreModLists();
    // The default "?" differs from the expected values, so a setting that is missing would show up
    // as a failure.
    EXPECT_STREQ(CVarGetString("gSettings.EnabledMods", "?"), "user-enabled");
    EXPECT_STREQ(CVarGetString("gSettings.DisabledMods", "?"), "user-disabled");
}

TEST_F(LaunchArgsSelectTest, WithoutAMatchTheModListsAreLeftAlone) {
    CVarSetString("gSettings.EnabledMods", "user-enabled");
    LaunchOptions options = Select({ "-hack", "missing" });
    CVarSetString("gSettings.EnabledMods", "changed later");
    // Without a match nothing was saved, so restoring must not write; otherwise it would undo a
    // change made since the selection.
    options.RestoreModLists();
    EXPECT_STREQ(CVarGetString("gSettings.EnabledMods", "?"), "changed later");
}

TEST_F(LaunchArgsSelectTest, TheSelectionMessageReplacesTheMissingNameMessage) {
    WriteOverlay("mods/first.v2k");
    // The last option has no name, which leaves an error message after parsing. The match for
    // 'first' then replaces both its text and its error level.
    LaunchOptions options = Select({ "-hack", "first", "-hack" });
    EXPECT_FALSE(options.DeferredIsError());
    EXPECT_EQ(options.DeferredMessage(), "[Launch] -hack 'first': enabling romhack overlay 'first'");
}

// Only an overlay is taken: a plain mod, or a file that is no archive at all, is
// refused with an error that says so, and the mod lists are left as they are.
TEST_F(LaunchArgsSelectTest, AnArchiveWithoutAGameConfigurationIsRefused) {
    WriteOverlay("mods/~romhacks/active.v2k");
    // A readable archive without the configuration entry, while the next file cannot be read as an
    // archive at all. Both have to end in the same refusal.
    WriteMod("mods/alpha.v2k");
    Touch("mods/beta.v2k");
    for (const char* name : { "alpha", "beta" }) {
        // A new capture for each name, so the checks on the log see only this selection.
        qztest::LogCapture log;
        CVarSetString("gSettings.EnabledMods", "alpha|active");
        CVarSetString("gSettings.DisabledMods", "");
        LaunchOptions options = Select({ "-hack", name });
        EXPECT_TRUE(options.DeferredIsError()) << name;
        EXPECT_EQ(options.DeferredMessage(), std::string("[Launch] -hack '") + name + "': '" + name +
                                                 "' is not a romhack overlay (it carries no game configuration); "
                                                 "nothing changed");
        // The refusal comes before any change: the overlay that was active stays enabled, and the
        // refused name is not added to the disabled mods.
        EXPECT_STREQ(CVarGetString("gSettings.EnabledMods", "?"), "alpha|active") << name;
        EXPECT_STREQ(CVarGetString("gSettings.DisabledMods", "?"), "") << name;
        EXPECT_FALSE(log.Contains("enabling")) << log.Text();
        EXPECT_FALSE(log.Contains("Disabling")) << log.Text();
        // A value set after the refusal has to survive the restore, which shows that no list was
        // saved.
        CVarSetString("gSettings.EnabledMods", "changed later");
        options.RestoreModLists();
        EXPECT_STREQ(CVarGetString("gSettings.EnabledMods", "?"), "changed later") << name;
    }
}

// The overlay chosen on the command line replaces the active one for this session,
// and the log says so in those words.
TEST_F(LaunchArgsSelectTest, AnOverlayReplacesTheActiveOneForTheSession) {
    WriteOverlay("mods/~romhacks/active.v2k");
    WriteOverlay("mods/~romhacks/chosen.v2k");
    // A plain mod whose name begins like the chosen overlay. It has to stay enabled, so names are
    // compared whole and only overlays give way.
    WriteMod("mods/chosen-extras.v2k");
    CVarSetString("gSettings.EnabledMods", "active|chosen-extras");
    CVarSetString("gSettings.DisabledMods", "chosen");
    qztest::LogCapture log;
    LaunchOptions options = Select({ "-hack", "chosen" });
    EXPECT_FALSE(options.DeferredIsError());
    EXPECT_EQ(options.DeferredMessage(), "[Launch] -hack 'chosen': enabling romhack overlay 'chosen'");
    // From "active|chosen-extras" the active overlay is taken out and the chosen one is added at
    // the end.
    EXPECT_STREQ(CVarGetString("gSettings.EnabledMods", "?"), "chosen-extras|chosen");
    // The two overlays change places: chosen leaves the disabled list and active enters it.
    EXPECT_STREQ(CVarGetString("gSettings.DisabledMods", "?"), "active");
    EXPECT_TRUE(log.Has(spdlog::level::info, "[ModMenu] Enabling romhack overlay 'chosen' for this session"))
        << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::info,
                        "[ModMenu] Disabling romhack overlay 'active' for this session in favour of 'chosen'"))
        << log.Text();
    EXPECT_FALSE(log.Contains("freshly-generated")) << log.Text();
    // The switch lasts for the session only, so both lists return to their values from before the
    // selection.
    options.RestoreModLists();
    EXPECT_STREQ(CVarGetString("gSettings.EnabledMods", "?"), "active|chosen-extras");
    EXPECT_STREQ(CVarGetString("gSettings.DisabledMods", "?"), "chosen");
}

TEST(LaunchArgsLogTest, TheDeferredMessageIsLoggedOnceAtItsLevel) {
    qztest::LogCapture log;
    LaunchOptions options;
    // There is room for one message. The next call replaces this one together with its error
    // level, so only the second is logged, as information.
    options.SetDeferredLog(true, "first");
    options.SetDeferredLog(false, "[Launch] second");
    options.FlushDeferredLog();
    // The first flush empties the message, so this one logs nothing and the count stays at 1.
    options.FlushDeferredLog();
    EXPECT_EQ(log.Count(spdlog::level::info, "[Launch] second"), 1u);
    EXPECT_FALSE(log.Contains("first"));
    EXPECT_TRUE(options.DeferredMessage().empty());
}

} // namespace

}  // namespace launch_args_test
