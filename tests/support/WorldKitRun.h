#pragma once
// The headless world kit's runner: boots the game with a kit map as its first map (31),
// plays a number of frames with a scripted controller and reports, as text, the actors
// the map spawned and one line per frame with the state, position and velocity of the
// actors asked for, of the player and the camera when asked, then the pose of each prop
// object and the rider's place. Used by tests and by the world-kit-run program; it boots
// the game-loop harness, so it runs once per process.
#include "core2/actor/spawnable.h"
#include "support/WorldKit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace qztest {

// The kit's own actor kind: walks along its yaw at 100 units a second and keeps to
// the floor of the map's collision mesh below it.
constexpr int32_t kWorldKitWalkerId = 1000;
constexpr float kWorldKitWalkerSpeed = 100.0f;
// The walker as a spawnable kind, for maps that place it beside the runner's.
SpawnableActor WorldKitWalker();

// Controller 0 holds buttons (PAD_BIT_* of core1/joy.h) on frames first to last.
struct WorldKitPadStep {
    int32_t first;
    int32_t last;
    uint16_t buttons;
};

// Controller 0's stick rests at (x, y) on frames first to last, in the controller's own
// units (-128 to 127 a side; the game reads 59 across and 61 up as full).
struct WorldKitStickStep {
    int32_t first;
    int32_t last;
    int8_t x;
    int8_t y;
};

// Where a scripted player stands on a frame and which way it faces (degrees).
struct WorldKitPlayerStep {
    Vec3f position;
    float facing;
};

// The map the kit boots into.
constexpr int32_t kWorldKitMap = 31;

class GameLoopHarness;

struct WorldKitScript {
    int32_t frames = 3;
    // Actor ids reported each frame; empty reports every actor.
    std::vector<int32_t> actorIds;
    std::vector<WorldKitPadStep> pad;
    // Switch to the map's static camera setup n before the first frame (-1: none).
    int32_t cameraSetup = -1;
    // Also report the camera each frame: its mode, position and target (the point 100
    // ahead along its view).
    bool camera = false;
    // A rider standing at this point: before each frame the ground probe's segment runs
    // down through it (from 200 above to 1000 below) and the rider stands where it hit;
    // each frame line ends with where the frame carried it ("rider (x, y, z)").
    std::optional<Vec3f> rider;
    // A scripted player: its place on each frame from the first, the last one held
    // after the list ends; its ground is the height it stands at.
    std::vector<WorldKitPlayerStep> player;
    // The dynamic camera's controller kind, selected before the first frame (0: the
    // game's own).
    int32_t cameraController = 0;
    // The stick's steps; the stick rests in the centre on frames no step covers. With any
    // step each frame line tells the stick after the pad ("stick (x, y)").
    std::vector<WorldKitStickStep> stick;
    // Also report the player each frame: its movement state, its horizontal speed and the
    // speed its state aims at ("player state s speed v target t"; "player absent" before
    // the map has placed it).
    bool reportPlayer = false;
    // Log the sound slots' calls into the SeamLog, to be read after the run.
    bool logSounds = false;
    // The map id the kit map is served as; another than the kit's own is set up as the
    // game's map of that id (its level from the game's map table, the level's code unit
    // and actor kinds).
    int32_t map = kWorldKitMap;
    // Run once the harness is set up, before the game boots (what it registers with the
    // event system lives through the boot).
    std::function<void()> beforeBoot;
    // Run once the map is loaded, before the first frame; game-thread work goes through
    // the harness's OnGameThread. Answering false ends the run as failed.
    std::function<bool(GameLoopHarness&, std::ostream&)> afterBoot;
};

// Runs the script on the map; false (with a line saying why) when the game stalled or
// the map did not load.
bool RunWorldKit(std::shared_ptr<const WorldKitMap> map, const WorldKitScript& script, std::ostream& out);

} // namespace qztest
