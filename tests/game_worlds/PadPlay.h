#pragma once
// The player driven by controller 1 alone, as a person at the pad would: every move goes
// through the fake control deck, which the game reads as its controller; nothing of the
// player is set by hand. Walking steers the stick each frame from the player's own
// position and the camera's yaw (the stick is read relative to the view), so the
// player turns and runs the game's way.
//
// A move that needs an ability (pound, peck, roll, eggs) needs the ability learned and,
// for eggs, eggs carried: a case gives them (LearnEveryMove, gamestate_item_set) as
// the game would have. Each call answers false when the game stalled or the move did not
// come about within its frames (with a test failure naming it). A move takes the point it
// heads for as it stands when the move begins: an actor's position is copied, so a move
// outlives the actor (and the world a death reloads).
#include "WorldRun.h"

#include "core1/joy.h"
#include "core1/vec3.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace worldtest {

// The distance across the floor (x and z), heights left out.
float FlatDistance(const Vec3f& a, const Vec3f& b);
// The point away short of target on the floor's line from target toward from, at
// target's height.
Vec3f ShortOf(const Vec3f& target, const Vec3f& from, float away);

// Every move the save file can teach, learned: the situation of a player who has been
// taught them, so that the pad reaches them.
void LearnEveryMove(WorldRun& world);

// Reads every open text away with A, for at most frames frames; false when a text is
// still open then or the game stalled.
bool ReadAway(WorldRun& world, int32_t frames = 300);
// The pad of a player who reads each text away with A as it opens (for PlayUntil and
// PlayFor), and otherwise holds nothing.
std::function<void(int32_t)> ReadingTexts(WorldRun& world);
// Walks to point, reading each text away with A as it opens, until the player stands
// within 40 of it with no text open; false when most frames pass first.
bool WalkReadingTexts(WorldRun& world, Vec3f point, int32_t most = 900);

class PadPlay {
  public:
    explicit PadPlay(WorldRun& world) : mWorld(world) {}

    // Holds buttons (PAD_BIT_* of core1/joy.h) and the stick (x right, y up, each -1..1
    // of full deflection) for frames frames, then lets go of everything.
    bool Hold(uint16_t buttons, int32_t frames, float x = 0.0f, float y = 0.0f);
    // Presses buttons for two frames (the game sees the press at least once) and lets
    // go for one.
    bool Press(uint16_t buttons);
    // Holds nothing for frames frames.
    bool Idle(int32_t frames);

    // Runs toward target until the player stands within `within` of it horizontally and
    // lets go; false when most frames pass first.
    bool WalkTo(Vec3f target, float within = 40.0f, int32_t most = 600);
    // Holds the stick fully toward point for frames frames, whatever stands in the way,
    // and lets go.
    bool Push(Vec3f point, int32_t frames);
    // Turns the player to face point with a short push of the stick, and lets go.
    bool Face(Vec3f point);
    // Face repeated until the player's facing lies within 5 degrees of point (a half
    // turn takes more than one short push); false when four pushes leave him further off.
    bool TurnTo(Vec3f point);

    // A jump (A), until the player lands again.
    bool Jump();
    // Once a jump, fall or pound before it has played out, a jump and, past its rise, a
    // ground pound (Z in the air), played until the frame it strikes the ground; true
    // then. TryPound is the same without a test failure when no pound comes (a locked
    // player's, say).
    bool Pound();
    bool TryPound();
    // A jump toward point (the stick held its way), a ground pound once over it, played
    // until the frame the pound strikes the ground there.
    bool PoundOnto(Vec3f point);
    // A jump and the beak attack in the air (B), until the player lands.
    bool Peck();
    // The claw swipe standing (B), played until it ends.
    bool Swipe();
    // A run at point and, after a running start and once within reach of it, a roll (B
    // at running speed) with the stick held its way, played until the roll ends or until
    // answers true (a case watching what the roll does). The roll carries about 450, so
    // from reach it lands on the point. TryRoll is the same without a test failure when
    // no roll comes (the player struck on his run, say).
    bool Roll(Vec3f point, float reach = 300.0f, const std::function<bool()>& until = nullptr);
    bool TryRoll(Vec3f point, float reach = 300.0f, const std::function<bool()>& until = nullptr);
    // Rolls into something that moves (an actor that walks or charges), run after run,
    // each a TryRoll steered every frame at where it stands (where's answer), a text that
    // opened read away before each: until done answers true, where answers nothing (it is
    // gone) or runs runs have passed (a run a touch throws back ends without a roll);
    // whether done came.
    bool RollInto(const std::function<std::optional<Vec3f>()>& where, const std::function<bool()>& done,
                  int32_t runs = 4);
    // Crouched (Z held), eggs shot forward (C-up) or backward (C-down), a press at a
    // time with each shot played out, until at least count have left.
    bool EggsForward(int32_t count);
    bool EggsBack(int32_t count);

    // The player as the game has him: position, facing (degrees), movement state.
    static Vec3f Position();
    static float Facing();
    static int32_t State();

    // The stick toward a world yaw, relative to the camera's view, held with buttons from
    // now on (a case that steers frame by frame sets it before each frame).
    void StickToward(float yaw, float deflection, uint16_t buttons = 0);
    // The same toward a point of the world from where the player stands.
    void SteerAt(const Vec3f& point, float deflection = 1.0f, uint16_t buttons = 0);
    // The stick as a walk to point holds it: fully, eased off near the point so as not
    // to run past it.
    void WalkToward(const Vec3f& point);

  private:
    // Lets go and steps while a jump, a fall or a pound lasts, and the stand its landing
    // ends in.
    bool AwaitGround();
    // Steps while the pound lasts, until its slam strikes the ground (true) or it ends.
    bool AwaitPoundImpact();
    bool Eggs(int32_t count, uint16_t button);
    // TryRoll at a point asked again each frame.
    bool TryRollAt(const std::function<Vec3f()>& point, float reach, const std::function<bool()>& until);
    bool Frame(uint16_t buttons, float x, float y);
    void Release();

    WorldRun& mWorld;
};

// The buttons of frame n of a volley of eggs shot forward, for a case that watches the
// game every frame: Z held throughout (a crouch), and from the ninth frame C-up pressed
// for two frames of every twelve.
uint16_t EggVolleyButtons(int32_t frame);

// The stick's raw value for a deflection of -1..1 of the axis's full throw (maximum).
int8_t PadAxis(float deflection, int32_t maximum);

} // namespace worldtest
