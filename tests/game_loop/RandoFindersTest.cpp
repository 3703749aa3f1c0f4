// Shuffled checks found in the running game by what the game knows of their objects,
// on each way the game makes them: a kit map places each kind of collectible as the
// game's maps do, at a place the check table does not hold, with the number the game
// gives it there (the zone a plinket, honeycomb or token stands in, a secret egg's
// record parameter, the key's own object, a wimbit's world and colour); a switch's
// honeycomb is made by the game's own spawn for it, with the number it sets pending,
// as are the honeycombs a rock field's last rock and a lesson's counted vegetable drop;
// the piece stand offers its plinket by number, and the wimbit reward marker queues its
// world's wimbit plinket; the third meeting's camel and the cactus switch are pounded
// by the pad.
// The placed item's object comes in the game object's stead, and touching that
// collects the check.
#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/section.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/qm/startarea.h"
#include "core2/zv/physics.h"
#include "core2/zv/marker.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "support/GameLoopHarness.h"
#include "support/PathNodes.h"
#include "support/RandoBoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace rando_finders_test {

namespace {

constexpr int32_t kZoneCKind = 10;
constexpr int32_t kZoneRadius = 150;
constexpr int32_t kEntrance = 1;
// Where the object stands on the kit map: away from the player's arrival.
constexpr Vec3i kObjectAt = { 777, 0, 888 };
// Maps whose objects the finders leave to the game: the honeycomb map numbers its two
// by height, and two maps keep excluded places.
constexpr int32_t kAvoidedMaps[] = { 2, 11, 67 };

// How the game makes a case's object.
enum class Maker {
    // A spawn record of the kit map.
    Record,
    // The game's own spawn of a switch's honeycomb, at the node it looks for.
    Switch,
    // The last rock of a rock field smashed: the field's counter drops its honeycomb.
    LastRock,
    // The piece list's quiet spawn of a plinket, as a witch switch's warp has it made.
    PieceList,
    // The game's spawn of a bundle, as a smashed hut has it made.
    Bundle,
    // The lesson's counted vegetable killed: it drops its honeycomb's bundle.
    Vegetable,
    // The wimbit reward marker touched with the five wimbit items of the check's world
    // held: the reward queues its check above the marker.
    WimbitReward,
    // The second piece stand opened by its tooth's flag with the player away from it:
    // it offers its plinket quietly at its low point, by the plinket's number.
    PieceStand,
    // The camel of the third meeting, pounded by the player: his bundle drops its
    // honeycomb at the game's fixed point.
    Camel,
};

struct KitObject {
    RandoCheckId check;
    int32_t actorId;
    Vec3i at;
    // The zone it stands in (the game's number of the object), none when negative.
    int32_t zone;
    // Its spawn record's parameter; the number a switch sets pending.
    int32_t parameter;
    Maker maker;
};

struct FinderCase {
    const char* name;
    // The map played; 0 for a map of the first object's world.
    int32_t map;
    std::vector<KitObject> objects;
};

constexpr int32_t kSwitchNode = 502;
constexpr int32_t kRockActor = 367;
constexpr int32_t kRockCounterActor = 366;
constexpr int32_t kVegetableActor = 358;
constexpr int32_t kWimbitRewardActor = 740;
constexpr int32_t kPieceStandActor = 258;
constexpr int32_t kPieceStandFlag = 1;
constexpr int32_t kCamelActor = 309;
constexpr int32_t kCamelModel = 992;

bool Dropped(Maker maker) {
    return maker == Maker::Bundle || maker == Maker::Vegetable;
}

int32_t MapOfLevel(int32_t level) {
    for (int32_t map = 1; map < 256; map++) {
        if (map_level_of(map) == level &&
            std::find(std::begin(kAvoidedMaps), std::end(kAvoidedMaps), map) == std::end(kAvoidedMaps)) {
            return map;
        }
    }
    return 0;
}

std::shared_ptr<qztest::WorldKitMap> KitFor(const FinderCase& c) {
    // Wide enough for the places of the game's own maps the cases use (the piece stand's
    // far up the map, the camel's drop point far to its side).
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -7, -1, -3 }, Vec3i { 2, 2, 6 });
    kit->Floor(-7500.0f, -3000.0f, 3000.0f, 7000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(kEntrance, { 0, 0, -1200 }));
    for (const KitObject& o : c.objects) {
        if (o.maker == Maker::LastRock) {
            kit->Node(qztest::KitSpawn(kRockCounterActor, { o.at.x, o.at.y, o.at.z + 600 }));
        }
        if (o.maker == Maker::Camel) {
            // The camel's code runs from his path's step: a path leads away from him.
            const auto at = [&o](int32_t dz) {
                return Vec3s { static_cast<int16_t>(o.at.x), static_cast<int16_t>(o.at.y),
                               static_cast<int16_t>(o.at.z + dz) };
            };
            kit->Node(qztest::KitPathNode(1, 2, at(0)))
                .Node(qztest::KitPathNode(2, 3, at(1000)))
                .Node(qztest::KitPathNode(3, 0, at(2000)));
        }
        if (o.maker == Maker::PieceList || o.maker == Maker::Bundle) {
            continue;
        }
        const int32_t actor = o.maker == Maker::Switch     ? kSwitchNode
                              : o.maker == Maker::LastRock  ? kRockActor
                              : o.maker == Maker::Vegetable    ? kVegetableActor
                              : o.maker == Maker::WimbitReward ? kWimbitRewardActor
                              : o.maker == Maker::PieceStand   ? kPieceStandActor
                              : o.maker == Maker::Camel        ? kCamelActor
                                                               : o.actorId;
        NodeProp object = qztest::KitSpawn(actor, o.at);
        if (o.maker == Maker::Record) {
            object.flags = static_cast<uint16_t>((object.flags & ~0x1FFu) | static_cast<uint32_t>(o.parameter));
        }
        kit->Node(object);
        if (o.maker == Maker::Camel) {
            // A model to draw him with: he acts only while drawn.
            kit->Draw(kCamelModel);
        }
        if (o.zone >= 0) {
            kit->Node(qztest::KitNode(kZoneCKind, o.zone, o.at, kZoneRadius));
        }
    }
    return kit;
}

// The live actor standing for check; null when none.
ActorRecord* ObjectOf(int32_t check) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor->marker != nullptr && actor->marker->checkId == check) {
            return actor;
        }
    }
    return nullptr;
}

// The object id of the item the seed placed at check; 0 when the check is not shuffled.
int32_t PlacedObject(int32_t check) {
    for (const RandoCheckState& state : Rando_RunState()) {
        if (state.checkId == check && state.shuffled) {
            return Rando_GetItem(state.itemId).objectId;
        }
    }
    return 0;
}

// Marks obtained the wimbit items the seed placed at level's checks, as if collected;
// their count.
int32_t HoldWimbitsOf(int32_t level) {
    int32_t held = 0;
    for (RandoCheckState& state : Rando_RunState()) {
        if (state.itemId >= RI_WIMBIT_BLUE && state.itemId <= RI_WIMBIT_YELLOW &&
            Rando_GetCheck(state.sourceCheckId).level == level) {
            state.obtained = true;
            held++;
        }
    }
    return held;
}

// A randomized file of seed 12345 in play on the case's kit map.
class KitRun {
  public:
    // Played on a map of level when the case names none; level 0 for the first
    // object's world.
    explicit KitRun(const FinderCase& c, int32_t level = 0) : map(c.map) {
        qztest::Seams().gameLevels = true;
        if (map == 0) {
            map = MapOfLevel(level != 0 ? level : Rando_GetCheck(c.objects.front().check).level);
        }
        qztest::Seams().firstMap = map;
        qztest::Seams().kitMaps[map] = KitFor(c);
        qztest::RandoBootPrepare("12345");
        game.Boot();
        game.OnGameThread([] { qztest::RandoStartFile(); });
    }
    ~KitRun() {
        game.Shutdown();
        qztest::RandoShutDown();
    }
    KitRun(const KitRun&) = delete;
    KitRun& operator=(const KitRun&) = delete;

    qztest::GameLoopHarness game;
    int32_t map;
};

// The object the seed placed at check, once the run's map is entered; 0 when the check
// is not shuffled or the map was not entered.
int32_t EnterPlaced(KitRun& run, RandoCheckId check) {
    int32_t placed = 0;
    run.game.OnGameThread([&] { placed = PlacedObject(check); });
    return run.map != 0 && placed != 0 && run.game.EnterMap(run.map) ? placed : 0;
}

// The player jumps where he stands and pounds from the jump's height, by the pad, until
// done answers true on the game thread (five tries); false when it never did or the game
// stalled.
bool PoundUntil(KitRun& run, const std::function<bool()>& done) {
    bool answered = false;
    for (int attempt = 0; attempt < 5 && !answered; attempt++) {
        if (!run.game.RunTurns(10) || !run.game.Press(PAD_BIT_A, 8) || !run.game.RunTurns(4) ||
            !run.game.Press(PAD_BIT_Z, 3) || !run.game.RunTurns(30)) {
            return false;
        }
        run.game.OnGameThread([&] { answered = done(); });
    }
    return answered;
}

class RandoFindersTest : public testing::TestWithParam<FinderCase> {};

TEST_P(RandoFindersTest, TheObjectTheGameMakesComesAsThePlacedItemAndTouchingItCollectsTheCheck) {
    const FinderCase& c = GetParam();
    for (const KitObject& o : c.objects) {
        ASSERT_EQ(Rando_GetCheckForPosition(o.at.x, o.at.y, o.at.z), RC_UNKNOWN)
            << "the check table holds the kit's place";
    }
    KitRun run(c);
    ASSERT_NE(run.map, 0);
    for (const KitObject& o : c.objects) {
        ASSERT_EQ(map_level_of(run.map), Rando_GetCheck(o.check).level) << "map " << run.map;
    }
    std::vector<int32_t> placed;
    run.game.OnGameThread([&] {
        for (const KitObject& o : c.objects) {
            placed.push_back(PlacedObject(o.check));
        }
    });
    for (size_t i = 0; i < c.objects.size(); i++) {
        ASSERT_NE(placed[i], 0) << Rando_GetCheck(c.objects[i].check).name << " is not in the seed";
    }
    ASSERT_TRUE(run.game.EnterMap(run.map));
    // A rock field's rocks and counter find each other on their third step.
    ASSERT_TRUE(run.game.RunTurns(10));
    bool made = true;
    run.game.OnGameThread([&] {
        for (const KitObject& o : c.objects) {
            if (o.maker == Maker::Switch) {
                bonus_piece_spawn_queued(o.parameter);
            } else if (o.maker == Maker::PieceList || o.maker == Maker::Bundle) {
                const Vec3f at = { static_cast<float>(o.at.x), static_cast<float>(o.at.y), static_cast<float>(o.at.z) };
                if (o.maker == Maker::PieceList) {
                    fx_piece_spawn_quiet(o.parameter, &at);
                } else {
                    bundle_spawn_at(o.parameter, &at);
                }
            } else if (o.maker == Maker::LastRock) {
                ActorRecord* rock = actor_find_by_id(kRockActor);
                made = made && rock != nullptr;
                if (rock != nullptr) {
                    dolmo_smash(rock);
                }
            } else if (o.maker == Maker::Vegetable) {
                ActorRecord* vegetable = actor_find_by_id(kVegetableActor);
                made = made && vegetable != nullptr;
                if (vegetable != nullptr) {
                    vegetables_lesson_link(vegetable, vegetable->marker, true);
                    vegetables_die(vegetable);
                }
            } else if (o.maker == Maker::PieceStand) {
                made = made && actor_find_by_id(kPieceStandActor) != nullptr;
                flags_level_set(kPieceStandFlag, 1);
            } else if (o.maker == Maker::WimbitReward) {
                ActorRecord* reward = actor_find_by_id(kWimbitRewardActor);
                made = made && reward != nullptr && HoldWimbitsOf(Rando_GetCheck(o.check).level) == 5;
                if (reward != nullptr) {
                    player_marker_collide(reward->marker->prop);
                }
            }
        }
    });
    ASSERT_TRUE(made) << "no rock, vegetable, reward marker or stand, or not five wimbits";
    // A dropped bundle's member is touched once it has landed.
    ASSERT_TRUE(run.game.RunTurns(120));

    for (size_t i = 0; i < c.objects.size(); i++) {
        const KitObject& o = c.objects[i];
        const char* name = Rando_GetCheck(o.check).name;
        int32_t objectKind = -1;
        Vec3f at = {};
        bool obtainedBefore = true;
        bool obtainedAfter = false;
        run.game.OnGameThread([&] {
            ActorRecord* object = ObjectOf(o.check);
            if (object == nullptr) {
                return;
            }
            objectKind = actor_id_of(object);
            at = object->position;
            obtainedBefore = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), o.check).obtained;
            player_marker_collide(object->marker->prop);
            obtainedAfter = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), o.check).obtained;
        });
        ASSERT_TRUE(run.game.RunTurns(3));
        ASSERT_NE(objectKind, -1) << "the game's object did not come as " << name << "'s";
        EXPECT_EQ(objectKind, placed[i]) << name;
        if (Dropped(o.maker)) {
            // A bundle's member flies out sideways.
            EXPECT_LT(std::hypot(at.x - static_cast<float>(o.at.x), at.z - static_cast<float>(o.at.z)), 1000.0f)
                << name;
        } else {
            EXPECT_EQ(at.x, static_cast<float>(o.at.x)) << name;
            EXPECT_EQ(at.z, static_cast<float>(o.at.z)) << name;
        }
        EXPECT_FALSE(obtainedBefore) << name;
        EXPECT_TRUE(obtainedAfter) << name;
    }
}

KitObject Record(RandoCheckId check, int32_t actorId, Vec3i at, int32_t zone, int32_t parameter = 0) {
    return { check, actorId, at, zone, parameter, Maker::Record };
}

KitObject Made(Maker maker, RandoCheckId check, Vec3i at, int32_t number = 0) {
    return { check, Rando_GetCheck(check).objectId, at, -1, number, maker };
}

void PrintTo(const FinderCase& c, std::ostream* out) {
    *out << c.name;
}

// The zone numbers the game reads: a plinket's zone is its number less one, an empty
// honeycomb's its number plus 99, a token's its number plus 199. Each object stands at
// a place of its own. The two tokens the game numbers twice stand at their own places
// on their own maps, each in the zone of the number it shares, beside the token whose
// number that is; the fixes that renumber them are off, as they are by default.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RandoFindersTest,
    testing::Values(
        FinderCase { "Plinket", 0, { Record(RC_ZM_PLINKET_WUBU, 70, kObjectAt, 4 - 1) } },
        FinderCase { "Honeycomb", 0, { Record(RC_VQS_EMPTY_HONEYCOMB_ZORBLES, 71, { 810, 0, -640 }, 7 + 99) } },
        FinderCase { "Token", 0, { Record(RC_VQS_ZORBLE_TOKEN_BEHIND_YELLOW_WIMBIT, 45, { -905, 0, 745 }, 24 + 199) } },
        FinderCase { "Egg", 0, { Record(RC_JQC_SNJ_PINK_EGG, 606, { 1130, 0, 260 }, -1, 5) } },
        FinderCase { "Key", 0, { Record(RC_ZP_SNJ_ICE_KEY, 605, { -1240, 0, -310 }, -1) } },
        FinderCase { "Wimbit", 0, { Record(RC_VQS_WIMBIT_PINK, 97, { 455, 0, 1370 }, -1) } },
        FinderCase { "CactusSwitch", 0, { Made(Maker::Switch, RC_QV_EMPTY_HONEYCOMB_CACTUS, { 640, 0, 515 }, 11) } },
        FinderCase {
            "BoatHouseSwitch", 0, { Made(Maker::Switch, RC_XQB_EMPTY_HONEYCOMB_BOAT_HOUSE, { -730, 0, 410 }, 15) } },
        FinderCase { "LastRock", 0, { Made(Maker::LastRock, RC_QM_EMPTY_HONEYCOMB_DOLMOS, { 1020, 0, -880 }) } },
        FinderCase { "VegetableHoneycomb", 0, { Made(Maker::Vegetable, RC_QM_EMPTY_HONEYCOMB_BRASSOW, { -1160, 0, 720 }) } },
        // The stand offers its plinket at the game's own low point.
        FinderCase { "PieceStandLowPlinket", 0, { Made(Maker::PieceStand, RC_JV_PLINKET_TOOTH, { -700, 1470, 6268 }) } },
        FinderCase { "WimbitReward", 0, { Made(Maker::WimbitReward, RC_VQS_PLINKET_WIMBIT, { 1490, 0, -1270 }) } },
        FinderCase { "HutBundleWimbit", 0, { Made(Maker::Bundle, RC_ZM_WIMBIT_GREEN, { 1375, 0, 95 }, 3) } },
        FinderCase { "WitchSwitchPlinket",
                     0,
                     { Made(Maker::PieceList, RC_JL_PLINKET_WITCH_SWITCH_XANDRY_QODDLE_BAY, { -415, 0, 1185 }, 59) } },
        FinderCase { "KlonkoToken",
                     141,
                     { Record(RC_ZWM_ZORBLE_TOKEN_INSIDE_KLONKO, 45, { 424, 170, 304 }, 61 + 199),
                       Record(RC_ZWM_ZORBLE_TOKEN_INSIDE_BARREL_IN_CELLAR, 45, { -520, 0, 690 }, 61 + 199) } },
        FinderCase { "SpringToken",
                     67,
                     { Record(RC_ZZW_ZORBLE_TOKEN_SPRING_FRONT_OF_FENNOW, 45, { -2649, 0, -395 }, 94 + 199),
                       Record(RC_ZZW_ZORBLE_TOKEN_SPRING_THORN_FIELD_FRONT_OF_ZORBLES_SKULL, 45, { -1810, 0, -960 },
                              94 + 199) } }),
    [](const testing::TestParamInfo<FinderCase>& info) { return std::string(info.param.name); });

// Objects the finders leave to the game: a token standing in the zone of another
// world's token number is not that world's check, and a honeycomb of the map's records
// standing in no zone is no check, whatever number a switch or a drop left pending.
struct GameOwnCase {
    const char* name;
    // The check the object would be taken for.
    RandoCheckId check;
    int32_t actorId;
    // The world of the map played.
    int32_t level;
    // The zone the object stands in, none when negative.
    int32_t zone;
    // The number left pending before the map is entered; 0 for none.
    int32_t pending;
};

void PrintTo(const GameOwnCase& c, std::ostream* out) {
    *out << c.name;
}

class RandoFindersGameOwnTest : public testing::TestWithParam<GameOwnCase> {};

TEST_P(RandoFindersGameOwnTest, TheGamesOwnObjectStands) {
    const GameOwnCase& c = GetParam();
    constexpr Vec3i kAt = { 333, 0, 444 };
    KitRun run({ c.name, 0, { Record(c.check, c.actorId, kAt, c.zone) } }, c.level);
    const int32_t map = run.map;
    ASSERT_NE(map, 0);
    ASSERT_EQ(map_level_of(map), c.level);
    bool shuffled = false;
    run.game.OnGameThread([&] {
        shuffled = PlacedObject(c.check) != 0;
        if (c.pending != 0) {
            item_pending_id_set(c.pending);
        }
    });
    ASSERT_TRUE(shuffled);
    ASSERT_TRUE(run.game.EnterMap(map));
    bool custom = true;
    int32_t gameObjects = 0;
    run.game.OnGameThread([&] {
        custom = ObjectOf(c.check) != nullptr;
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            ActorRecord* actor = actor_array_at(slot);
            gameObjects += actor_id_of(actor) == c.actorId && actor->position.x == static_cast<float>(kAt.x) ? 1 : 0;
        }
    });
    EXPECT_FALSE(custom);
    EXPECT_EQ(gameObjects, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, RandoFindersGameOwnTest,
    testing::Values(GameOwnCase { "OtherWorldsToken", RC_VQS_ZORBLE_TOKEN_BEHIND_YELLOW_WIMBIT, 45, 1, 24 + 199, 0 },
                    GameOwnCase { "UnzonedHoneycombWithANumberPending", RC_VQS_EMPTY_HONEYCOMB_DOMPSY, 71, 4, -1, 8 }),
    [](const testing::TestParamInfo<GameOwnCase>& info) { return std::string(info.param.name); });

// A hut's bundle of notes: the bundle hook knows each note's check, but the game does
// not tell its notes apart, so the checks keep their own notes and no placed item is
// handed out there.
TEST(RandoFindersNotesTest, AHutBundlesNotesComeAsTheGamesOwnAndHandOutNoPlacedItem) {
    constexpr int32_t kNoteBundle = 0;
    constexpr int32_t kNoteActor = 81;
    constexpr Vec3i kAt = { -1385, 0, -215 };
    constexpr RandoCheckId kNotes[] = { RC_ZM_NOTE_HUT_BUNDLE_1, RC_ZM_NOTE_HUT_BUNDLE_2, RC_ZM_NOTE_HUT_BUNDLE_3,
                                        RC_ZM_NOTE_HUT_BUNDLE_4, RC_ZM_NOTE_HUT_BUNDLE_5 };
    KitRun run({ "HutBundleNotes", 0, { Made(Maker::Bundle, kNotes[0], kAt) } });
    ASSERT_NE(run.map, 0);
    bool notesShuffled = true;
    bool placedAtNotes = true;
    run.game.OnGameThread([&] {
        notesShuffled = RandoRecord_GetOption(*Rando_CurrentSlotRecord(), RO_SHUFFLE_MUSIC_NOTES).value == 1;
        placedAtNotes = false;
        for (const RandoCheckId note : kNotes) {
            placedAtNotes = placedAtNotes || PlacedObject(note) != 0;
        }
    });
    ASSERT_TRUE(notesShuffled);
    EXPECT_FALSE(placedAtNotes);
    ASSERT_TRUE(run.game.EnterMap(run.map));
    ASSERT_TRUE(run.game.RunTurns(10));
    run.game.OnGameThread([&] {
        const Vec3f at = { static_cast<float>(kAt.x), static_cast<float>(kAt.y), static_cast<float>(kAt.z) };
        bundle_spawn_at(kNoteBundle, &at);
    });
    ASSERT_TRUE(run.game.RunTurns(120));

    int32_t gameNotes = 0;
    int32_t customObjects = 0;
    int32_t obtainedBefore = 0;
    int32_t obtainedAfter = 0;
    const auto obtained = [] {
        int32_t count = 0;
        for (const RandoCheckState& state : Rando_RunState()) {
            count += state.obtained ? 1 : 0;
        }
        return count;
    };
    run.game.OnGameThread([&] {
        obtainedBefore = obtained();
        for (const RandoCheckId note : kNotes) {
            customObjects += ObjectOf(note) != nullptr ? 1 : 0;
        }
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            ActorRecord* actor = actor_array_at(slot);
            if (actor_id_of(actor) == kNoteActor && actor->marker != nullptr && actor->marker->checkId == 0 &&
                std::hypot(actor->position.x - static_cast<float>(kAt.x), actor->position.z - static_cast<float>(kAt.z)) <
                    1000.0f) {
                gameNotes++;
                player_marker_collide(actor->marker->prop);
            }
        }
        obtainedAfter = obtained();
    });
    ASSERT_TRUE(run.game.RunTurns(3));
    EXPECT_EQ(customObjects, 0);
    EXPECT_EQ(gameNotes, 5);
    EXPECT_EQ(obtainedAfter, obtainedBefore) << "a touched note handed out a placed item";
}

// The camel of the third meeting waits once plinket 69 is known; pounded beside him by
// the pad, he drops his bundle with the honeycomb's number pending.
TEST(RandoFindersCamelTest, ThePoundedCamelsHoneycombComesAsThePlacedItemAndTouchingItCollectsTheCheck) {
    constexpr RandoCheckId kCheck = RC_QV_EMPTY_HONEYCOMB_QUASBI;
    constexpr Vec3i kCamelAt = { 1240, 0, 1065 };
    constexpr int32_t kKnownPlinket = 69;
    constexpr int32_t kWaiting = 2;
    constexpr int32_t kLaunched = 3;
    KitRun run({ "Camel", 0, { Made(Maker::Camel, kCheck, kCamelAt) } });
    const int32_t placed = EnterPlaced(run, kCheck);
    ASSERT_NE(placed, 0) << "not in the seed, or the map not entered";
    run.game.OnGameThread([&] {
        // Plinket 69's check is had: in a randomized file the game knows the plinket so.
        SaveBuffer* record = Rando_CurrentSlotRecord();
        const int32_t known = Rando_GetCheckForPiece(kKnownPlinket);
        RandoCheckState had = RandoRecord_GetCheck(*record, known);
        had.obtained = true;
        RandoRecord_SetCheck(*record, known, had);
        ability_learn_all();
        const Vec3f beside = { static_cast<float>(kCamelAt.x), 0.0f, static_cast<float>(kCamelAt.z) - 50.0f };
        player_pos_set(&beside);
    });
    ASSERT_TRUE(run.game.RunTurns(10));
    int32_t state = -1;
    run.game.OnGameThread([&] {
        const ActorRecord* camel = actor_find_by_id(kCamelActor);
        state = camel != nullptr ? actor_state_get(camel) : -1;
    });
    ASSERT_EQ(state, kWaiting);
    ASSERT_TRUE(PoundUntil(run, [] {
        const ActorRecord* camel = actor_find_by_id(kCamelActor);
        return camel != nullptr && actor_state_get(camel) >= kLaunched;
    })) << "the pound did not launch the camel";
    // The honeycomb is touched once it has landed.
    ASSERT_TRUE(run.game.RunTurns(120));
    int32_t objectKind = -1;
    bool obtainedBefore = true;
    bool obtainedAfter = false;
    run.game.OnGameThread([&] {
        ActorRecord* object = ObjectOf(kCheck);
        if (object == nullptr) {
            return;
        }
        objectKind = actor_id_of(object);
        obtainedBefore = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), kCheck).obtained;
        player_marker_collide(object->marker->prop);
        obtainedAfter = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), kCheck).obtained;
    });
    ASSERT_NE(objectKind, -1) << "the camel's honeycomb did not come as the check's";
    EXPECT_EQ(objectKind, placed);
    EXPECT_FALSE(obtainedBefore);
    EXPECT_TRUE(obtainedAfter);
}

// The cactus switch pounded by the pad releases its honeycomb at the node the game
// looks for, with the number it sets pending.
TEST(RandoFindersSwitchTest, ThePoundedSwitchsHoneycombComesAsThePlacedItem) {
    constexpr RandoCheckId kCheck = RC_QV_EMPTY_HONEYCOMB_CACTUS;
    constexpr Vec3i kSwitchAt = { -1520, 0, 1310 };
    constexpr Vec3i kNodeAt = { -1020, 0, 1710 };
    constexpr int32_t kSwitchActor = 325;
    constexpr int32_t kSwitchFlag = 13;
    // The switch stands on the map as its record; the node is the one the game's spawn
    // looks for.
    KitRun run({ "PoundedSwitch",
                 0,
                 { Record(kCheck, kSwitchActor, kSwitchAt, -1), Made(Maker::Switch, kCheck, kNodeAt) } });
    const int32_t placed = EnterPlaced(run, kCheck);
    ASSERT_NE(placed, 0) << "not in the seed, or the map not entered";
    run.game.OnGameThread([&] {
        ability_learn_all();
        const Vec3f on = { static_cast<float>(kSwitchAt.x), 0.0f, static_cast<float>(kSwitchAt.z) };
        player_pos_set(&on);
    });
    ASSERT_TRUE(PoundUntil(run, [] { return flags_map_get(kSwitchFlag); })) << "the pound did not press the switch";
    ASSERT_TRUE(run.game.RunTurns(120));
    int32_t objectKind = -1;
    Vec3f at = {};
    bool obtained = false;
    run.game.OnGameThread([&] {
        if (ActorRecord* object = ObjectOf(kCheck)) {
            objectKind = actor_id_of(object);
            at = object->position;
            player_marker_collide(object->marker->prop);
            obtained = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), kCheck).obtained;
        }
    });
    EXPECT_EQ(objectKind, placed);
    EXPECT_EQ(at.x, static_cast<float>(kNodeAt.x));
    EXPECT_EQ(at.z, static_cast<float>(kNodeAt.z));
    EXPECT_TRUE(obtained);
}

} // namespace

} // namespace rando_finders_test
