/*
 * Boots the game on a kit map, drives it frame by frame from a script and writes what happened as
 * text, one line a frame. RunWorldKit first fills the shared Seams with the map, its prop meshes
 * and the extra walker actor, because the boot reads them. Each frame then sets the pad, places
 * the player, probes the ground under an optional rider, runs one turn and reports the state that
 * turn left. The rider's movement comes back through the SeamLog, from the calls the game made
 * during the turn.
 */
#include "support/WorldKitRun.h"

#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/propobjects.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/world/groundprobe.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "support/GameLoopHarness.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace qztest {

namespace {

// Prop model n is asset 721 + n.
constexpr int32_t kWorldKitPropModelBase = 721;

// How far above and below itself a walker looks for the floor.
constexpr float kFloorReachUp = 100.0f;
constexpr float kFloorReachDown = -1000.0f;

void WalkerUpdate(ActorRecord* actor) {
    const float yaw = actor->yaw * std::numbers::pi_v<float> / 180.0f;
    // Yaw 0 walks toward +z and yaw 90 toward +x. The velocity is stored on the actor so that the
    // frame report can show it; the position is moved here by the same value.
    actor->velocity = { kWorldKitWalkerSpeed * std::sin(yaw), 0.0f, kWorldKitWalkerSpeed * std::cos(yaw) };
    Vec3f position;
    actor_position_get(actor, &position);
    const float dt = frametime_delta();
    position.x += actor->velocity.x * dt;
    position.z += actor->velocity.z * dt;
    Vec3f normal;
    collision_probe_height(&position, &normal, kFloorReachUp, kFloorReachDown, 0);
    actor_position_set(actor, &position);
}

const ActorDescriptor kWalker = { 1, kWorldKitWalkerId, 0, 1, nullptr, WalkerUpdate, nullptr, nullptr, 0, 0, 0.0f,
                                  0 };

ActorRecord* CreateWalker(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags) {
    return actor_new(position, yaw, descriptor, flags);
}

bool Reported(const WorldKitScript& script, const ActorRecord* actor) {
    return script.actorIds.empty() || std::find(script.actorIds.begin(), script.actorIds.end(),
                                              actor->descriptor->actorId) != script.actorIds.end();
}

// One decimal, without the sign of values that round to zero.
float Shown(float v) {
    // Without this, -0.04 would print as -0.0 and make two reports differ that agree to one
    // decimal.
    return std::fabs(v) < 0.05f ? 0.0f : v;
}

std::string Vec(const Vec3f& v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", Shown(v.x), Shown(v.y), Shown(v.z));
}

// How far ahead of the camera its target is reported.
constexpr float kCameraTargetAhead = 100.0f;

std::string CameraLine() {
    Vec3f position;
    Vec3f look;
    viewport_position_get(&position);
    viewport_look_dir_get(&look);
    // The target is a point derived from the look direction, not an object the camera follows:
    // from the origin looking along +z it reads (0.0, 0.0, 100.0).
    const Vec3f target = { position.x + look.x * kCameraTargetAhead, position.y + look.y * kCameraTargetAhead,
                           position.z + look.z * kCameraTargetAhead };
    return fmt::format(" | camera mode {} pos {} target {}", camera_get_mode(), Vec(position), Vec(target));
}

// The ground probe of a frame as the rider meets it: the segment down through the
// rider while the probe is busy; the rider then stands where it hit.
void ProbeUnder(Vec3f* rider) {
    // Starting 200 above the rider also finds a floor that has risen past it. A rider at height 50
    // is probed from 250 down to -950.
    const Vec3f from = { rider->x, rider->y + 200.0f, rider->z };
    Vec3f to = { rider->x, rider->y - 1000.0f, rider->z };
    Vec3f normal;
    Seams().groundProbeBusy = true;
    // The query moves the end point to where it hit, which becomes the rider's place. On a miss
    // the rider stays where it was.
    if (collision_query_all_tri(&from, &to, &normal, 0) != nullptr) {
        *rider = to;
    }
    Seams().groundProbeBusy = false;
    // Runs after PlacePlayer in a frame, so with a rider its position wins over the scripted one.
    Seams().playerPosition = *rider;
}

// Where the last frame carried the rider: the point of its last player_offset_to.
void Carried(size_t callsBefore, Vec3f* rider) {
    const auto moves = SeamLog::Calls({ "player_offset_to" });
    Vec3f to;
    // The log keeps calls from earlier frames, so only a count that has grown shows that this
    // frame moved the rider. If it moved more than once the last call counts, and without a move
    // the rider keeps its place.
    if (moves.size() > callsBefore &&
        std::sscanf(moves.back().c_str(), "player_offset_to(%f, %f, %f)", &to.x, &to.y, &to.z) == 3) {
        *rider = to;
    }
}

void PlacePlayer(const WorldKitScript& script, int32_t frame) {
    if (script.player.empty()) {
        return;
    }
    // Frames count from 1 and steps from 0, and the last step holds once the script runs out: with
    // 3 steps, frame 5 uses min(4, 2) = 2.
    const size_t step = std::min(static_cast<size_t>(frame - 1), script.player.size() - 1);
    const WorldKitPlayerStep& at = script.player[step];
    Seams().playerPosition = at.position;
    Seams().playerRotation = Vec3f { 0.0f, at.facing, 0.0f };
    Seams().playerGround = at.position.y;
}

uint16_t PadFor(const WorldKitScript& script, int32_t frame) {
    uint16_t buttons = 0;
    for (const WorldKitPadStep& step : script.pad) {
        if (frame >= step.first && frame <= step.last) {
            // Steps that overlap add up, first and last frame included: 0x8000 on frames 1-10 and
            // 0x4000 on frames 5-6 give 0xC000 on frame 5.
            buttons |= step.buttons;
        }
    }
    return buttons;
}

struct StickAt {
    int8_t x = 0;
    int8_t y = 0;
};

StickAt StickFor(const WorldKitScript& script, int32_t frame) {
    StickAt at;
    for (const WorldKitStickStep& step : script.stick) {
        if (frame >= step.first && frame <= step.last) {
            // Unlike the buttons, stick steps do not combine: where they overlap, the later one in
            // the script wins.
            at = { step.x, step.y };
        }
    }
    return at;
}

std::string PlayerLine() {
    if (!player_present()) {
        return " | player absent";
    }
    return fmt::format(" | player state {} speed {:.1f} target {:.1f}", movestate_current(),
                       Shown(player_horizontal_speed()), Shown(player_target_speed_get()));
}

} // namespace

SpawnableActor WorldKitWalker() {
    return { &kWalker, CreateWalker, 0 };
}

// Returns false when another map was loaded, the afterBoot hook refuses or a turn stalls. Text
// written up to then stays in the output.
bool RunWorldKit(std::shared_ptr<const WorldKitMap> map, const WorldKitScript& script, std::ostream& out) {
    GameLoopHarness game;
    // Must come before the map is moved into the seams below, since the pointer is null from then
    // on.
    for (const auto& [n, mesh] : map->PropMeshes()) {
        Seams().meshModels[kWorldKitPropModelBase + n] = mesh;
    }
    Seams().kitMaps[script.map] = std::move(map);
    if (script.map != kWorldKitMap) {
        Seams().gameLevels = true;
        Seams().firstMap = script.map;
    }
    Seams().extraKinds = { WorldKitWalker() };
    Seams().logSounds = script.logSounds;
    // The first step is applied before the boot as well, so that loading the map already finds the
    // player in place.
    PlacePlayer(script, 1);
    if (script.beforeBoot) {
        script.beforeBoot();
    }
    game.Boot();
    if (map_current_id() != script.map) {
        out << fmt::format("the game did not load the kit map (map {})\n", map_current_id());
        return false;
    }
    out << fmt::format("map {}: {} actors\n", script.map, actor_array_count());
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        out << fmt::format("actor {} slot {} at {}\n", actor->descriptor->actorId, slot, Vec(actor->position));
    }
    if (script.afterBoot && !script.afterBoot(game, out)) {
        return false;
    }
    // Setup 0 is a valid index, so a negative number means no request; for the controller below, 0
    // does.
    if (script.cameraSetup >= 0) {
        const int32_t setup = script.cameraSetup;
        game.OnGameThread([setup] { camera_static_use_setup(setup); });
    }
    if (script.cameraController != 0) {
        const int32_t kind = script.cameraController;
        game.OnGameThread([kind] { camera_controller_select(kind); });
    }
    std::optional<Vec3f> rider = script.rider;
    for (int32_t frame = 1; frame <= script.frames; frame++) {
        const StickAt stick = StickFor(script, frame);
        game.deck->SetPad(0, PadFor(script, frame), stick.x, stick.y);
        // Taken before the turn runs, so that Carried can tell this frame's calls from older ones.
        const size_t moves = SeamLog::Calls({ "player_offset_to" }).size();
        PlacePlayer(script, frame);
        if (rider) {
            ProbeUnder(&*rider);
        }
        if (!game.RunTurns(1)) {
            out << fmt::format("the game stalled on frame {}\n", frame);
            return false;
        }
        std::string line = fmt::format("frame {} pad 0x{:04X}", frame, PadFor(script, frame));
        if (!script.stick.empty()) {
            line += fmt::format(" stick ({}, {})", stick.x, stick.y);
        }
        // Read after the turn, with the count asked anew each frame, because actors may have come
        // or gone. The slot in the label tells actors of the same id apart.
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            const ActorRecord* actor = actor_array_at(slot);
            if (Reported(script, actor)) {
                line += fmt::format(" | {}#{} state {} pos {} vel {}", actor->descriptor->actorId, slot,
                                    actor_state_get(actor), Vec(actor->position), Vec(actor->velocity));
            }
        }
        if (script.reportPlayer) {
            line += PlayerLine();
        }
        if (script.camera) {
            line += CameraLine();
        }
        for (int32_t i = 0; i < propobject_count(); i++) {
            const PropObject* object = propobject_get(i);
            line += fmt::format(" | object {} kind {} pos {} rot {}", i, object->kind, Vec(object->position),
                                Vec(object->rotation));
        }
        if (rider) {
            Carried(moves, &*rider);
            line += fmt::format(" | rider {}", Vec(*rider));
        }
        out << line << '\n';
    }
    game.deck->SetPad(0, 0);
    return true;
}

} // namespace qztest
