// The mapping lines of a controller database handed to SDL: the lines SDL would take
// for the platform, at most a number of them, and none once the program is stopping.
#include "corran/controller/SdlMappingsFile.h"
#include "corran/utils/StopRequest.h"
#include "support/LogCapture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace sdl_mappings_file_test {

namespace {

using Corran::SdlMappingLines;

// A mapping line of a GUID made from n, for the platform.
std::string MappingLine(int n, const std::string& platform = SDL_GetPlatform()) {
    // Holds 32 hexadecimal digits and the terminator: 8 fixed, 8 for n and 16 fixed. With n = 10
    // the middle part is 0000000a.
    char guid[33];
    std::snprintf(guid, sizeof(guid), "03000000%08x0000010000000000", static_cast<unsigned>(n));
    return std::string(guid) + ",Pad " + std::to_string(n) + ",a:b0,b:b1,platform:" + platform + ",";
}

// Joins the mapping lines numbered first to first + count - 1. Separate ranges give separate
// GUIDs, so a later batch can consist of new mappings only.
std::string Lines(int count, int first = 0) {
    std::string text;
    for (int i = first; i < first + count; i++) {
        text += MappingLine(i) + "\n";
    }
    return text;
}

TEST(SdlMappingLines, TakesTheLinesThatNameThePlatformAsSdlReadsThem) {
    const struct {
        const char* name;
        // A std::string, not a char pointer, so that an entry can hold a zero byte. That entry
        // passes its length, 40: 20 characters of the first line with its line feed, and 20 of the
        // second up to its last comma.
        std::string text;
        std::vector<std::string_view> lines;
    } cases[] = {
        { "empty", "", {} },
        { "one line without a line feed", "g,P,a:b0,platform:Linux,", { "g,P,a:b0,platform:Linux," } },
        { "carriage returns stay in the line", "g,P,platform:Linux,\r\n", { "g,P,platform:Linux,\r" } },
        { "other platforms and lines without one are left out",
          "g,A,platform:Windows,\ng,B,\n# platform:Linux is a comment without a comma\ng,C,platform:linux,\n",
          { "g,C,platform:linux," } },
        { "a platform field without its comma names none", "g,P,platform:Linux", {} },
        { "the name is the whole field", "g,P,platform:Linuxish,\n", {} },
        { "a zero byte hides the rest of its line",
          std::string("g,P,platform:Linux,\ng,Q\0,platform:Linux,\n", 40),
          { "g,P,platform:Linux," } },
        { "blank lines", "\n\n\ng,P,platform:Linux,\n\n", { "g,P,platform:Linux," } },
    };
    for (const auto& entry : cases) {
        // The platform is passed as a fixed name, so these cases give the same result on whatever
        // system runs them.
        EXPECT_EQ(SdlMappingLines(entry.text, "Linux"), entry.lines) << entry.name;
    }
}

class SdlMappingsAdd : public testing::Test {
  protected:
    SdlMappingsAdd() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }
    ~SdlMappingsAdd() override {
        // The stop request outlives a test, and one test here sets it without clearing it. Left
        // set, it would make later tests add nothing.
        Corran::ClearStopRequest();
        // Leaving the subsystem drops the mappings added.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Asks SDL itself whether it holds a mapping for number n. The GUID format has to stay the
    // same as in MappingLine, or the lookup would miss mappings that were added.
    static bool Known(int n) {
        char guid[33];
        std::snprintf(guid, sizeof(guid), "03000000%08x0000010000000000", static_cast<unsigned>(n));
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
        SDL_free(mapping);
        return mapping != nullptr;
    }

    qztest::LogCapture log;
};

TEST_F(SdlMappingsAdd, AddsTheMappingsOfThePlatformAndCountsTheNewOnes) {
    // Only numbers 0, 1 and 2 count. The second line for 1 updates a mapping SDL already holds,
    // and the line for 9 names another platform.
    const std::string text = "# a comment\n" + Lines(3) + MappingLine(1) + "\n" + MappingLine(9, "Other") + "\n";
    EXPECT_EQ(Corran::AddSdlMappingsText(text, "db.txt"), 3);
    EXPECT_TRUE(Known(0) && Known(1) && Known(2));
    EXPECT_FALSE(Known(9));
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
}

// SDL looks each mapping up among those it holds as it adds it: a file's mappings past
// the cap are refused with one line, and the first ones added.
TEST_F(SdlMappingsAdd, MappingsPastTheCapAreRefusedWithOneLine) {
    EXPECT_EQ(Corran::AddSdlMappingsText(Lines(5), "db.txt", 3), 3);
    EXPECT_TRUE(Known(0) && Known(1) && Known(2));
    EXPECT_FALSE(Known(3) || Known(4));
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        "\"db.txt\" holds 5 gamepad mappings for this platform; only the first 3 are added"))
        << log.Text();
    // One line stands for both refused mappings, 3 and 4, so a large file cannot fill the log.
    EXPECT_EQ(log.Messages().size(), 1u) << log.Text();
}

TEST_F(SdlMappingsAdd, TheDefaultCapTakesAThousandMappingsAndRefusesTenThousand) {
    EXPECT_EQ(Corran::AddSdlMappingsText(Lines(1000), "db.txt"), 1000);
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
    // Numbers 1000 to 10999 do not overlap the first batch, so each one taken is new. The cap
    // counts per call: the 1000 mappings already added do not reduce what this call may add.
    EXPECT_EQ(Corran::AddSdlMappingsText(Lines(10000, 1000), "db.txt"), static_cast<int>(Corran::kMaxSdlMappings));
    EXPECT_TRUE(log.CountContaining(spdlog::level::err, "holds 10000 gamepad mappings") == 1) << log.Text();
}

TEST_F(SdlMappingsAdd, NothingIsAddedOnceTheProgramIsStopping) {
    Corran::RequestStop();
    EXPECT_EQ(Corran::AddSdlMappingsText(Lines(3), "db.txt"), 0);
    EXPECT_FALSE(Known(0));
}

TEST_F(SdlMappingsAdd, ALineSdlRefusesIsSkipped) {
    // The line names the platform, so it passes the selection of lines, but it has no separate
    // GUID and name fields for SDL to read. The valid line after it must still be added, and the
    // count leaves the refused one out.
    const std::string text = "no fields platform:" + std::string(SDL_GetPlatform()) + ",\n" + Lines(1);
    EXPECT_EQ(Corran::AddSdlMappingsText(text, "db.txt"), 1);
    EXPECT_TRUE(Known(0));
}

} // namespace

}  // namespace sdl_mappings_file_test
