// Every actor kind a world files answers the player: a kind whose marker carries a hit
// callback (1) or a defeat callback (2) must be reachable by a row of the touch table
// whose cells name that part, by the egg's own case of its kind (shown by shooting eggs
// at it), by the player's own touch reaction to a kind without a row, or, for the
// defeat callback of a listed kind without a row, by the area hit of a pound or a rush
// (which it must then let through). A kind that takes another marker kind as it acts is
// judged by what the game makes of it as it acts as well. Every kind of the egg's own
// cases is shot at with eggs, which must run its case. Left aside: a callback that is the touch callback itself,
// the breakables' touch callback on kinds it does nothing for, the defeat callback of the
// listed kinds that no touch meets (which must then stand uncollidable), that of the
// actors a world's own blow strikes and that of the listed struck kinds while their filter
// refuses the player.
#include "FiledKinds.h"
#include "PadPlay.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/ch/touchtable.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace touch_reach_test {

namespace {

// The marker kinds the egg's flight strikes by a case of their own.
const std::set<int32_t> kEggCases = { 51, 52, 76, 77, 171, 174, 187, 252, 386, 430 };

// Kinds of the egg's own cases that one egg shot at a lone actor cannot meet: the pot
// (174, actor 289), which takes an egg only with its flyer linked and standing
// (DesertPotTest.APotWithALinkedFlyerTakesOneEggAndPassesEggsWhileItWobbles), and a hive
// bee (430, actor 667), which leaves its spawn point on its first frames.
const std::set<int32_t> kEggsElsewhere = { 174, 430 };

// Kinds without a row whose hit (1) or defeat (2) callback the player's own touch
// reaction runs.
const std::set<std::pair<int32_t, int32_t>> kPlayerReactions = {
    { 151, 1 }, { 186, 1 }, { 243, 1 }, { 293, 1 }, { 294, 1 }, { 433, 1 }, { 158, 2 }, { 161, 2 }, { 430, 2 },
};

// Kinds without a row whose defeat callback the area hit of a pound or a rush runs.
const std::set<int32_t> kAreaHits = {
    211, 235, 237, 359, 360, 563, 576, 578, 579, 622, 623, 624,
};
// Kinds without a row whose defeat callback nothing the player does reaches: their
// set-up gives them one and clears their collidable bit, which nothing sets again
// (HubUntouchedCoffinTest.APoundOntoTheCoffinLeavesItStanding pounds onto both coffins).
const std::map<int32_t, const char*> kNeverTouched = {
    { 352, "the lobby coffin (597): hub_lobby_coffin_update sets it up as a breakable and clears its collidable "
           "bit; its world's switch (global flag 190) opens it" },
    { 564, "the crypt coffin (574): hub_coffin_update sets it up as a breakable and clears its collidable bit; a "
           "blow breaks the lid (600) it sets on itself" },
    { 640, "the big lob (938): its first update gives it the lobs' touch and clears its collidable bit; it bursts "
           "on the map's collision, past the arena or after 8 s" },
};

// Kinds that take another marker kind as they act, judged by what the game makes of
// them as well as by what they are 3 frames after spawning: each is made to act as play
// would (struck: the player, 200 from it, rolls into it with the pad; approached: it
// stands 200 before the player for up to 5 s), and the kind its marker then carries is
// judged. The lurker's and the pop-up attacker's rows name a blow that defeats at once,
// so the hit callback they carry (a sound, a burst) is left aside.
enum class Act { Struck, Approached };
struct Acting {
    Act act;
    bool hitLeftAside;
    const char* how;
};
const std::map<int32_t, Acting> kActing = {
    { 19, { Act::Struck, false, "a herd member (103, 245) struck stands stunned for 3 s, in which a blow defeats it" } },
    { 221, { Act::Struck, false, "a member of the second herd (242) struck stands stunned, as the first herd's do" } },
    { 463, { Act::Approached, true, "the lurker (460) waits hidden and comes out of its hole at the player" } },
    { 464, { Act::Approached, true, "the pop-up attacker (671) lurks harmful and lunges at the player" } },
};

// Struck kinds whose filter lets the player by only in a state of their own map's: where
// it refuses him, nothing of his strikes them, and their own case strikes them there.
const std::map<int32_t, const char*> kStruckAtHome = {
    { 221, "the castle herd (242) lets the player by only once the sandcastle floor's puzzle stands solved "
           "(CastleHerdTest.ARollStunsAMemberOfTheWokenHerdAndASecondDefeatsIt)" },
};

// Actors whose defeat callback a world's own blow runs, not a touch of the player: the
// burrower (86, kind 0), which the beach's way opening strikes
// (BeachBurrowerTest.TwoEggsInTheReceiverOpenTheWayAndItsBlowDestroysTheBurrower).
const std::set<uint32_t> kWorldBlows = { 86 };

// How the player reaches a kind's callback.
enum class Reach { Nothing, Row, Egg, OwnReaction, AreaHit, NeverTouched };

// With a row, through a cell of it: a word on part 1 runs the hit callback, a word on
// part 2 the defeat callback (and the hit callback at a blow that leaves part 2
// standing). Without one, the egg's case of the kind, the player's own reaction what
// it names, and the area hits of the pound and the rush the defeat callback of the
// kinds listed.
Reach ReachOf(int32_t kind, int32_t callback) {
    if (kEggCases.count(kind) != 0) {
        return Reach::Egg;
    }
    const TouchInteraction* row = actor_touch_row(kind);
    if (row == nullptr) {
        if (kPlayerReactions.count({ kind, callback }) != 0) {
            return Reach::OwnReaction;
        }
        if (callback == 2 && kNeverTouched.count(kind) != 0) {
            return Reach::NeverTouched;
        }
        return callback == 2 && kAreaHits.count(kind) != 0 ? Reach::AreaHit : Reach::Nothing;
    }
    for (uint16_t cell : row->cell) {
        const int32_t part = touchattr_bits_10_11(&cell);
        const int32_t divisor = touchattr_bits_2_4(&cell);
        if (cell == 0 || divisor == 0) {
            continue;
        }
        if (part == callback || (callback == 1 && part == 2 && divisor > 1)) {
            return Reach::Row;
        }
    }
    return Reach::Nothing;
}

std::shared_ptr<qztest::WorldKitMap> Ground() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

// The kinds whose own case in the egg's touch ran: a call that only a kind's case makes
// came while an egg's touch was handled on it.
std::set<int32_t> sEggCasesRun;
bool sEggCaseCalled = false;

} // namespace

// Passed on to the game; notes the kind whose egg case the touch ran.
extern "C" int32_t __real_fx_egg_touch(uint8_t prop, int32_t unused);
extern "C" int32_t __wrap_fx_egg_touch(uint8_t prop, int32_t unused) {
    sEggCaseCalled = false;
    const int32_t kind = __real_fx_egg_touch(prop, unused);
    if (kind != 0 && sEggCaseCalled) {
        sEggCasesRun.insert(kind);
    }
    sEggCaseCalled = false;
    return kind;
}

// The calls that only the kinds' egg cases make, each noted and passed on.
template <typename Result, typename... Args> Result NoteEggCase(Result (*real)(Args...), Args... args) {
    sEggCaseCalled = true;
    return real(args...);
}
extern "C" bool __real_egg_hit_kind51(ActorMarker* target);
extern "C" bool __real_egg_hit_kind52(ActorMarker* target);
extern "C" bool __real_egg_hit_kind386(ActorMarker* target);
extern "C" void __real_egg_hit_kind174(ActorMarker* target);
extern "C" void __real_egg_hit_kind187(ActorMarker* target);
extern "C" void __real_egg_hit_kind252(ActorMarker* target);
// The cases of 76 and 77 set the second overlay's state, that of 171 counts on the fourth's.
extern "C" void __real_overlay2_set_state(int32_t value);
extern "C" void __real_overlay4_counter_increment(void);
extern "C" bool __wrap_egg_hit_kind51(ActorMarker* t) { return NoteEggCase(__real_egg_hit_kind51, t); }
extern "C" bool __wrap_egg_hit_kind52(ActorMarker* t) { return NoteEggCase(__real_egg_hit_kind52, t); }
extern "C" bool __wrap_egg_hit_kind386(ActorMarker* t) { return NoteEggCase(__real_egg_hit_kind386, t); }
extern "C" void __wrap_egg_hit_kind174(ActorMarker* t) { NoteEggCase(__real_egg_hit_kind174, t); }
extern "C" void __wrap_egg_hit_kind187(ActorMarker* t) { NoteEggCase(__real_egg_hit_kind187, t); }
extern "C" void __wrap_egg_hit_kind252(ActorMarker* t) { NoteEggCase(__real_egg_hit_kind252, t); }
extern "C" void __wrap_overlay2_set_state(int32_t value) { NoteEggCase(__real_overlay2_set_state, value); }
extern "C" void __wrap_overlay4_counter_increment(void) { NoteEggCase(__real_overlay4_counter_increment); }

namespace {

struct Callbacks {
    int32_t kind;
    bool hit;
    bool defeat;
    bool collidable;
    // Whether its filter lets the player by.
    bool letsPlayerBy;
};

// The breakables' touch callback answers only the two props with a jingle; on any other
// kind it does nothing.
bool Idle(ActorMarker* marker) {
    const int32_t kind = marker_kind_get(marker);
    return marker->collision1 == object_touched && kind != 548 && kind != 549;
}

ActorRecord* Spawn(worldtest::WorldRun& world, uint32_t id, Vec3i at) {
    ActorRecord* spawned = nullptr;
    world.game.OnGameThread([&] { spawned = spawnable_spawn(static_cast<int32_t>(id), &at, 0); });
    return spawned;
}

// The live actor of marker, or null once it is gone.
ActorRecord* LiveActorOf(const ActorMarker* marker) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor->marker == marker && !actor_removal_pending(actor)) {
            return actor;
        }
    }
    return nullptr;
}

// Every move learned with its first-use hint seen, as a save that has them has them:
// no hint's text holds the player on his first roll or egg.
void LearnEveryMoveSeen(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        ability_learn_all();
        ability_hints_show_all();
    });
}

// The position of marker's live actor; nothing once it is gone.
std::optional<Vec3f> LivePositionOf(worldtest::WorldRun& world, const ActorMarker* marker) {
    std::optional<Vec3f> at;
    world.game.OnGameThread([&] {
        if (const ActorRecord* actor = LiveActorOf(marker)) {
            at = actor->position;
        }
    });
    return at;
}

// The player strikes marker's actor with the pad as it walks: runs at it and rolls into
// it until struck answers true or it is gone.
void StrikeWithThePad(worldtest::WorldRun& world, const ActorMarker* marker, const std::function<bool()>& struck) {
    LearnEveryMoveSeen(world);
    worldtest::PadPlay(world).RollInto([&] { return LivePositionOf(world, marker); }, struck);
}

// Actor id of a kind shot at with eggs by the pad from 250 away: whether an egg's touch
// ran the kind's own case. A kit map's actor has no model to give it size, so it stands
// in the eggs' line: as high as they fly (80 over the player's feet).
bool EggCaseRunsOn(worldtest::WorldRun& world, uint32_t id, int32_t kind) {
    constexpr int32_t kEggHeight = 80;
    const Vec3f from = worldtest::PadPlay::Position();
    const Vec3i at = { static_cast<int32_t>(from.x), static_cast<int32_t>(from.y) + kEggHeight,
                       static_cast<int32_t>(from.z) + 250 };
    ActorRecord* spawned = Spawn(world, id, at);
    if (spawned == nullptr || !world.Step(3)) {
        return false;
    }
    ActorMarker* marker = spawned->marker;
    LearnEveryMoveSeen(world);
    world.game.OnGameThread([] { gamestate_item_set(ITEM_EGGS, 20); });
    sEggCasesRun.clear();
    worldtest::PadPlay pad(world);
    // One egg at a time, each followed until it lands: a kind's case may hold the player
    // once it has run.
    const auto ended = [kind] { return sEggCasesRun.count(kind) != 0; };
    for (int32_t shot = 0; shot < 3 && !ended() && pad.TurnTo({ from.x, from.y, from.z + 250.0f }) &&
                           pad.EggsForward(1);
         shot++) {
        worldtest::StepUntil(world, 60, ended);
    }
    world.game.OnGameThread([marker] {
        if (LiveActorOf(marker) != nullptr) {
            actor_remove(marker);
        }
    });
    return world.Step() && ended();
}

// The marker kind of a fresh actor of id once it has acted as play makes it act; -1
// when it did not come or went meanwhile.
int32_t KindAfterActing(worldtest::WorldRun& world, uint32_t id, Act act) {
    constexpr int32_t kMostFrames = 150;
    const Vec3f player = worldtest::PadPlay::Position();
    // Before the player, on the side the lurkers of the map that looks one way only face.
    const Vec3i at = { static_cast<int32_t>(player.x), static_cast<int32_t>(player.y),
                       static_cast<int32_t>(player.z) - 200 };
    ActorRecord* spawned = Spawn(world, id, at);
    if (spawned == nullptr || !world.Step(3)) {
        return -1;
    }
    ActorMarker* marker = spawned->marker;
    int32_t kind = -1;
    const auto look = [&] {
        world.game.OnGameThread([&] { kind = LiveActorOf(marker) != nullptr ? marker_kind_get(marker) : -1; });
        return kind;
    };
    const int32_t before = look();
    if (act == Act::Struck) {
        StrikeWithThePad(world, marker, [&] { return look() != before; });
    } else {
        worldtest::StepUntil(world, kMostFrames, [&] { return look() != before; });
    }
    world.game.OnGameThread([marker] {
        if (LiveActorOf(marker) != nullptr) {
            actor_remove(marker);
        }
    });
    return world.Step() ? kind : -1;
}

class TouchReachTest : public testing::TestWithParam<int32_t> {};

TEST_P(TouchReachTest, EveryHitAndDefeatCallbackOfTheWorldsKindsIsReached) {
    const int32_t map = GetParam();
    worldtest::WorldRun world(Ground(), map);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    std::set<uint32_t> ids;
    // The kinds of the egg's own cases, each with an actor filed as it.
    std::map<int32_t, uint32_t> eggKinds;
    for (const auto& filed : worldtest::FiledKinds()) {
        ids.insert(filed[1]);
        if (kEggCases.count(static_cast<int32_t>(filed[0])) != 0 &&
            kEggsElsewhere.count(static_cast<int32_t>(filed[0])) == 0) {
            eggKinds.emplace(static_cast<int32_t>(filed[0]), filed[1]);
        }
    }
    // Shot at first, before the walk's actors have had their way with the player.
    for (const auto& [kind, id] : eggKinds) {
        EXPECT_TRUE(EggCaseRunsOn(world, id, kind))
            << "kind " << kind << ": no egg shot at actor " << id << " runs the kind's egg case";
    }
    // Struck next, while nothing of the walk holds the player yet (a host who greets him
    // holds him until a talk the walk's removal cuts short): the kind each herd member
    // takes, by actor id.
    std::map<uint32_t, int32_t> struckKinds;
    for (const auto& filed : worldtest::FiledKinds()) {
        const auto acting = kActing.find(static_cast<int32_t>(filed[0]));
        if (acting != kActing.end() && acting->second.act == Act::Struck && struckKinds.count(filed[1]) == 0) {
            struckKinds[filed[1]] = KindAfterActing(world, filed[1], Act::Struck);
        }
    }
    std::map<int32_t, std::set<uint32_t>> unreached;
    for (uint32_t id : ids) {
        ActorRecord* spawned = Spawn(world, id, { 300, 0, 300 });
        if (spawned == nullptr) {
            continue;
        }
        ActorMarker* marker = spawned->marker;
        ASSERT_TRUE(world.Step(3));
        Callbacks seen = { -1, false, false, false, false };
        world.game.OnGameThread([&] {
            if (LiveActorOf(marker) == nullptr) {
                return;
            }
            // A callback that is the touch callback itself is run by the touch.
            const auto own = [marker](MarkerCollisionFn callback) {
                return callback != nullptr && callback != marker->collision0;
            };
            seen = { marker_kind_get(marker), own(marker->collision1) && !Idle(marker), own(marker->collision2),
                     (marker->slotWord & MARKER_COLLIDABLE) != 0, marker_filter_accepts(marker, player_marker_get()) };
            actor_remove(marker);
        });
        ASSERT_TRUE(world.Step());
        if (kEggCases.count(seen.kind) != 0 && eggKinds.count(seen.kind) == 0 && kEggsElsewhere.count(seen.kind) == 0) {
            ADD_FAILURE() << "kind " << seen.kind << " (actor " << id << ") takes the egg's own case but files as "
                          << "another kind: no egg is shot at it";
        }
        // What the game makes of it as it acts, once it is asked.
        std::optional<int32_t> became;
        for (int32_t callback : { 1, 2 }) {
            const bool set = callback == 1 ? seen.hit : seen.defeat;
            if (!set || (callback == 2 && kWorldBlows.count(id) != 0)) {
                continue;
            }
            Reach reach = ReachOf(seen.kind, callback);
            if (const auto acting = kActing.find(seen.kind); reach == Reach::Nothing && acting != kActing.end()) {
                const bool struckAtHome =
                    acting->second.act == Act::Struck && !seen.letsPlayerBy && kStruckAtHome.count(seen.kind) != 0;
                if ((callback == 1 && acting->second.hitLeftAside) || struckAtHome) {
                    continue;
                }
                if (!became) {
                    const auto struck = struckKinds.find(id);
                    became =
                        struck != struckKinds.end() ? struck->second : KindAfterActing(world, id, acting->second.act);
                }
                reach = *became >= 0 && *became != seen.kind ? ReachOf(*became, callback) : Reach::Nothing;
            }
            const bool areaHitPasses = seen.collidable && seen.letsPlayerBy;
            if (reach == Reach::Nothing || (reach == Reach::AreaHit && !areaHitPasses)) {
                unreached[seen.kind * 10 + callback].insert(id);
            } else if (reach == Reach::NeverTouched) {
                EXPECT_FALSE(seen.collidable)
                    << "kind " << seen.kind << " (actor " << id << ") stands collidable, "
                    << "so a touch may reach its defeat callback: " << kNeverTouched.at(seen.kind);
            }
        }
    }
    for (const auto& [key, actors] : unreached) {
        std::string list;
        for (uint32_t id : actors) {
            list += " " + std::to_string(id);
        }
        const auto acting = kActing.find(key / 10);
        ADD_FAILURE() << "kind " << key / 10 << ": nothing reaches callback " << key % 10 << " (actors" << list << ")"
                      << (acting != kActing.end() ? std::string(", nor as it acts: ") + acting->second.how : "");
    }
}

// One map of each world, the hub, a cutscene's, the quiz board's, the final battle's and the
// game select's.
INSTANTIATE_TEST_SUITE_P(Worlds, TouchReachTest,
                         testing::Values(1, 2, 7, 11, 13, 18, 27, 30, 39, 49, 64, 105, 142, 144, 145),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return "Map" + std::to_string(info.param);
                         });

} // namespace

}  // namespace touch_reach_test
