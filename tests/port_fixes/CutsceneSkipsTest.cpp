// The cutscene skips answer the game's skip questions only while on, and stay off
// under a romhack except where a romhack asks for them.
#include "FixesFixture.h"

#include "core2/level/levelspecificflags.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Cutscenes/CutsceneSkips.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <gtest/gtest.h>

namespace cutscene_skips_test {

namespace {

using qztest::Fakes;

// Switches skips on and then asks what the game asks, in two forms: a numbered behaviour question,
// where false means the game's usual behaviour is skipped, and an event whose handler sets a flag
// through a pointer. Every test begins with the features started and no romhack active.
class CutsceneSkipsTest : public qztest::FixesTest {
  protected:
    void SetUp() override {
        FixesTest::SetUp();
        PortFeature_RunStartup();
    }

    // The flag starts false and only a listening handler can raise it, so false also covers the
    // case where nobody listens.
    static bool MiscSkip() {
        bool skip = false;
        MiscCutscenesCheckArgs args {};
        args.skip = &skip;
        EventSystemCallEvent(PortEventIds::OnMiscCutscenesCheck, &args, __FILE__, __LINE__, "test");
        return skip;
    }
};

TEST_F(CutsceneSkipsTest, SkipsAnswerTheirQuestionsWhileOn) {
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(7, 1));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(8, 1));
    EXPECT_FALSE(MiscSkip());
    Commit("gEnhancements.Cutscenes.SkipBootLogos", 1);
    Commit("gEnhancements.Cutscenes.StartSkipIntro", 1);
    Commit("gEnhancements.Cutscenes.SkipMiscCutscenes", 1);
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(7, 1));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(8, 1));
    EXPECT_TRUE(MiscSkip());
    // Id 9 gets its default back, which shows that the handlers answer for their own ids only.
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(9, 1)) << "another id";
}

TEST_F(CutsceneSkipsTest, UnderARomhackNoSkipListens) {
    // Set before the commits, so that whatever they register already finds the romhack active.
    Fakes().romhack = true;
    Commit("gEnhancements.Cutscenes.SkipBootLogos", 1);
    Commit("gEnhancements.Cutscenes.StartSkipIntro", 1);
    Commit("gEnhancements.Cutscenes.SkipMiscCutscenes", 1);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(7, 1));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(8, 1));
    EXPECT_FALSE(MiscSkip());
}

TEST_F(CutsceneSkipsTest, RequestedRefreshSkipsTheHenCutsceneWithTheVariableOff) {
    EXPECT_EQ(flags_level_get(20), 0);
    // No variable is switched on here, so the change of flag 20 from 0 to 1 comes from the request
    // alone.
    CutsceneSkips_RequestRefresh();
    EXPECT_EQ(flags_level_get(20), 1);
    EXPECT_EQ(flags_level_get(19), 0) << "another flag";
    Commit("gEnhancements.Cutscenes.SkipHennoxCutscene", 0);
    EXPECT_EQ(flags_level_get(20), 1) << "the request lasts";
}

TEST_F(CutsceneSkipsTest, NoteDoorOpensWithoutTheDance) {
    Commit("gEnhancements.Cutscenes.SkipNoteDoorDance", 1);
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(10, 1));
}

} // namespace

}  // namespace cutscene_skips_test
