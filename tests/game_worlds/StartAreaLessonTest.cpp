// The attack lesson played with the pad alone: the player asks the move teacher for his
// lesson, reads its first text through and beats the lesson's six vegetables with the
// moves it teaches: the claw swipe, then the roll, then the rap in the air.
#include "PadPlay.h"
#include "WorldRun.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"
#include "support/CachedAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace start_area_lesson_test {

namespace {

using worldtest::FlatDistance;
using worldtest::PadPlay;
using worldtest::WorldRun;

constexpr int32_t kStartMap = 1;
constexpr int32_t kTeacher = 299;
constexpr int32_t kController = 359;
constexpr int32_t kAttackLesson = 4;
constexpr int32_t kFirstText = 3583;
// The vegetables of the three stages and the models they are drawn with.
constexpr int32_t kWalker = 358;
constexpr int32_t kRunner = 357;
constexpr int32_t kFloater = 356;
constexpr int32_t kModels[] = { 1261, 1263, 1262 };
constexpr int32_t kActive = 2;
// Map flags: the lesson asked for, finished, the vegetables free.
constexpr int32_t kLessonAsked = 4;
constexpr int32_t kLessonFinished = 5;
constexpr int32_t kVegetablesFree = 12;
// Movement states of the jump, the peck in the air and the roll.
constexpr int32_t kJumpState = 5;
constexpr int32_t kPeckState = 17;
constexpr int32_t kRollState = 49;
// How far from a walker the swipe is made, and from a floating vegetable the rap's
// jump starts.
constexpr float kSwipeFrom = 90.0f;
constexpr float kRapFrom = 120.0f;

std::shared_ptr<qztest::WorldKitMap> LessonKit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    NodeProp teacher = qztest::KitSpawn(kTeacher, { 200, 0, 0 });
    teacher.flags = static_cast<uint16_t>((teacher.flags & ~0x1FFu) | kAttackLesson);
    kit->Node(teacher);
    // The vegetables come up at the controller, far enough from the teacher that a B
    // by them swipes rather than talks to him.
    kit->Spawn(kController, { 0, 0, 1200 });
    for (int32_t model : kModels) {
        kit->Draw(model);
    }
    return kit;
}

// The lesson's first text as a text bank holds it (one language): a spoken line, the
// event line on which the first fight starts, the end.
std::vector<uint8_t> FirstTextBank() {
    std::vector<uint8_t> bank = { 0, 3, 0 };
    const auto line = [&bank](uint8_t code, const std::string& text) {
        bank.push_back(code);
        bank.push_back(static_cast<uint8_t>(text.size() + 1));
        bank.insert(bank.end(), text.begin(), text.end());
        bank.push_back(0);
    };
    bank.push_back(3);
    line(0x80, "SHOW THOSE VEGETABLES YOUR CLAWS");
    line(7, "\x01");
    line(3, "");
    bank.push_back(0);
    return bank;
}

// The vegetable of the id that stands ready to fight (emerged and collidable), looked up
// afresh each time: the lesson frees and spawns them.
const ActorRecord* Ready(int32_t id) {
    const ActorRecord* vegetable = actor_find_by_id(id);
    return vegetable != nullptr && actor_state_get(vegetable) == kActive ? vegetable : nullptr;
}

class AttackLessonPadTest : public testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<WorldRun>(LessonKit(), kStartMap);
        ASSERT_TRUE(world->Boot());
        qztest::CacheAsset(kFirstText, FirstTextBank());
        pad = std::make_unique<PadPlay>(*world);
        ASSERT_TRUE(pad->Idle(5));
    }

    // Steps until done holds, at most frames frames.
    bool Await(const std::function<bool()>& done, int32_t frames) {
        return worldtest::PlayUntil(*world, done, frames, [](int32_t) {});
    }

    // B by the teacher, then the first text read through with A.
    void AskForTheLesson() {
        ASSERT_TRUE(pad->Press(PAD_BIT_B));
        ASSERT_TRUE(Await([] { return flags_map_get(kLessonAsked); }, 300)) << "the teacher was not asked";
        ASSERT_TRUE(Await([] { return dialog_current_id() == kFirstText; }, 300)) << "no lesson text";
        for (int32_t press = 0; press < 60 && dialog_is_open(); press++) {
            ASSERT_TRUE(pad->Press(PAD_BIT_A));
        }
        ASSERT_FALSE(dialog_is_open());
    }

    // Waits for the vegetable of the id to stand ready, then attacks it with the move
    // until it is beaten: true once it has left the fight.
    template <typename Attack> bool Beat(int32_t id, Attack attack) {
        if (!Await([id] { return Ready(id) != nullptr; }, 600)) {
            ADD_FAILURE() << "vegetable " << id << " never stood ready";
            return false;
        }
        for (int32_t attempt = 0; attempt < 10 && Ready(id) != nullptr; attempt++) {
            if (!attack(id)) {
                return false;
            }
        }
        EXPECT_EQ(Ready(id), nullptr) << "vegetable " << id << " was not beaten";
        return Ready(id) == nullptr;
    }

    // Stands off at reach from the vegetable, faces it and swipes.
    bool Swipe(int32_t id) {
        const ActorRecord* vegetable = Ready(id);
        if (vegetable == nullptr) {
            return true;
        }
        const Vec3f at = vegetable->position;
        const Vec3f stand = worldtest::ShortOf(at, PadPlay::Position(), kSwipeFrom);
        return pad->WalkTo(stand, 20.0f) && pad->Face(at) && pad->Swipe();
    }

    // Runs at the vegetable and rolls into it, steering at it all along.
    bool Roll(int32_t id) {
        int32_t running = 0;
        bool rolled = false;
        for (int32_t frame = 0; frame < 240; frame++) {
            const ActorRecord* vegetable = Ready(id);
            if (vegetable == nullptr || (rolled && PadPlay::State() != kRollState)) {
                break;
            }
            const Vec3f me = PadPlay::Position();
            const bool press = running >= 10 && FlatDistance(me, vegetable->position) < 250.0f;
            pad->StickToward(vec3f_yaw_to(&me, &vegetable->position), 1.0f, press && !rolled ? PAD_BIT_B : 0);
            if (!world->Step()) {
                return false;
            }
            running++;
            rolled = rolled || PadPlay::State() == kRollState;
        }
        return pad->Idle(4);
    }

    // Stands off from the floating vegetable, jumps towards it and raps it on the way
    // up (a plain touch in the air would throw the player back), then lands.
    bool Rap(int32_t id) {
        const ActorRecord* vegetable = Ready(id);
        if (vegetable == nullptr) {
            return true;
        }
        const Vec3f at = vegetable->position;
        const Vec3f stand = worldtest::ShortOf(at, PadPlay::Position(), kRapFrom);
        if (!pad->WalkTo(stand, 20.0f) || !pad->Face(at)) {
            return false;
        }
        // A until the jump is under way (at least three frames), then B until the rap
        // starts: each held until the game shows it, as a loaded machine may show a
        // press a frame late.
        constexpr int32_t kJumpFrames = 3;
        int32_t jumping = 0;
        bool rapping = false;
        for (int32_t frame = 0; frame < 90 && Ready(id) != nullptr; frame++) {
            const uint16_t buttons = jumping < kJumpFrames && frame < 8 ? PAD_BIT_A : !rapping ? PAD_BIT_B : 0;
            const Vec3f now = PadPlay::Position();
            const Vec3f target = Ready(id)->position;
            pad->StickToward(vec3f_yaw_to(&now, &target), 0.5f, buttons);
            if (!world->Step()) {
                return false;
            }
            jumping += PadPlay::State() == kJumpState ? 1 : 0;
            rapping = rapping || PadPlay::State() == kPeckState;
        }
        return pad->Idle(2) && Await([] { return player_landed(); }, 120) && pad->Idle(2);
    }

    std::unique_ptr<WorldRun> world;
    std::unique_ptr<PadPlay> pad;
};

TEST_F(AttackLessonPadTest, EachStageIsBeatenWithItsMoveAndTheLessonEnds) {
    ASSERT_NO_FATAL_FAILURE(AskForTheLesson());
    EXPECT_EQ(ability_test_bit(4), 1);

    // Stage 1: two walkers by the claw swipe; the second kill teaches the roll.
    for (int fight = 0; fight < 2; fight++) {
        SCOPED_TRACE(fight);
        ASSERT_TRUE(Beat(kWalker, [this](int32_t id) { return Swipe(id); }));
    }
    ASSERT_TRUE(Await([] { return ability_test_bit(12) == 1; }, 300)) << "the roll was not taught";

    // Stage 2: two runners by the roll; the second kill teaches the rap.
    for (int fight = 0; fight < 2; fight++) {
        SCOPED_TRACE(fight);
        ASSERT_TRUE(Beat(kRunner, [this](int32_t id) { return Roll(id); }));
    }
    ASSERT_TRUE(Await([] { return ability_test_bit(11) == 1; }, 300)) << "the rap was not taught";

    // Stage 3: two floaters by the rap in the air; the second ends the lesson.
    for (int fight = 0; fight < 2; fight++) {
        SCOPED_TRACE(fight);
        ASSERT_TRUE(Beat(kFloater, [this](int32_t id) { return Rap(id); }));
    }
    ASSERT_TRUE(Await([] { return flags_map_get(kLessonFinished); }, 300)) << "the lesson did not end";
    EXPECT_TRUE(flags_map_get(kVegetablesFree));
    EXPECT_EQ(actor_find_by_id(kController), nullptr);
    // The teacher sinks into his hill and lets the player go.
    EXPECT_TRUE(Await([] { return !player_locked(); }, 300)) << "the player stays held";

    std::vector<std::string> texts;
    for (const std::string& line : world->TraceOf("dialog")) {
        if (line >= "dialog(3604)" && line <= "dialog(3609)") {
            texts.push_back(line);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string> { "dialog(3604)", "dialog(3605)", "dialog(3606)", "dialog(3607)",
                                                 "dialog(3608)", "dialog(3609)" }));
    // Only the last floater drops the bonus piece.
    const auto events = world->TraceOf("event");
    EXPECT_EQ(std::count(events.begin(), events.end(), "event(OnHoneycombDropSpawn)"), 1);
}

} // namespace

}  // namespace start_area_lesson_test
