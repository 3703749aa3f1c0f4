// A randomized file with molehills shuffled, in the running game: the start area's six
// teachers, each standing where the check table holds no place and told only by the
// lesson number his spawn record gives him, are asked for their lessons with the pad.
// Each lesson is its molehill's check, collected as it is taught, and once the six are
// had the start area's way out opens, as the game asks whenever it opens it.
#include "core1/joy.h"
#include "core2/ch/shared_actors.h"
#include "core2/gc/dialog.h"
#include "core2/zv/physics.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "support/GameLoopHarness.h"
#include "support/RandoBoot.h"
#include "support/RandoStartAreaTeachers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rando_start_area_lessons_test {

namespace {

using qztest::kStartAreaTeachers;
using qztest::StartAreaTeacher;

constexpr int32_t kStartMap = 1;
constexpr int32_t kEntrance = 1;

std::shared_ptr<qztest::WorldKitMap> StartAreaKit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(kEntrance, { 0, 0, -1000 }));
    qztest::AddStartAreaTeachers(*kit);
    return kit;
}

bool Obtained(int32_t check) {
    return RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), check).obtained;
}

// Turns the game until done holds on the game thread, at most turns turns; A read
// through every dialog that opens on the way.
bool TurnUntil(qztest::GameLoopHarness& game, const std::function<bool()>& done, int32_t turns) {
    for (int32_t turn = 0; turn < turns; turn++) {
        bool met = false;
        bool talking = false;
        game.OnGameThread([&] {
            met = done();
            talking = dialog_is_open();
        });
        if (met) {
            return true;
        }
        // A press is a fresh one: down two turns, then up two.
        if (!(talking ? game.Press(PAD_BIT_A, 2) && game.RunTurns(2) : game.RunTurns(1))) {
            return false;
        }
    }
    return false;
}

TEST(RandoStartAreaLessonsTest, TheSixTeachersLessonsAreTheirChecksAndOpenTheWayOut) {
    for (const StartAreaTeacher& teacher : kStartAreaTeachers) {
        const RandoCheck& row = Rando_GetCheck(teacher.check);
        ASSERT_EQ(Rando_GetCheckForPosition(teacher.at.x, teacher.at.y, teacher.at.z), RC_UNKNOWN);
        ASSERT_NE(row.x, teacher.at.x) << row.name;
    }
    qztest::GameLoopHarness game;
    qztest::Seams().gameLevels = true;
    qztest::Seams().firstMap = kStartMap;
    qztest::Seams().kitMaps[kStartMap] = StartAreaKit();
    qztest::RandoBootPrepare("12345");
    game.Boot();
    qztest::CacheStartAreaTexts();
    bool shuffled = false;
    game.OnGameThread([&] {
        qztest::RandoStartFile();
        shuffled = qztest::StartAreaMolehillsShuffled();
    });
    ASSERT_TRUE(shuffled) << "a start-area molehill is not in the seed";
    ASSERT_TRUE(game.EnterMap(kStartMap));

    bool openBefore = true;
    game.OnGameThread([&] { openBefore = moves_all_learned(); });
    EXPECT_FALSE(openBefore) << "no lesson had yet";

    for (const StartAreaTeacher& teacher : kStartAreaTeachers) {
        SCOPED_TRACE(teacher.lesson);
        // The player stands before the teacher, facing him, and asks with B.
        game.OnGameThread([&] {
            const Vec3f before = { static_cast<float>(teacher.at.x), 0.0f, static_cast<float>(teacher.at.z - 150) };
            player_pos_set(&before);
        });
        ASSERT_TRUE(TurnUntil(game, [] { return player_landed() && !player_locked(); }, 120));
        ASSERT_TRUE(game.Press(PAD_BIT_B, 2));
        ASSERT_TRUE(TurnUntil(game, [&] { return Obtained(teacher.check); }, 600))
            << Rando_GetCheck(teacher.check).name << " was not collected by its lesson";
        ASSERT_TRUE(TurnUntil(game, [] { return !player_locked() && !dialog_is_open(); }, 600))
            << "the teacher keeps the player";
    }

    bool openAfter = false;
    game.OnGameThread([&] { openAfter = moves_all_learned(); });
    EXPECT_TRUE(openAfter) << "the way out stays shut";

    game.Shutdown();
    qztest::RandoShutDown();
}

} // namespace

}  // namespace rando_start_area_lessons_test
