#include "FightPad.h"

#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace fighttest {

namespace {

using worldtest::FlatDistance;
using worldtest::PadPlay;
using worldtest::ShortOf;

constexpr int32_t kLowPerch = 60;
constexpr int32_t kResting = 9;
constexpr int32_t kPillarStanding = 2;
constexpr int32_t kCentralPillar = 937;
constexpr int32_t kLobFlying = 1;
constexpr int32_t kHealthPickup = 80;
constexpr float kLobFall = 1000.0f;
constexpr float kLobReach = 260.0f;
constexpr float kBurstReach = 300.0f;
// The farthest from a pillar a volley is shot: nearer, fewer of her lobs cross his way
// while he crouches, and a blow then takes back the egg in the making.
constexpr float kEggReach = 420.0f;
constexpr int32_t kStand = 1;
constexpr int32_t kWalk = 2;
constexpr int32_t kFlight = 36;
constexpr int32_t kDive = 42;
// Her body's middle above her origin, how near the look must pass it for a dive, the
// height above her below which the player flaps, at most every kFlapEvery frames while
// more than kFeathersKept feathers are left for dives.
constexpr float kWitchCentre = 60.0f;
constexpr float kDiveAim = 90.0f;
constexpr float kAbove = 100.0f;
constexpr int32_t kFlapEvery = 30;
constexpr int32_t kFeathersKept = 8;
// A dive's wind-up before it rushes (seconds), the reach it is aimed within, the
// distance from her a run in starts at, and how near a pass over her turns out again.
constexpr float kDiveTime = 1.0f;
constexpr float kDiveReach = 2500.0f;
constexpr float kRunIn = 1800.0f;
constexpr float kPassedOver = 400.0f;
// Out from her, the distance from the arena's middle beyond which he turns back in (on
// over the arena's edge he would leave the map).
constexpr float kArenaKept = 2500.0f;

bool Present() {
    return Witch() != nullptr;
}

// Her small lobs: where one in flight comes down (they fall at 1000, aimed where the
// player would be if he kept running), and where one burst.
struct Lobs {
    bool flying = false;
    bool landingNear = false;
    bool burstNear = false;
    Vec3f landing = {};
    // In phase four she hovers low: her lobs come in flat and strike the player's body
    // on their way down. crossing: one passes through him; escape: the way across its
    // flight, out of it.
    bool crossing = false;
    float escape = 0.0f;
};

// How near the player's middle a lob passes that strikes him (its radius, his and a
// margin for the turn), the height of his body above his feet, and the radius of the
// floor a sidestep keeps inside.
constexpr float kBodyReach = 230.0f;
constexpr float kBodyHeight = 200.0f;
constexpr float kFloorKept = 2500.0f;

bool FlatLobs() {
    return Witch() != nullptr && Fields().phase == 4;
}

// Follows a lob's flight ahead; whether it passes through the player's body before it
// comes down below his feet.
bool PassesThrough(const ActorRecord* lob, const Vec3f& at) {
    constexpr float kStep = 1.0f / 60.0f;
    Vec3f p = lob->position;
    Vec3f v = lob->velocity;
    for (int32_t step = 0; step < 180 && p.y > at.y - 50.0f; step++) {
        if (FlatDistance(p, at) < kBodyReach && p.y < at.y + kBodyHeight) {
            return true;
        }
        p = { p.x + v.x * kStep, p.y + v.y * kStep, p.z + v.z * kStep };
        v.y -= kLobFall * kStep;
    }
    return false;
}

// The way across a lob's flight to the side the player already stands on, turned
// inward when that side leads off the floor.
float AcrossFlight(const ActorRecord* lob, const Vec3f& at) {
    float sx = -lob->velocity.z;
    float sz = lob->velocity.x;
    if (sx * (at.x - lob->position.x) + sz * (at.z - lob->position.z) < 0.0f) {
        sx = -sx;
        sz = -sz;
    }
    if (std::hypot(at.x, at.z) > kFloorKept && sx * -at.x + sz * -at.z < 0.0f) {
        sx = -sx;
        sz = -sz;
    }
    const Vec3f to = { at.x + sx, at.y, at.z + sz };
    return vec3f_yaw_to(&at, &to);
}

Lobs LobsAbout(const Vec3f& at) {
    Lobs lobs;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* lob = actor_array_at(slot);
        if (lob == nullptr || actor_id_of(lob) != kSmallLob) {
            continue;
        }
        if (actor_state_get(lob) != kLobFlying) {
            lobs.burstNear = lobs.burstNear || FlatDistance(lob->position, at) < kBurstReach;
            continue;
        }
        const float vy = lob->velocity.y;
        const float t =
            (vy + std::sqrt(std::max(vy * vy + 2.0f * kLobFall * (lob->position.y - at.y), 0.0f))) / kLobFall;
        const Vec3f down = { lob->position.x + lob->velocity.x * t, at.y, lob->position.z + lob->velocity.z * t };
        lobs.flying = true;
        if (!lobs.crossing && FlatLobs() && PassesThrough(lob, at)) {
            lobs.crossing = true;
            lobs.escape = AcrossFlight(lob, at);
        }
        if (FlatDistance(down, at) < kLobReach) {
            lobs.landingNear = true;
            lobs.landing = down;
        }
    }
    return lobs;
}

// The way out from under her: across the line from her to the player, to the side
// nearer the arena's middle.
float Across(const Vec3f& at) {
    const Vec3f her = Witch()->position;
    const float yaw = vec3f_yaw_to(&her, &at);
    const float radians = (yaw + 90.0f) * float(M_PI) / 180.0f;
    const bool inward = std::sin(radians) * -at.x + std::cos(radians) * -at.z > 0.0f;
    return yaw + (inward ? 90.0f : -90.0f);
}

// The way away from where a lob comes down; across her line when it comes down on him.
float AwayFrom(const Vec3f& landing, const Vec3f& at) {
    if (FlatDistance(landing, at) < 1.0f && Present()) {
        return Across(at);
    }
    return vec3f_yaw_to(&landing, &at);
}

// Turns the player toward point with short pushes until he faces it within a few
// degrees (eggs fly straight ahead), at most four pushes; false when the game stalled.
bool Aim(PadPlay& pad, const Vec3f& point) {
    constexpr float kWithin = 6.0f;
    const auto off = [&point] {
        const Vec3f at = PadPlay::Position();
        return std::fabs(std::remainder(PadPlay::Facing() - vec3f_yaw_to(&at, &point), 360.0f));
    };
    for (int32_t push = 0; push < 4 && off() > kWithin; push++) {
        if (!pad.Face(point)) {
            return false;
        }
    }
    return true;
}

// Her lobs in flight.
int32_t FlyingLobs() {
    int32_t flying = 0;
    for (ActorRecord* lob : worldtest::LiveActors(kSmallLob)) {
        flying += actor_state_get(lob) == kLobFlying ? 1 : 0;
    }
    return flying;
}

// Whether a lob threatens the player, and the way out of it.
bool LobThreat(float* escape) {
    const Vec3f at = PadPlay::Position();
    const Lobs lobs = LobsAbout(at);
    if (lobs.crossing) {
        *escape = lobs.escape;
        return true;
    }
    if (lobs.landingNear) {
        *escape = AwayFrom(lobs.landing, at);
        return true;
    }
    return false;
}

// Phase one's swoop: from her dive to the end of her climb out along the ground.
bool Swooping() {
    const int32_t state = Present() && Fields().phase == 1 ? State() : 0;
    return state == 6 || state == 7 || state == 8;
}

// Runs with the stick along heading's yaw while heading answers true, for at most `most`
// frames; false when the game stalled.
bool RunWhile(worldtest::WorldRun& world, PadPlay& pad, int32_t most, const std::function<bool(float&)>& heading) {
    float yaw = 0.0f;
    for (int32_t frame = 0; frame < most && heading(yaw); frame++) {
        pad.StickToward(yaw, 1.0f);
        if (!world.Step()) {
            world.game.deck->SetPad(0, 0);
            return false;
        }
    }
    world.game.deck->SetPad(0, 0);
    return true;
}

// Runs across her swoop's line until it has passed; false when the game stalled.
bool DodgeSwoop(worldtest::WorldRun& world, PadPlay& pad) {
    const float across = Across(PadPlay::Position());
    return RunWhile(world, pad, 120, [&](float& yaw) {
        yaw = across;
        return Swooping();
    });
}

// Runs away from where a lob threatens until none does; false when the game stalled.
bool Evade(worldtest::WorldRun& world, PadPlay& pad) {
    return RunWhile(world, pad, 60, [](float& yaw) { return LobThreat(&yaw); });
}

// Runs toward target while going() holds, until within `within`; whether he got there.
bool RunAt(worldtest::WorldRun& world, PadPlay& pad, const Vec3f& target, float within, int32_t most,
           const std::function<bool()>& going) {
    for (int32_t frame = 0; frame < most && going(); frame++) {
        const Vec3f at = PadPlay::Position();
        if (FlatDistance(at, target) <= within) {
            break;
        }
        // Away from where a lob comes down; still while one flies (it leads a running
        // player) or bursts nearby; else on.
        const Lobs lobs = LobsAbout(at);
        if (Swooping()) {
            pad.StickToward(Across(at), 1.0f);
        } else if (lobs.crossing) {
            pad.StickToward(lobs.escape, 1.0f);
        } else if (lobs.landingNear) {
            pad.StickToward(AwayFrom(lobs.landing, at), 1.0f);
        } else if (lobs.flying || lobs.burstNear) {
            world.game.deck->SetPad(0, 0);
        } else {
            pad.StickToward(vec3f_yaw_to(&at, &target), 1.0f);
        }
        if (!world.Step()) {
            pad.Idle(0);
            return false;
        }
    }
    world.game.deck->SetPad(0, 0);
    return FlatDistance(PadPlay::Position(), target) <= within;
}

// Runs over every health pickup her bundles dropped on the floor.
void Collect(worldtest::WorldRun& world, PadPlay& pad) {
    for (int32_t pickups = 0; pickups < 8; pickups++) {
        const ActorRecord* nearest = nullptr;
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            const ActorRecord* item = actor_array_at(slot);
            if (item != nullptr && actor_id_of(item) == kHealthPickup && item->position.y < 150.0f &&
                (nearest == nullptr || FlatDistance(item->position, PadPlay::Position()) < FlatDistance(nearest->position, PadPlay::Position()))) {
                nearest = item;
            }
        }
        if (nearest == nullptr || !PlayerFree()) {
            return;
        }
        const Vec3f at = nearest->position;
        if (!RunAt(world, pad, at, 20.0f, 150, [] { return PlayerFree(); }) || !pad.Idle(2)) {
            return;
        }
    }
}

int32_t Phase() {
    return Present() ? Fields().phase : -1;
}

std::string Situation() {
    const Vec3f at = PadPlay::Position();
    std::string text = "health " + std::to_string(gamestate_item_get(ITEM_HEALTH)) + ", the player in state " +
                       std::to_string(PadPlay::State()) + " at (" + std::to_string(int(at.x)) + ", " +
                       std::to_string(int(at.y)) + ", " + std::to_string(int(at.z)) + ") on map " +
                       std::to_string(map_current_id());
    if (Present()) {
        text += ", phase " + std::to_string(Fields().phase) + ", state " + std::to_string(State()) + ", hits " +
                std::to_string(Fields().hitCount);
    } else {
        text += ", the witch gone";
    }
    return text;
}

} // namespace

std::vector<ActorRecord*> StandingPillars() {
    std::vector<ActorRecord*> standing;
    for (int32_t slot = 0; slot < 4 && Present(); slot++) {
        ActorMarker* marker = fight::TheArena().slots[slot];
        ActorRecord* pillar = marker != nullptr ? marker_get_actor(marker) : nullptr;
        if (pillar != nullptr && actor_state_get(pillar) == kPillarStanding) {
            standing.push_back(pillar);
        }
    }
    return standing;
}

namespace {

// The pick-th corner pillar (round the standing ones) that stands unbroken, or null.
ActorRecord* StandingPillar(size_t pick = 0) {
    const std::vector<ActorRecord*> standing = StandingPillars();
    return standing.empty() ? nullptr : standing[pick % standing.size()];
}

bool Stands(const ActorRecord* pillar) {
    const std::vector<ActorRecord*> standing = StandingPillars();
    return std::find(standing.begin(), standing.end(), pillar) != standing.end();
}

int32_t CentralHitsLeft() {
    std::array<uint8_t, 4> counts = {};
    finalbattle_get_central_pillar_counts(counts.data());
    return std::accumulate(counts.begin(), counts.end(), 0);
}

bool CentralPillarStands() {
    ActorRecord* pillar = actor_find_by_id(kCentralPillar);
    return pillar != nullptr && actor_state_get(pillar) == kPillarStanding;
}

// Waits until done(), reading away any dialog meanwhile; false when it never came.
bool AwaitReading(worldtest::WorldRun& world, PadPlay& pad, int32_t frames, const std::function<bool()>& done) {
    for (int32_t frame = 0; frame < frames; frame++) {
        if (done()) {
            return true;
        }
        if (dialog_is_open()) {
            if (!worldtest::ReadAway(world)) {
                return false;
            }
            continue;
        }
        float escape = 0.0f;
        if (PlayerFree() && Swooping()) {
            if (!DodgeSwoop(world, pad)) {
                return false;
            }
            continue;
        }
        if (PlayerFree() && LobThreat(&escape)) {
            if (!Evade(world, pad)) {
                return false;
            }
            continue;
        }
        if (!world.Step()) {
            return false;
        }
    }
    return done();
}

enum class Held { Done, Threat, Stalled };

// Holds buttons for frames frames unless a lob comes down on the player meanwhile.
Held HoldWatching(PadPlay& pad, uint16_t buttons, int32_t frames) {
    float escape = 0.0f;
    for (int32_t frame = 0; frame < frames; frame++) {
        if (LobThreat(&escape)) {
            return Held::Threat;
        }
        if (!pad.Hold(buttons, 1)) {
            return Held::Stalled;
        }
    }
    return Held::Done;
}

} // namespace

// Crouched (Z held), count presses of C-up, each shot played out; a lob coming down on
// the player, seen on any frame, breaks off the crouch to run clear of it first.
bool Volley(worldtest::WorldRun& world, PadPlay& pad, int32_t count, const std::function<bool()>& enough) {
    bool crouched = false;
    for (int32_t press = 0, tries = 0; press < count && tries < 4 * count && !(enough && enough()); tries++) {
        Held held = crouched ? Held::Done : HoldWatching(pad, PAD_BIT_Z, 8);
        crouched = held == Held::Done;
        if (held == Held::Done) {
            held = HoldWatching(pad, PAD_BIT_Z | PAD_BIT_C_UP, 2);
        }
        if (held == Held::Done) {
            press++;
            held = HoldWatching(pad, PAD_BIT_Z, 10);
        }
        if (held == Held::Stalled) {
            return false;
        }
        if (held == Held::Threat) {
            crouched = false;
            if (!Evade(world, pad)) {
                return false;
            }
        }
    }
    return pad.Idle(4);
}

bool LobComing() {
    float escape = 0.0f;
    return LobThreat(&escape);
}

bool RunAmongLobs(worldtest::WorldRun& world, PadPlay& pad, const Vec3f& target, float within, int32_t most) {
    return RunAt(world, pad, target, within, most, [] { return PlayerFree(); });
}

std::shared_ptr<qztest::WorldKitMap> PadBattlements() {
    auto kit = Battlements({ 0, 300, 2000 }, -1, kLowPerch);
    kit->Draw(kWitchModel);
    kit->Draw(kCornerPillarModel);
    kit->Draw(kCentralPillarModel, {},
              { { 1, { 0.0f, 100.0f, 140.0f }, 110.0f },
                { 2, { 140.0f, 100.0f, 0.0f }, 110.0f },
                { 3, { 0.0f, 100.0f, -140.0f }, 110.0f },
                { 4, { -140.0f, 100.0f, 0.0f }, 110.0f } });
    return kit;
}

// Her corner pillars broken by eggs, one after another from its side away from her (she
// hovers near the corners, and touching her hurts), until done() holds.
bool BreakCornerPillars(worldtest::WorldRun& world, PadPlay& pad, const std::function<bool()>& done) {
    for (int32_t round = 0; round < 60 && !done(); round++) {
        if (!AwaitReading(world, pad, 1200,
                          [&done] { return done() || (StandingPillar() != nullptr && PlayerFree()); })) {
            ADD_FAILURE() << "no pillar to strike (" << Situation() << ")";
            return false;
        }
        if (ActorRecord* pillar = StandingPillar(); pillar != nullptr && !done()) {
            const Vec3f at = pillar->position;
            const Vec3f her = Witch()->position;
            const Vec3f beyond = { 2.0f * at.x - her.x, 0.0f, 2.0f * at.z - her.z };
            RunAt(world, pad, worldtest::ShortOf(at, beyond, 300.0f), 60.0f, 300, [] { return PlayerFree(); });
            if (!pad.Face(at) || !Volley(world, pad, 4)) {
                return false;
            }
        }
    }
    EXPECT_TRUE(done()) << "the pillars' statues did not come to it (" << Situation() << ")";
    return done();
}

// Phase one: each time she rests after climbing out of a swoop the player runs up to her
// and shoots eggs; the fourth counted hit's words, read away, lead on to phase two.
bool PlayPhaseOne(worldtest::WorldRun& world, PadPlay& pad) {
    for (int32_t rest = 0; rest < 16 && Phase() == 1; rest++) {
        if (!AwaitReading(world, pad, 1200, [] { return Phase() != 1 || State() == kResting; })) {
            ADD_FAILURE() << "phase one: she never came to rest (" << Situation() << ")";
            return false;
        }
        if (Phase() != 1) {
            break;
        }
        const Vec3f at = Witch()->position;
        RunAt(world, pad, at, 400.0f, 90, [] { return Present() && State() == kResting; });
        if (!Present() || !pad.Face(Witch()->position) ||
            !Volley(world, pad, 4, [] { return !Present() || State() != kResting; })) {
            break;
        }
    }
    const bool on = AwaitReading(world, pad, 600, [] { return Phase() != 1; }) && Phase() == 2;
    EXPECT_TRUE(on) << "phase one did not end in phase two (" << Situation() << ")";
    return on;
}

// Phase two: while she stands on a perch the player runs up below it and shoots eggs;
// two hits make her flinch, the third counts and sends her on; after the fourth her
// words, read away, bring the flight pad to the arena's centre and phase three.
bool PlayPhaseTwo(worldtest::WorldRun& world, PadPlay& pad) {
    const auto perched = [] { return Fields().toggle != 0 && (State() == 16 || State() == 18); };
    for (int32_t round = 0; round < 40 && Phase() == 2; round++) {
        if (!AwaitReading(world, pad, 1200, [&] { return Phase() != 2 || perched(); })) {
            ADD_FAILURE() << "phase two: she never stood on a perch (" << Situation() << ")";
            return false;
        }
        if (Phase() != 2) {
            break;
        }
        const Vec3f perch = Witch()->position;
        RunAt(world, pad, ShortOf(perch, PadPlay::Position(), 300.0f), 60.0f, 200, [] { return Present(); });
        const int32_t hits = Fields().hitCount;
        if (!Present() || !pad.Face(Witch()->position) ||
            !Volley(world, pad, 5, [&] { return !Present() || Fields().hitCount != hits || !perched(); })) {
            break;
        }
    }
    const bool on = AwaitReading(world, pad, 900, [] { return Phase() != 2; }) && Phase() == 3;
    EXPECT_TRUE(on) << "phase two did not end in phase three (" << Situation() << ")";
    return on;
}

namespace {

// A sortie of flight at her: runs in at her from afar, a pass over her when no dive came
// of it, and a run out to come round again.
enum class Leg { In, Out };
enum class Flown { Stalled, Flying, Dove };

// The look's angle below the horizon (degrees) and that of the line to point.
float DownAngle(const Vec3f& v) {
    return std::atan2(-v.y, std::max(std::hypot(v.x, v.z), 1.0f)) * 180.0f / float(M_PI);
}

// One frame of flight at her. Running in, the stick turns the player toward her (R held
// for a sharp turn) and tips the nose so that the camera's look, which the dive rushes
// along, comes onto her; B dives once it passes close by her while she keeps still for
// a while yet. Past her, or out, he runs on away from her and comes round again, flapping
// (A) to keep above her.
Flown FlyAt(PadPlay& pad, Leg& leg, int32_t frame, int32_t& lastFlap, bool thrown) {
    // Her lobs are led at where he would be if he flew straight on, at his height: a
    // flap as one leaves her hand lifts him out of its way.
    if (thrown && gamestate_item_get(ITEM_RED_FEATHERS) > kFeathersKept) {
        lastFlap = frame;
        return pad.Hold(PAD_BIT_A, 1) ? Flown::Flying : Flown::Stalled;
    }
    const Vec3f at = PadPlay::Position();
    const Vec3f her = Witch()->position;
    Vec3f look;
    viewport_look_dir_get(&look);
    const Vec3f to = { her.x - at.x, her.y + kWitchCentre - at.y, her.z - at.z };
    const float along = to.x * look.x + to.y * look.y + to.z * look.z;
    const Vec3f off = { to.x - along * look.x, to.y - along * look.y, to.z - along * look.z };
    const float miss = std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
    const int32_t state = State();
    // Throwing, she stands for as many throws as she has been struck: a dive must leave
    // before her last throw, which is too short for it to arrive.
    const bool throwing = state == 24 && Fields().volleyCount + 1 < Fields().hitCount;
    const bool still = (state == 22 && Fields().timer > kDiveTime) || state == 23 || throwing ||
                       state == fight::kHitP3;
    const float flat = FlatDistance(at, her);
    if (leg == Leg::In && still && along > 300.0f && along < kDiveReach && miss < kDiveAim) {
        return pad.Hold(PAD_BIT_B, 2) ? Flown::Dove : Flown::Stalled;
    }
    if (leg == Leg::In && flat < kPassedOver) {
        leg = Leg::Out;
    } else if (leg == Leg::Out && flat > kRunIn) {
        leg = Leg::In;
    }
    const Vec3f middle = {};
    const float yaw = leg == Leg::In                         ? vec3f_yaw_to(&at, &her)
                      : FlatDistance(at, middle) > kArenaKept ? vec3f_yaw_to(&at, &middle)
                                                               : vec3f_yaw_to(&at, &her) + 180.0f;
    const float turn = std::fmod(yaw - PadPlay::Facing() + 540.0f, 360.0f) - 180.0f;
    const float x = std::clamp(-turn / 20.0f, -1.0f, 1.0f);
    const uint16_t sharp = std::fabs(turn) > 30.0f ? PAD_BIT_R : 0;
    // Running in, the stick tips the nose toward the look that meets her: forward down,
    // back up (not so far back that he stalls); running out, level.
    float y = 0.0f;
    if (leg == Leg::In && std::fabs(turn) < 30.0f) {
        y = std::clamp((DownAngle(to) - DownAngle(look)) / 8.0f, -0.4f, 1.0f);
    }
    // A flap costs a feather, as a dive does: one at a time while low, a few kept for
    // dives; lower still he glides down to land and takes off from the pad again.
    const bool flap = at.y < her.y + kAbove && leg == Leg::Out && frame - lastFlap >= kFlapEvery &&
                      gamestate_item_get(ITEM_RED_FEATHERS) > kFeathersKept;
    if (flap) {
        lastFlap = frame;
    }
    return pad.Hold(static_cast<uint16_t>(sharp | (flap ? PAD_BIT_A : 0)), 1, x, y) ? Flown::Flying : Flown::Stalled;
}

} // namespace

// Phase three: the player takes off from the flight pad at the arena's centre and dives
// at her (B in flight) while she hovers or stops to throw; every dive that strikes her
// counts, and after the fourth her shield scene's words, read away, start phase four.
// Landed (a dive into the floor, a glide down), he runs back to the pad and takes off.
bool PlayPhaseThree(worldtest::WorldRun& world, PadPlay& pad) {
    Leg leg = Leg::Out;
    int32_t lastFlap = -kFlapEvery;
    int32_t lobsSeen = 0;
    for (int32_t frame = 0; frame < 18000 && Phase() == 3; frame++) {
        if (dialog_is_open()) {
            if (!worldtest::ReadAway(world)) {
                return false;
            }
            continue;
        }
        const int32_t state = PadPlay::State();
        if (state == kFlight) {
            const int32_t lobs = FlyingLobs();
            const Flown flown = FlyAt(pad, leg, frame, lastFlap, lobs > lobsSeen);
            lobsSeen = lobs;
            if (flown == Flown::Stalled) {
                return false;
            }
            if (flown == Flown::Dove) {
                // The dive plays out: into her, past her to its end, or into the floor.
                for (int32_t wait = 0; wait < 120 && PadPlay::State() == kDive; wait++) {
                    if (!world.Step()) {
                        return false;
                    }
                }
            }
            continue;
        }
        ActorMarker* item = fight::TheArena().slots[fight::kArenaItemSlot];
        if (!PlayerFree() || item == nullptr || (state != kStand && state != kWalk)) {
            if (!pad.Idle(1)) {
                return false;
            }
            continue;
        }
        // On foot: back onto the flight pad and up.
        const Vec3f padAt = marker_get_actor(item)->position;
        RunAt(world, pad, padAt, 30.0f, 300, [] { return PlayerFree(); });
        if (!pad.Idle(4) || !pad.Press(PAD_BIT_A)) {
            return false;
        }
    }
    const bool on = AwaitReading(world, pad, 900, [] { return Phase() != 3; }) && Phase() == 4;
    EXPECT_TRUE(on) << "phase three did not end in phase four (" << Situation() << ")";
    return on;
}

// Phase three may end with the player in the air: he glides down (the nose tipped
// forward, no flaps) toward the arena's middle and lands.
bool GlideDown(worldtest::WorldRun& world, PadPlay& pad) {
    for (int32_t frame = 0; frame < 1800 && PadPlay::Position().y > 1.0f; frame++) {
        if (dialog_is_open()) {
            if (!worldtest::ReadAway(world)) {
                return false;
            }
            continue;
        }
        if (PadPlay::State() != kFlight) {
            if (!pad.Idle(1)) {
                return false;
            }
            continue;
        }
        const Vec3f at = PadPlay::Position();
        const Vec3f middle = { 0.0f, 0.0f, 0.0f };
        const float turn = std::fmod(vec3f_yaw_to(&at, &middle) - PadPlay::Facing() + 540.0f, 360.0f) - 180.0f;
        const float x = std::clamp(-turn / 20.0f, -1.0f, 1.0f);
        const uint16_t sharp = std::fabs(turn) > 30.0f ? PAD_BIT_R : 0;
        const float y = FlatDistance(at, middle) < 2000.0f ? 0.6f : 0.0f;
        if (!pad.Hold(sharp, 1, x, y)) {
            return false;
        }
    }
    if (PadPlay::Position().y > 1.0f) {
        ADD_FAILURE() << "the player did not come down from the air (" << Situation() << ")";
        return false;
    }
    return pad.Idle(10);
}


// Phase four: the corner pillars rise after her second volley; the player breaks each
// with eggs, its statue climbs out and flies into her, and the fourth knocks her down;
// she rises into phase five.
bool PlayPhaseFour(worldtest::WorldRun& world, PadPlay& pad) {
    if (!GlideDown(world, pad)) {
        return false;
    }
    size_t pick = 0;
    int32_t turns = 0;
    for (int32_t round = 0; round < 60 && Phase() == 4; round++) {
        if (!AwaitReading(world, pad, 1200,
                          [] { return Phase() != 4 || (StandingPillar() != nullptr && PlayerFree()); })) {
            ADD_FAILURE() << "phase four: no pillar to strike (" << Situation() << ")";
            return false;
        }
        Collect(world, pad);
        if (ActorRecord* pillar = StandingPillar(pick); pillar != nullptr && Phase() == 4) {
            // From 300 off the pillar's far side from her (she hovers near the corners, and
            // touching her hurts); a volley that left it standing (a blow takes back a shot
            // in the making) is tried again from a quarter turn round it. Kept from it (by
            // her or her lobs), he tries the next pillar rather than shoot from afar.
            const Vec3f at = pillar->position;
            const Vec3f her = Witch()->position;
            const float away = std::atan2(at.z - her.z, at.x - her.x) + float(M_PI) / 2.0f * float(turns);
            const Vec3f spot = { at.x + 300.0f * std::cos(away), 0.0f, at.z + 300.0f * std::sin(away) };
            RunAt(world, pad, spot, 60.0f, 300, [] { return PlayerFree(); });
            if (FlatDistance(PadPlay::Position(), at) > kEggReach) {
                pick++;
                continue;
            }
            if (!Aim(pad, at) || !Volley(world, pad, 4, [pillar] { return !Stands(pillar); })) {
                return false;
            }
            turns = Stands(pillar) ? turns + 1 : 0;
        }
    }
    const bool on = AwaitReading(world, pad, 1200, [] { return Phase() != 4; }) && Phase() == 5;
    EXPECT_TRUE(on) << "the fourth statue did not knock her down into phase five (" << Situation() << ")";
    return on;
}

namespace {

// Phase five: she stands and throws five lobs a volley, each led to where the player
// would be a second later at his pace, then a homing shot, then watches for about four
// seconds. The player runs round the central pillar's spot while she throws and turns
// about as each lob leaves her hand (it comes down where he would have been); he shoots
// at the pillar from its sides only while she watches. Her homing shot seldom finds a
// player on the run, and it lives on into her watch: he shoots regardless.
constexpr int32_t kWatching = 39;
constexpr float kRound = 430.0f;
constexpr float kRoundLead = 45.0f;
// Of her watch (about 120 frames), the frames after which he runs again.
constexpr int32_t kShootingFrames = 95;

std::array<uint8_t, 4> PartCounts() {
    std::array<uint8_t, 4> counts = {};
    finalbattle_get_central_pillar_counts(counts.data());
    return counts;
}

// The spot on the player's side of the pillar to shoot from (n, e, s, w of it).
Vec3f Side(size_t side) {
    constexpr std::array<Vec3f, 4> kSides = { Vec3f { 0.0f, 0.0f, kRound }, Vec3f { kRound, 0.0f, 0.0f },
                                              Vec3f { 0.0f, 0.0f, -kRound }, Vec3f { -kRound, 0.0f, 0.0f } };
    return kSides[side];
}

class PhaseFive {
  public:
    PhaseFive(worldtest::WorldRun& world, PadPlay& pad) : mWorld(world), mPad(pad) {}

    bool Play() {
        while (mFrame < 20000 && Present() && !(mPillarStood && CentralHitsLeft() == 0)) {
            if (dialog_is_open()) {
                if (!worldtest::ReadAway(mWorld)) {
                    return false;
                }
                continue;
            }
            if (!PlayerFree()) {
                if (!Step(0)) {
                    return false;
                }
                continue;
            }
            if (!MustRun() && CentralPillarStands()) {
                if (!ShootFromSide(NearestSide())) {
                    return false;
                }
                continue;
            }
            RunRound();
            if (!Step(0, true)) {
                return false;
            }
        }
        return true;
    }

  private:
    // One frame with buttons held (the stick as set when kept), then what he saw of it.
    bool Step(uint16_t buttons, bool kept = false) {
        if (!kept) {
            mWorld.game.deck->SetPad(0, buttons);
        }
        if (!mWorld.Step()) {
            mWorld.game.deck->SetPad(0, 0);
            return false;
        }
        mFrame++;
        mPillarStood = mPillarStood || CentralPillarStands();
        const int32_t lobs = FlyingLobs();
        if (lobs > mLobsSeen) {
            mSense = -mSense;
        }
        mLobsSeen = lobs;
        const bool watching = Present() && State() == kWatching;
        mWatchBegan = !watching ? -1 : (mWatchBegan < 0 ? mFrame : mWatchBegan);
        return true;
    }

    // Anything thrown, her throwing, or her watch near its end.
    bool MustRun() const {
        float escape = 0.0f;
        return !Present() || mWatchBegan < 0 || mFrame - mWatchBegan > kShootingFrames || FlyingLobs() > 0 ||
               LobThreat(&escape);
    }

    // The stick round the pillar's spot in the present sense, or out from under a lob.
    void RunRound() {
        const Vec3f at = PadPlay::Position();
        float yaw = 0.0f;
        if (!LobThreat(&yaw)) {
            const float angle = std::atan2(at.z, at.x) + mSense * kRoundLead * float(M_PI) / 180.0f;
            const Vec3f ahead = { kRound * std::cos(angle), 0.0f, kRound * std::sin(angle) };
            yaw = vec3f_yaw_to(&at, &ahead);
        }
        mPad.StickToward(yaw, 1.0f);
    }

    // The parts lie round the pillar in the sides' order, turned with it: one side's
    // part gives every side's.
    void Learn(size_t side, size_t part) {
        for (size_t other = 0; other < 4; other++) {
            mPart[other] = static_cast<int32_t>((part + other + 4 - side) % 4);
        }
    }

    bool Done(size_t side) const {
        return mPart[side] >= 0 && PartCounts()[mPart[side]] == 0;
    }

    size_t NearestSide() const {
        const Vec3f at = PadPlay::Position();
        size_t best = 0;
        float bestDistance = 1e9f;
        for (size_t side = 0; side < 4; side++) {
            if (!Done(side) && FlatDistance(Side(side), at) < bestDistance) {
                best = side;
                bestDistance = FlatDistance(Side(side), at);
            }
        }
        return best;
    }

    // To the side, facing the pillar, eggs crouched until its part breaks or he must run;
    // the part its eggs struck is learned.
    bool ShootFromSide(size_t side) {
        const Vec3f spot = Side(side);
        while (!MustRun() && FlatDistance(PadPlay::Position(), spot) > 40.0f) {
            mPad.WalkToward(spot);
            if (!Step(0, true)) {
                return false;
            }
        }
        if (MustRun()) {
            return true;
        }
        const Vec3f middle = {};
        if (!Aim(mPad, middle)) {
            return false;
        }
        const std::array<uint8_t, 4> before = PartCounts();
        for (int32_t shot = 0; !MustRun() && !Done(side); shot++) {
            if (!Step(worldtest::EggVolleyButtons(shot))) {
                return false;
            }
            const std::array<uint8_t, 4> now = PartCounts();
            for (size_t part = 0; part < 4 && mPart[side] < 0; part++) {
                if (now[part] < before[part]) {
                    Learn(side, part);
                }
            }
        }
        mWorld.game.deck->SetPad(0, 0);
        return true;
    }

    worldtest::WorldRun& mWorld;
    PadPlay& mPad;
    int32_t mFrame = 0;
    float mSense = 1.0f;
    int32_t mLobsSeen = 0;
    bool mPillarStood = false;
    int32_t mWatchBegan = -1;
    std::array<int32_t, 4> mPart = { -1, -1, -1, -1 };
};

} // namespace

// Phase five: the central pillar rises in its scene after her first volleys; the player
// breaks its four parts with eggs between her volleys, and the construct it frees
// charges her until she falls and the ending map is asked for.
bool PlayPhaseFive(worldtest::WorldRun& world, PadPlay& pad) {
    if (!PhaseFive(world, pad).Play()) {
        return false;
    }
    if (CentralHitsLeft() > 0) {
        ADD_FAILURE() << "phase five: the central pillar still takes " << CentralHitsLeft() << " hits ("
                      << Situation() << ")";
        return false;
    }
    // She dies on the tenth charge and is gone; the ending map is asked for a few seconds
    // after.
    bool ended = AwaitReading(world, pad, 6000, [] { return !Present(); }) &&
                 worldtest::StepUntilLogged(world, "map_change(", 20, 15);
    ended = ended && !worldtest::Logged("map_change(").empty();
    EXPECT_TRUE(ended) << "the construct's charges did not end the fight (charges "
                       << int(fight::TheArena().wimbitnatorHits) << ", " << Situation() << ")";
    return ended;
}

} // namespace fighttest
