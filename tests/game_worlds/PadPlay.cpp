/*
 * Plays the player's moves through controller 0's pad and watches the game answer. A routine sets
 * buttons and stick on the deck, steps the world, then reads position, facing or move state to
 * choose its next input. Stick input passes through PadAxis, which allows for the dead zone, and
 * aimed input first through StickToward, which turns a world yaw into a screen angle for the
 * current camera. A false result can mean a failed step or a move that never came; the Try
 * variants leave it to their caller to record a test failure.
 */
#include "PadPlay.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/actor/abilityprogress.h"
#include "core2/gc/dialog.h"
#include "core2/state/gamestate.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace worldtest {

namespace {

// The controller's full throw on each axis and its dead zone (core1/joy.cpp).
constexpr int32_t kThrowX = 59;
constexpr int32_t kThrowY = 61;
constexpr int32_t kDeadZone = 7;

// Move states as movestate_current() returns them. The first four are the ones AwaitGround waits
// out before a new jump can start.
constexpr int32_t kJump = 5;
constexpr int32_t kPound = 15;
constexpr int32_t kLandingStand = 32;
constexpr int32_t kFall = 47;
constexpr int32_t kPeck = 17;
constexpr int32_t kSwipe = 6;
constexpr int32_t kRoll = 49;
constexpr int32_t kEggFront = 9;
constexpr int32_t kEggBack = 10;

// Within this distance the walk eases off the stick so as not to run past its point.
constexpr float kSlowDownDistance = 200.0f;

// A roll's running start (frames), the most its run at its point may take, and its press.
constexpr int32_t kRunUp = 10;
constexpr int32_t kMostRun = 300;
constexpr int32_t kRollPress = 3;

} // namespace

// Height is left out, so a player in the air above a point counts as being at it; PoundOnto
// depends on that.
float FlatDistance(const Vec3f& a, const Vec3f& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The point on the line from target towards from that lies away units off target, at target's
// height. With target (0, 0, 0), from (0, 0, 400) and away 100 it gives (0, 0, 100). The distance
// is kept at 1 or more so that two equal points give target itself instead of a division by zero.
Vec3f ShortOf(const Vec3f& target, const Vec3f& from, float away) {
    const float distance = std::max(FlatDistance(target, from), 1.0f);
    return { target.x + (from.x - target.x) * away / distance, target.y,
             target.z + (from.z - target.z) * away / distance };
}

void LearnEveryMove(WorldRun& world) {
    world.game.OnGameThread([] { ability_learn_all(); });
}

// A is down for two frames of every six and up for the other four, so a text of several pages gets
// fresh presses and not one long hold.
bool ReadAway(WorldRun& world, int32_t frames) {
    return PlayUntil(
        world, [] { return !dialog_is_open(); }, frames,
        [&world](int32_t frame) { world.game.deck->SetPad(0, frame % 6 < 2 ? PAD_BIT_A : 0); });
}

// The returned function keeps a reference to world and must not outlive it. It writes the whole
// pad, stick included, so running it in the same frame as a walk would cancel the walk.
std::function<void(int32_t)> ReadingTexts(WorldRun& world) {
    return [&world](int32_t frame) { world.game.deck->SetPad(0, dialog_is_open() && frame % 6 < 2 ? PAD_BIT_A : 0); };
}

bool WalkReadingTexts(WorldRun& world, Vec3f point, int32_t most) {
    PadPlay pad(world);
    const auto read = ReadingTexts(world);
    const auto there = [point] { return !dialog_is_open() && FlatDistance(PadPlay::Position(), point) < 40.0f; };
    return PlayUntil(world, there, most, [&](int32_t frame) {
        // Reading and walking each overwrite the whole pad, so just one of them runs per frame.
        // The walk resumes when the text closes, and the end needs both a closed text and the
        // player within 40 units.
        if (dialog_is_open()) {
            read(frame);
        } else {
            pad.WalkToward(point);
        }
    });
}

// Maps a deflection of -1 to 1 onto the raw range beyond the dead zone, so that a slight push
// still registers. With maximum 59, a deflection of 0.5 gives 7 + 0.5 * 52 = 33 and -1 gives -59.
// Exactly zero is handled first, since the formula would give 7 for it.
int8_t PadAxis(float deflection, int32_t maximum) {
    const float d = std::clamp(deflection, -1.0f, 1.0f);
    if (d == 0.0f) {
        return 0;
    }
    const float raw = static_cast<float>(kDeadZone) + std::fabs(d) * static_cast<float>(maximum - kDeadZone);
    return static_cast<int8_t>(std::lround(d < 0.0f ? -raw : raw));
}

// Z stays down throughout. Frames 0 to 7 only crouch, then C-up is down for two frames of every
// twelve: 8 and 9, 20 and 21, and so on. The caller must pass a running frame count, or the
// pattern does not advance.
uint16_t EggVolleyButtons(int32_t frame) {
    constexpr int32_t kCrouchFrames = 8;
    constexpr int32_t kPeriod = 12;
    const bool shoot = frame >= kCrouchFrames && (frame - kCrouchFrames) % kPeriod < 2;
    return static_cast<uint16_t>(PAD_BIT_Z | (shoot ? PAD_BIT_C_UP : 0));
}

Vec3f PadPlay::Position() {
    Vec3f at;
    player_pos_get(&at);
    return at;
}

float PadPlay::Facing() {
    return player_facing_get();
}

int32_t PadPlay::State() {
    return movestate_current();
}

// The pad is set before the step so that the stepped frame can read it. It stays set afterwards,
// so the caller has to release it.
bool PadPlay::Frame(uint16_t buttons, float x, float y) {
    mWorld.game.deck->SetPad(0, buttons, PadAxis(x, kThrowX), PadAxis(y, kThrowY));
    return mWorld.Step();
}

void PadPlay::Release() {
    mWorld.game.deck->SetPad(0, 0);
}

// The pad is cleared on success and on failure, but no frame is played after that. The game sees
// the release only with the next step, which is why Press adds an idle frame.
bool PadPlay::Hold(uint16_t buttons, int32_t frames, float x, float y) {
    for (int32_t frame = 0; frame < frames; frame++) {
        if (!Frame(buttons, x, y)) {
            Release();
            return false;
        }
    }
    Release();
    return true;
}

bool PadPlay::Press(uint16_t buttons) {
    return Hold(buttons, 2) && Idle(1);
}

bool PadPlay::Idle(int32_t frames) {
    Release();
    return mWorld.Step(frames);
}

// The stick reads as a screen angle (0 right, 90 up) that the player turns into the
// world yaw angle + view yaw + 90; so a world yaw needs the screen angle yaw - view - 90.
void PadPlay::StickToward(float yaw, float deflection, uint16_t buttons) {
    // With the view yaw at 0, a world yaw of 180 needs screen angle 90, the stick pushed up, and a
    // world yaw of 90 needs 0, pushed right.
    const float screen = (yaw - viewport_yaw_get() - 90.0f) * static_cast<float>(M_PI) / 180.0f;
    mWorld.game.deck->SetPad(0, buttons, PadAxis(std::cos(screen) * deflection, kThrowX),
                             PadAxis(std::sin(screen) * deflection, kThrowY));
}

// The aim is taken afresh from the player's position and the camera at each call, so calling this
// every frame corrects for drift and a turning view.
void PadPlay::SteerAt(const Vec3f& point, float deflection, uint16_t buttons) {
    const Vec3f at = Position();
    StickToward(vec3f_yaw_to(&at, &point), deflection, buttons);
}

void PadPlay::WalkToward(const Vec3f& point) {
    SteerAt(point, FlatDistance(Position(), point) < kSlowDownDistance ? 0.45f : 1.0f);
}

// Arrival releases the stick without playing another frame, so the player may still be moving on
// return. Running out of frames records a test failure; a failed step only returns false.
bool PadPlay::WalkTo(Vec3f target, float within, int32_t most) {
    for (int32_t frame = 0; frame < most; frame++) {
        if (FlatDistance(Position(), target) <= within) {
            Release();
            return true;
        }
        WalkToward(target);
        if (!mWorld.Step()) {
            Release();
            return false;
        }
    }
    Release();
    ADD_FAILURE() << "the player did not reach (" << target.x << ", " << target.z << "): he stands at ("
                  << Position().x << ", " << Position().z << ")";
    return false;
}

bool PadPlay::Push(Vec3f point, int32_t frames) {
    for (int32_t frame = 0; frame < frames; frame++) {
        SteerAt(point);
        if (!mWorld.Step()) {
            Release();
            return false;
        }
    }
    Release();
    return true;
}

// The bearing is taken from the starting spot, so small drift during the push does not swing the
// aim. The resulting facing is not checked here; TurnTo does that.
bool PadPlay::Face(Vec3f point) {
    const Vec3f at = Position();
    // A light push turns the player on the spot before he walks off.
    for (int32_t frame = 0; frame < 6; frame++) {
        StickToward(vec3f_yaw_to(&at, &point), 0.2f);
        if (!mWorld.Step()) {
            Release();
            return false;
        }
    }
    return Idle(4);
}

bool PadPlay::TurnTo(Vec3f point) {
    constexpr float kWithin = 5.0f;
    const auto off = [&point] {
        const Vec3f at = Position();
        // The remainder folds the difference into -180 to 180, so facing 359 with a bearing of 2
        // counts as 3 degrees off and not 357.
        return std::fabs(std::remainder(Facing() - vec3f_yaw_to(&at, &point), 360.0f));
    };
    for (int32_t push = 0; push < 4 && off() > kWithin; push++) {
        if (!Face(point)) {
            return false;
        }
    }
    EXPECT_LE(off(), kWithin) << "the player did not turn to (" << point.x << ", " << point.z << ")";
    return off() <= kWithin;
}

bool PadPlay::Jump() {
    if (!Hold(PAD_BIT_A, 4)) {
        return false;
    }
    for (int32_t frame = 0; frame < 120; frame++) {
        // A landed reading is ignored for the first three passes, so that one left from before the
        // take-off does not end the jump early.
        if (player_landed() && frame > 2) {
            return Idle(2);
        }
        if (!mWorld.Step()) {
            return false;
        }
    }
    ADD_FAILURE() << "the jump did not land";
    return false;
}

bool PadPlay::Pound() {
    const bool struck = TryPound();
    EXPECT_TRUE(struck) << "the pound did not strike the ground (state " << State() << ")";
    return struck;
}

bool PadPlay::TryPound() {
    // The order matters: ground, jump, a short rise with the pad free, Z in the air, then the
    // impact. The chain stops at the first step that fails.
    return AwaitGround() && Hold(PAD_BIT_A, 8) && Idle(4) && Press(PAD_BIT_Z) && AwaitPoundImpact();
}

bool PadPlay::AwaitGround() {
    Release();
    const auto airborne = [] {
        const int32_t state = State();
        return state == kJump || state == kFall || state == kPound || state == kLandingStand;
    };
    // Waits at most 90 frames and then returns true even if the player is still in one of these
    // states; false means only that a step failed.
    for (int32_t frame = 0; frame < 90 && airborne(); frame++) {
        if (!mWorld.Step()) {
            return false;
        }
    }
    return true;
}

bool PadPlay::AwaitPoundImpact() {
    // The impact is checked before each step, as the Z press has already played frames. Leaving
    // the pound state ends the wait, and the final read catches an impact that came with that
    // change.
    for (int32_t frame = 0; frame < 120 && State() == kPound; frame++) {
        if (buster_impact_get()) {
            return true;
        }
        if (!mWorld.Step()) {
            return false;
        }
    }
    return buster_impact_get();
}

bool PadPlay::PoundOnto(Vec3f point) {
    constexpr int32_t kJumpFrames = 8;
    constexpr float kOver = 30.0f;
    bool over = false;
    for (int32_t frame = 0; frame < 60 && !over; frame++) {
        const Vec3f at = Position();
        // The point is not tested until A has been held for eight frames, so a player starting on
        // it still jumps. Once over it the loop ends without a step, and Z goes down in the next
        // frame played.
        over = frame >= kJumpFrames && FlatDistance(at, point) <= kOver;
        StickToward(vec3f_yaw_to(&at, &point), over ? 0.0f : 1.0f, frame < kJumpFrames ? PAD_BIT_A : 0);
        if (!over && !mWorld.Step()) {
            Release();
            return false;
        }
    }
    if (!over || !Press(PAD_BIT_Z)) {
        ADD_FAILURE() << "the jump did not carry the player over (" << point.x << ", " << point.z << ")";
        return false;
    }
    const bool struck = AwaitPoundImpact();
    EXPECT_TRUE(struck) << "the pound did not strike the ground (state " << State() << ")";
    return struck;
}

bool PadPlay::Peck() {
    if (!Hold(PAD_BIT_A, 6) || !Idle(2)) {
        return false;
    }
    if (!Hold(PAD_BIT_B, 2)) {
        return false;
    }
    bool pecked = State() == kPeck;
    // Landing ends the wait only when the peck state is over too. The state is sampled after every
    // step, so a short peck is still noticed.
    for (int32_t frame = 0; frame < 120 && !(player_landed() && State() != kPeck); frame++) {
        if (!mWorld.Step()) {
            return false;
        }
        pecked = pecked || State() == kPeck;
    }
    EXPECT_TRUE(pecked) << "no peck came of B in the air";
    return pecked && Idle(2);
}

bool PadPlay::Swipe() {
    // B is held until the swipe starts (a loaded machine may show the game a press a
    // frame late), then let go while it plays.
    bool swiped = false;
    for (int32_t frame = 0; frame < 8 && !swiped; frame++) {
        if (!Frame(PAD_BIT_B, 0.0f, 0.0f)) {
            Release();
            return false;
        }
        swiped = State() == kSwipe;
    }
    Release();
    for (int32_t frame = 0; frame < 60 && State() == kSwipe; frame++) {
        if (!mWorld.Step()) {
            return false;
        }
    }
    EXPECT_TRUE(swiped) << "no swipe came of B standing (state " << State() << ")";
    return swiped && Idle(2);
}

bool PadPlay::Roll(Vec3f point, float reach, const std::function<bool()>& until) {
    const bool rolled = TryRoll(point, reach, until);
    EXPECT_TRUE(rolled) << "no roll came of a run at (" << point.x << ", " << point.z << ") (state " << State() << ")";
    return rolled;
}

bool PadPlay::TryRoll(Vec3f point, float reach, const std::function<bool()>& until) {
    return TryRollAt([point] { return point; }, reach, until);
}

bool PadPlay::TryRollAt(const std::function<Vec3f()>& point, float reach, const std::function<bool()>& until) {
    // The run needs both ten frames of running start and a distance below reach, so a player who
    // starts close still gets up speed. point() is called anew each frame, which lets a moving
    // target be followed.
    for (int32_t frame = 0; frame < kRunUp || FlatDistance(Position(), point()) >= reach; frame++) {
        if (frame == kMostRun) {
            Release();
            return false;
        }
        SteerAt(point());
        if (!mWorld.Step()) {
            Release();
            return false;
        }
    }
    // B for a few frames with the stick held, then the roll played out.
    bool rolled = false;
    // The first three frames are played whatever the state, giving the press time to start the
    // roll. After them the loop lasts only while the roll does, or until the caller's condition
    // holds.
    for (int32_t frame = 0; frame < 90 && (frame < kRollPress || State() == kRoll) && !(until && until()); frame++) {
        SteerAt(point(), 1.0f, frame < kRollPress ? PAD_BIT_B : 0);
        if (!mWorld.Step()) {
            Release();
            return false;
        }
        rolled = rolled || State() == kRoll;
    }
    Release();
    return rolled;
}

bool PadPlay::RollInto(const std::function<std::optional<Vec3f>()>& where, const std::function<bool()>& done,
                       int32_t runs) {
    std::optional<Vec3f> last = where();
    // Keeps the last known place when where() gives nothing in the middle of a run. The loop below
    // starts a run only while last holds a value, so the dereference is valid.
    const auto follow = [&] {
        if (const std::optional<Vec3f> now = where()) {
            last = now;
        }
        return *last;
    };
    // Open texts are read away before each run. The roll's own result is not used, because done()
    // alone decides success, and the runs stop once where() has nothing to give.
    for (int32_t run = 0; run < runs && last && !done() && ReadAway(mWorld); run++) {
        TryRollAt(follow, 300.0f, done);
        last = where();
    }
    return done();
}

bool PadPlay::Eggs(int32_t count, uint16_t button) {
    const int32_t shootState = button == PAD_BIT_C_UP ? kEggFront : kEggBack;
    const int32_t carried = gamestate_item_get(ITEM_EGGS);
    // Into the crouch first, then a press at a time, each shot played out.
    if (!Hold(PAD_BIT_Z, 8)) {
        return false;
    }
    // Shots are counted by the eggs that left the inventory, not by presses: 100 carried and 97
    // left means 3 shot. At most count presses are made, so a press that shoots nothing leaves the
    // total short and fails the check below.
    for (int32_t press = 0; press < count && carried - gamestate_item_get(ITEM_EGGS) < count; press++) {
        if (!Hold(PAD_BIT_Z | button, 2)) {
            return false;
        }
        // Hold has cleared the pad, so Z is set again before the next step to keep the crouch
        // while the shot plays out.
        for (int32_t frame = 0; frame < 60 && State() == shootState; frame++) {
            if (!Frame(PAD_BIT_Z, 0.0f, 0.0f)) {
                Release();
                return false;
            }
        }
    }
    const int32_t shot = carried - gamestate_item_get(ITEM_EGGS);
    EXPECT_GE(shot, count) << "eggs shot of " << carried << " (state " << State() << ")";
    return shot >= count && Hold(PAD_BIT_Z, 2) && Idle(4);
}

bool PadPlay::EggsForward(int32_t count) {
    return Eggs(count, PAD_BIT_C_UP);
}

bool PadPlay::EggsBack(int32_t count) {
    return Eggs(count, PAD_BIT_C_DOWN);
}

} // namespace worldtest
