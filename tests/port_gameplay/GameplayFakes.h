#pragma once
// What the gameplay options, backports and cameras ask of the game beyond its services
// and its item counters: buttons, the first-person view, sounds, effects and spawned
// actors, answered by plain values a test sets; the calls that only act are logged in
// order. GameplayFakesScope puts everything back when it ends.
#include "core1/vec3.h"
#include "core2/actor/actor_record.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qztest {

struct GameplayFakes {
    bool romhack = false;
    int32_t level = 1;
    // The save slot in play, and the index of its record; -1 when none.
    int32_t slot = -1;
    int32_t activeRecord = -1;
    std::map<int32_t, int32_t> buttons;
    int32_t lockKind = 0;
    bool underwater = false;
    bool transition = false;
    bool dialog = false;
    float frameDelta = 1.0f / 30.0f;
    int32_t frame = 0;
    Vec3f player {};
    float facing = 0.0f;
    bool movementFree = true;
    // The first-person view: state, near its start, rotation (pitch, yaw, roll).
    int32_t viewState = 0;
    bool viewNearStart = false;
    Vec3f viewRotation {};
    // The camera's eye and whether every sphere answers as in the view.
    Vec3f eye {};
    bool inView = true;
    // The game's actor-near test.
    bool nearTest = false;
    // "sound 70", "jingle 44 22000", "projectile 1", "hint 7", "crosshair", "spawn 70",
    // "remove", "sparkle".
    std::vector<std::string> calls;
    // The actor that actor_spawn_at hands out, and its marker.
    ActorMarker marker {};
    ActorRecord spawned {};
    bool spawnedLive = false;
};

// The fakes in use.
GameplayFakes& Gameplay();

// The logged calls that begin with prefix, in order.
std::vector<std::string> CallsStartingWith(const std::string& prefix);

class GameplayFakesScope {
  public:
    GameplayFakesScope();
    ~GameplayFakesScope();
};

} // namespace qztest
