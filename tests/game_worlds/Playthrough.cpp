#include "Playthrough.h"

#include "HubWorld.h"
#include "MountainWorld.h"

#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_ops.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Cutscenes/CutsceneSkips.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Save/SaveManager.h"
#include "support/RealPauseMenu.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace playthrough {

namespace {

// The intro skip is a setting of the home; this links its listener in.
[[gnu::used]] void (*const kCutsceneSkips)(void) = &CutsceneSkips_RequestRefresh;

constexpr int32_t kIntroMap = 133;
constexpr int32_t kHubMap = 105;
// Warp triggers: into the hub's first room, and from there into the mountain.
constexpr int32_t kWarpToHub = 86;
constexpr int32_t kWarpToMountain = 23;
// The mountain's door and the podium's state that walks the player onto it.
constexpr int32_t kMountainDoor = 526;
constexpr int32_t kPodiumWalkingOn = 2;
// The hub's piece (the piece numbered by the map zone it lies in: zone 50 is piece 51).
constexpr int32_t kPlinket = 70;
constexpr int32_t kZoneC = 10;
constexpr int32_t kHubPieceZone = 50;
constexpr int32_t kEggCollectible = 82;
constexpr int32_t kEggs = 24;
// The note sprite (asset 1750 of the sprite props from 1394).
constexpr int32_t kNoteSprite = 356;

// The game select's room: the three slot actors where the camera looks for them.
std::shared_ptr<qztest::WorldKitMap> Room() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    kit->Spawn(405, { -435, 0, -159 });
    kit->Spawn(406, { 444, 0, -356 });
    kit->Spawn(407, { 55, 0, -905 });
    return kit;
}

NodeProp WarpTrigger(int32_t warp, Vec3i at) {
    NodeProp trigger = qztest::KitNode(3, warp, at, 200);
    trigger.triggerId = static_cast<uint8_t>(marker_kind_trigger_id(0));
    return trigger;
}

// The starting area: the first lesson's teacher beside the entrance the intro leads to,
// the way to the hub ahead.
std::shared_ptr<qztest::WorldKitMap> Start() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntrance(kStartEntrance, { 0, 0, 0 }));
    NodeProp teacher = qztest::KitSpawn(299, { 200, 0, 0 });
    teacher.flags = static_cast<uint16_t>((teacher.flags & ~0x1FFu) | 1);
    kit->Node(teacher);
    kit->Node(WarpTrigger(kWarpToHub, { 0, 0, 1500 }));
    return kit;
}

// The hub's first room on the podiums' floor: a piece on the way in, the mountain's
// picture with its podium ahead, the mountain's door behind it and the warp into the
// mountain beyond the door; or the warp alone.
std::shared_ptr<qztest::WorldKitMap> Hub(HubRoad road) {
    auto kit = hubtest::Floor();
    if (road == HubRoad::ThroughThePicture) {
        kit->Node(qztest::KitNode(kZoneC, kHubPieceZone, { 0, 0, -300 }, 150));
        kit->Spawn(kPlinket, { 0, 0, -300 });
        kit->Node(hubtest::Numbered(hubtest::kPodiumId, { 0, 0, 0 }, kMountainPicture));
        kit->Spawn(kMountainDoor, { 0, 0, 600 });
    }
    kit->Node(WarpTrigger(kWarpToMountain, { 0, 0, 1200 }));
    return kit;
}

// The mountain: a row of eggs and a few notes on the way in, the move teacher of the egg lesson (10)
// in his hill, and the totem ahead.
std::shared_ptr<qztest::WorldKitMap> Mountain() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    NodeProp controller = qztest::KitSpawn(17, { 0, 0, 0 });
    controller.linkWord = 5;
    kit->Node(controller);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -1500 }, 0));
    kit->Node(mountaintest::TotemTrigger({ 0, 80, 0 }, 150));
    for (int32_t n = 0; n < kEggs; n++) {
        kit->Spawn(kEggCollectible, { 0, 0, -1460 + 20 * n });
    }
    for (int32_t n = 0; n < kNotes; n++) {
        kit->Prop(qztest::KitSpriteProp(kNoteSprite, { 0, 0, -990 + 40 * n }));
    }
    kit->Node(qztest::KitNode(6, 890, { 150, 0, -850 }, 10));
    return kit;
}

// The per-frame, per-draw and query events, which would bury the trace.
constexpr const char* kNoisyEvents[] = {
    "OnHudDraw",          "OnControllerUpdate",  "OnModelLoad",     "OnModelDraw",
    "OnPlayerDraw",       "SetAnimSpeedMult",    "ViewportFrustumUpdate", "DrawDistanceCubeWidth",
    "OnPropTick",         "OnFileSelectLanguageRefresh", "OnFileSelectPortrait", "MapUnderwaterTint",
    "ResolveBoldFontSlot", "OnIsPlinketScoreCollected", "OnIsHoneycombScoreCollected",
    "OnCheckQuendleMountainAbilities", "OnPlayerAnimChange", "OnPlayerAnimSubRangeChange", "OnPlayerAnimReset",
    "OnSnJItemState",     "OnJigsawPodiumInput",
};

bool Kept(const std::string& line) {
    for (const char* kind : { "map(", "flag(", "item(", "dialog(", "track(", "stop(", "event(" }) {
        if (line.rfind(kind, 0) == 0) {
            return std::none_of(std::begin(kNoisyEvents), std::end(kNoisyEvents), [&](const char* name) {
                return line == fmt::format("event({})", name);
            });
        }
    }
    return false;
}

std::function<bool()> OnMap(int32_t map) {
    return [map] { return map_current_id() == map; };
}

int32_t PodiumState() {
    ActorRecord* podium = actor_find_by_id(hubtest::kPodiumId);
    return podium != nullptr ? actor_state_get(podium) : -1;
}

// Where the player stands along the maps' straight way (their z).
std::function<bool()> Reached(float z) {
    return [z] {
        Vec3f at = {};
        player_pos_get(&at);
        return at.z >= z;
    };
}

static_assert(kMountainMap == mountaintest::kMountainMap);

} // namespace

Player::Player(const std::filesystem::path& home, HubRoad road) : world(Room(), kGameSelectMap) {
    qztest::Seams().kitMaps[kIntroMap] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    qztest::Seams().kitMaps[kStartMap] = Start();
    qztest::Seams().kitMaps[kHubMap] = Hub(road);
    qztest::Seams().kitMaps[kMountainMap] = Mountain();
    // The hub's world-opening camera sequence, which the game's own table does not hold.
    hubtest::Answers().openingSequence = true;
    CVarSetInteger("gSettings.BootSequence", 2);
    CVarSetInteger("gEnhancements.Cutscenes.StartSkipIntro", 1);
    // The harness's context works in a folder of its own; the game's home is the
    // caller's, which outlives the process.
    std::filesystem::current_path(home);
    SaveManager_Init();
}

bool Player::Boot() {
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread([] { PortFeature_RunStartup(); });
    mGathered = qztest::SeamLog::Calls().size();
    trace.push_back(fmt::format("map({})", map_current_id()));
    return true;
}

bool Player::Until(const std::string& step, const std::function<bool()>& done, int32_t most,
                   const std::function<void(int32_t)>& pad) {
    Gather();
    trace.push_back(fmt::format("step({})", step));
    bool reached = done();
    for (int32_t frame = 0; frame < most && !reached; frame++) {
        pad(frame);
        const int32_t before = map_current_id();
        if (!world.Step()) {
            return false;
        }
        if (map_current_id() != before) {
            qztest::SeamLog::Add(fmt::format("map({})", map_current_id()));
        }
        reached = done();
    }
    world.game.deck->SetPad(0, 0);
    Gather();
    EXPECT_TRUE(reached) << "the step \"" << step << "\" did not finish";
    return reached;
}

bool Player::For(const std::string& step, int32_t frames, const std::function<void(int32_t)>& pad) {
    int32_t left = frames;
    return Until(step, [&left] { return left-- <= 0; }, frames + 1, pad);
}

bool Player::Wait(const std::string& step, int32_t frames) {
    return For(step, frames, [](int32_t) {});
}

std::function<void(int32_t)> Player::Hold(uint16_t buttons, int8_t x, int8_t y) {
    return [this, buttons, x, y](int32_t) { world.game.deck->SetPad(0, buttons, x, y); };
}

std::function<void(int32_t)> Player::Tap(uint16_t buttons, int8_t x, int8_t y) {
    return [this, buttons, x, y](int32_t frame) {
        const bool down = frame % 10 < 3;
        world.game.deck->SetPad(0, down ? buttons : 0, down ? x : 0, down ? y : 0);
    };
}

// The kept lines of the seam log since the last gathering, every one in order.
void Player::Gather() {
    const std::vector<std::string> calls = qztest::SeamLog::Calls();
    for (size_t n = mGathered; n < calls.size(); n++) {
        if (Kept(calls[n])) {
            trace.push_back(calls[n]);
        }
    }
    mGathered = calls.size();
}

Played PlayAndSave(const std::filesystem::path& home) {
    Player player(home);
    qztest::RealPauseMenu pauseMenu;
    if (!player.Boot()) {
        return {};
    }
    constexpr int8_t kPush = 80;
    const bool played =
        player.Wait("the game select settles", 60) &&
        // The row runs slot 0, 2, 1 (games 1, 2, 3): one push right reaches game 2.
        player.For("to the second game", 10, player.Tap(0, kPush, 0)) &&
        player.Until("new game", OnMap(kIntroMap), 300, player.Tap(PAD_BIT_A)) &&
        player.Until("intro skipped", OnMap(kStartMap), 300, player.Tap(PAD_BIT_START)) &&
        player.Wait("the teacher asks", 200) &&
        player.Until("tutorial skipped", [] { return flags_progress_get(kTutorialSkipped) != 0; }, 60,
                     player.Tap(PAD_BIT_B)) &&
        player.Until("walk into the hub", OnMap(kHubMap), 600, player.Hold(0, 0, kPush)) &&
        player.Until("the hub's piece", [] { return gamestate_item_get(ITEM_PLINKET_TOTAL) == 1; }, 300,
                     player.Hold(0, 0, kPush)) &&
        player.Wait("the piece's dance", 300) &&
        player.Until("onto the podium", [] { return PodiumState() == kPodiumWalkingOn; }, 300,
                     player.Hold(0, 0, kPush)) &&
        // The podium explains itself, then A places the piece.
        player.Until("the picture placed", [] { return hub_picture_is_complete(kMountainPicture); }, 600,
                     player.Tap(PAD_BIT_A)) &&
        player.Until("the mountain's door opens", [] { return flags_progress_get(kMountainOpen) != 0; }, 900,
                     player.Hold(0)) &&
        player.Until("walk into the mountain", OnMap(kMountainMap), 600, player.Hold(0, 0, kPush)) &&
        player.Until("eggs picked up", Reached(-880.0f), 300, player.Hold(0, 0, 60)) &&
        player.Wait("stand by the hill", 10) &&
        player.For("call the teacher", 4, player.Hold(PAD_BIT_B)) &&
        player.Until("the lesson", [] { return ability_test_bit(kEggAbility) != 0; }, 300, player.Tap(PAD_BIT_A)) &&
        player.For("the lesson ends", 400, player.Tap(PAD_BIT_A)) &&
        player.Until("up to the totem", Reached(-450.0f), 300, player.Hold(0, 0, 60)) &&
        player.Wait("stand", 10) &&
        // Crouched, C-up shoots eggs from the front until none are left.
        player.Until("eggs at the totem", [] { return gamestate_item_get(ITEM_EGGS) == 0; }, 1500,
                     [&player](int32_t frame) {
                         player.world.game.deck->SetPad(0, PAD_BIT_Z | (frame % 20 < 3 ? PAD_BIT_C_UP : 0));
                     }) &&
        player.Until("take the piece", [] { return gamestate_item_get(ITEM_PLINKET_TOTAL) == 1; }, 600,
                     player.Hold(0, 0, 60)) &&
        player.Wait("the piece's celebration", 300) &&
        player.For("pause", 60, player.Tap(PAD_BIT_START)) &&
        // Down to the last item; a push past it stays there.
        player.For("to save and quit", 80, player.Tap(0, 0, -kPush)) &&
        player.For("save and quit", 40, player.Tap(PAD_BIT_A)) &&
        player.Until("quit", [] { return map_current_id() != kMountainMap; }, 600, player.Hold(0));
    return { played, player.trace, player.world.game.Turns() };
}

} // namespace playthrough
