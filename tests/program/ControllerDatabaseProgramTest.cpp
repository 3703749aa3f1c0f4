// The program given a controller database of as many mappings as fit its size cap:
// SDL adds each by a search of those it holds, so that the whole file would hold
// start-up before any window for half a minute. The mappings past the cap are refused
// with one line, the game is drawn, and the program ends on a termination signal as
// the other hostile files' cases measure it.
#include "HostileFiles.h"

#include "support/Files.h"

#include <SDL2/SDL_platform.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace controller_database_program_test {

namespace {

// Mapping lines for this platform, each of a GUID of its own.
std::string Mappings(int count) {
    std::string text;
    for (int i = 0; i < count; i++) {
        char guid[33];
        std::snprintf(guid, sizeof(guid), "03000000%08x0000010000000000", static_cast<unsigned>(i));
        text += std::string(guid) + ",P" + std::to_string(i) + ",a:b0,platform:" + SDL_GetPlatform() + ",\n";
    }
    return text;
}

class ProgramControllerDatabaseTest : public qztest::SizedHostileFilesHarness {};

TEST_P(ProgramControllerDatabaseTest, MappingsPastTheirNumberAreRefusedWithOneLine) {
    RunAttack({ "ControllerDatabaseOfMoreMappingsThanAreAdded",
                [this] {
                    qztest::WriteFile("quorvane.cfg.json", "{" + WindowMember() + "}");
                    const std::string text = Mappings(30000);
                    ASSERT_LE(text.size(), size_t { 2 } << 20);
                    qztest::WriteFile("gamecontrollerdb.txt", text);
                },
                [](const std::string& log) {
                    EXPECT_NE(log.find("gamecontrollerdb.txt\" holds 30000 gamepad mappings for this platform; only "
                                       "the first 4096 are added"),
                              std::string::npos)
                        << log;
                } });
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramControllerDatabaseTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

}  // namespace controller_database_program_test
