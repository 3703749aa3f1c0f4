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
#include "support/CachedAssets.h"
#include "support/GameLoopHarness.h"
#include "support/RandoBoot.h"
#include "support/TextBankBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rando_start_area_lessons_test {

namespace {

constexpr int32_t kStartMap = 1;
constexpr int32_t kTeacher = 299;
constexpr int32_t kEntrance = 1;

struct Teacher {
    int32_t lesson;
    RandoCheckId check;
    Vec3i at;
};
// Lessons 2 to 7, far enough apart that the player by one is out of the others' reach.
constexpr Teacher kTeachers[] = {
    { 2, RC_QM_MOLEHILL_CAMERA_CONTROL, { -1500, 0, 1000 } }, { 3, RC_QM_MOLEHILL_DIVE, { -900, 0, 1000 } },
    { 4, RC_QM_MOLEHILL_ATTACK, { -300, 0, 1000 } },          { 5, RC_QM_MOLEHILL_BEAK_BARGE, { 300, 0, 1000 } },
    { 6, RC_QM_MOLEHILL_JUMP, { 900, 0, 1000 } },             { 7, RC_QM_MOLEHILL_CLIMB, { 1500, 0, 1000 } },
};

std::shared_ptr<qztest::WorldKitMap> StartAreaKit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(kEntrance, { 0, 0, -1000 }));
    for (const Teacher& teacher : kTeachers) {
        NodeProp node = qztest::KitSpawn(kTeacher, teacher.at);
        node.flags = static_cast<uint16_t>((node.flags & ~0x1FFu) | static_cast<uint32_t>(teacher.lesson));
        kit->Node(node);
    }
    return kit;
}

// What a teacher may say in a randomized file: the teaching text of any lesson, the
// plain one, the all-moves-learned one and the farewell of a lesson.
constexpr int32_t kTexts[] = { 3573, 3582, 3584, 3590, 3578, 3587, 3108, 2891, 2892, 2890,
                               2595, 2594, 3382, 3209, 2693, 3941, 3592, 3602, 3384 };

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
    for (const Teacher& teacher : kTeachers) {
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
    for (const int32_t text : kTexts) {
        qztest::CacheAsset(static_cast<uint32_t>(text), qztest::OneLineTextBank("LISTEN WELL"));
    }
    bool shuffled = true;
    game.OnGameThread([&] {
        qztest::RandoStartFile();
        for (const Teacher& teacher : kTeachers) {
            bool found = false;
            for (const RandoCheckState& state : Rando_RunState()) {
                found = found || (state.checkId == teacher.check && state.shuffled);
            }
            shuffled = shuffled && found;
        }
    });
    ASSERT_TRUE(shuffled) << "a start-area molehill is not in the seed";
    ASSERT_TRUE(game.EnterMap(kStartMap));

    bool openBefore = true;
    game.OnGameThread([&] { openBefore = moves_all_learned(); });
    EXPECT_FALSE(openBefore) << "no lesson had yet";

    for (const Teacher& teacher : kTeachers) {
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
