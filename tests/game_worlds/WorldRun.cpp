/*
 * Boots a kit map as a game world and turns what happens there into lines of text a case can
 * compare. The WorldRun constructor fills the global seams and registers the listeners, so both
 * are in place before Boot, which drops what was logged on the way in. Listeners and seams write
 * to one shared SeamLog, and ReadTrace translates its new part into the lines kept in mTrace. The
 * play and step helpers advance the same world and stop early when it stalls. Behaviour answers
 * sit in file-level state, since an event callback receives only its record.
 */
#include "WorldRun.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/physics.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/NullPortHooks.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

namespace worldtest {

namespace {

using qztest::SeamLog;
using qztest::Seams;

// The events raised every frame or every actor update, which would drown the trace,
// and those the trace writes in forms of their own.
constexpr std::string_view kPerFrameEvents[] = {
    "GameFrameUpdate", "OnActorTick",       "OnActorUpdate", "OnDialogUpdate",      "OnWorldDraw",
    "CubeDrawRange",   "MapModelXluScale",  "OnActorCollision", "OnFindActorFromActorId",
    "OnFindClosestActorFromActorId", "OnFindActorMarkerFromPlinketId", "OnGetLevelSpecificFlag",
    "VanillaBehavior", "OnActorSpawn",      "OnActorDestroy", "OnGameFlagSet",       "OnItemCountChanged",
    "OnQuizUpdate",
};

bool PerFrame(std::string_view name) {
    return std::find(std::begin(kPerFrameEvents), std::end(kPerFrameEvents), name) != std::end(kPerFrameEvents);
}

// The trace's own lines: its kinds, before the '(' of each line.
constexpr std::string_view kTraceKinds[] = { "flag", "item",  "spawn", "remove", "dialog",
                                             "track", "stop", "sound", "camera", "event" };

// For "sound(55)" this gives "sound". A line without a bracket comes back whole, since find then
// returns npos.
std::string KindOf(const std::string& line) {
    return line.substr(0, line.find('('));
}

// Kinds without a listener here, such as dialog, stop and camera, have to stand in the log in this
// form already; other seam calls, such as "player_map_start", fail the test and stay out of the
// trace.
bool IsTraceLine(const std::string& line) {
    const std::string kind = KindOf(line);
    return std::find(std::begin(kTraceKinds), std::end(kTraceKinds), kind) != std::end(kTraceKinds);
}

// A progress flag 60 set to 1 is written as "flag(0, 60, 1)".
void OnFlag(void* record) {
    const auto* args = static_cast<const FlagChangedEvent*>(record);
    SeamLog::Add(fmt::format("flag({}, {}, {})", args->flagKind, args->index, args->value));
}

// The value is the count after the change, not the amount added.
void OnItem(void* record) {
    const auto* args = static_cast<const ItemCountChangedEvent*>(record);
    SeamLog::Add(fmt::format("item({}, {})", args->item, args->value));
}

void OnSpawn(void* record) {
    const auto* args = static_cast<const ActorSpawnArgs*>(record);
    SeamLog::Add(fmt::format("spawn({}, {}, {}, {})", args->actorKind, args->position[0], args->position[1],
                             args->position[2]));
}

void OnDestroy(void* record) {
    const auto* args = static_cast<const ActorEventArgs*>(record);
    // An event without an actor, or whose actor has no descriptor, is written as "remove(-1)"
    // instead of being followed through a null pointer.
    const int32_t id = args->actor != nullptr && args->actor->descriptor != nullptr ? args->actor->descriptor->actorId
                                                                                    : -1;
    SeamLog::Add(fmt::format("remove({})", id));
}

// One listener per table entry, so that each knows the name of its event.
template <size_t N>
void OnEvent(void*) {
    SeamLog::Add(fmt::format("event({})", PortEvents_Table()[N].name));
}

// The pack expands to one function per index: for 0, 1, 2 it is OnEvent<0>, OnEvent<1>,
// OnEvent<2>. The index has to be part of the function because the callback has no parameter that
// could carry it.
template <size_t... N>
constexpr std::array<EventCallback, sizeof...(N)> EventListeners(std::index_sequence<N...>) {
    return { &OnEvent<N>... };
}

// Entry k names entry k of the port event table, so ListenToPortEvents can walk both with one
// index.
constexpr auto kEventListeners = EventListeners(std::make_index_sequence<PORT_EVENT_COUNT>());

// Heard last, after every listener that may change the outcome.
constexpr int32_t kTracePriority = 1000;

void ListenToPortEvents() {
    const PortEventEntry* table = PortEvents_Table();
    for (size_t k = 0; k < kEventListeners.size(); k++) {
        // An event that already has an id keeps it, so it is not registered a second time.
        if (*table[k].id == EVENT_ID_NONE) {
            *table[k].id = EventSystemRegisterEvent(table[k].name);
        }
        // The four events listened to after the loop are in the per-frame list as well; without
        // that, one flag write would give both a "flag" and an "event" line.
        if (!PerFrame(table[k].name)) {
            EventSystemRegisterListener(*table[k].id, kEventListeners[k], kTracePriority, __FILE__, __LINE__);
        }
    }
    EventSystemRegisterListener(PortEventIds::OnGameFlagSet, OnFlag, kTracePriority, __FILE__, __LINE__);
    EventSystemRegisterListener(PortEventIds::OnItemCountChanged, OnItem, kTracePriority, __FILE__, __LINE__);
    EventSystemRegisterListener(PortEventIds::OnActorSpawn, OnSpawn, kTracePriority, __FILE__, __LINE__);
    EventSystemRegisterListener(PortEventIds::OnActorDestroy, OnDestroy, kTracePriority, __FILE__, __LINE__);
}

// Sounds reach the trace as the slot seams log them: the sound a slot was given,
// played when the slot plays; so do the tracks started at their default volume.
void AddTraceLine(const std::string& call, std::map<int, int>& soundOfSlot, std::vector<std::string>& lines) {
    int slot = 0;
    int sound = 0;
    // The result must be 2, both numbers read; any other call fails on the literal text and falls
    // through to the next pattern.
    if (std::sscanf(call.c_str(), "sfx_slot_set_sound(%d, %d)", &slot, &sound) == 2) {
        // Gives no line yet. After "sfx_slot_set_sound(3, 55)", a later "sfx_slot_play(3)" becomes
        // "sound(55)", and a new sound for slot 3 replaces the 55.
        soundOfSlot[slot] = sound;
    } else if (std::sscanf(call.c_str(), "sfx_slot_play(%d)", &slot) == 1) {
        // A slot with no sound noted is entered in the map with 0 and traced as "sound(0)".
        lines.push_back(fmt::format("sound({})", soundOfSlot[slot]));
    } else if (int track = 0; std::sscanf(call.c_str(), "music_track_play_default(%d)", &track) == 1) {
        lines.push_back(fmt::format("track({})", track));
    } else if (IsTraceLine(call)) {
        lines.push_back(call);
    }
}

// Only marks that a set of answers is alive; the listener itself reads sAnswerList.
BehaviourAnswers* sAnswers = nullptr;
std::vector<std::pair<int32_t, bool>> sAnswerList;

void OnBehaviour(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    // The loop runs on after a match, so the last of two pairs with the same id wins. Without a
    // match the result is left as the caller or an earlier listener set it.
    for (const auto& [id, answer] : sAnswerList) {
        if (id == args->behaviourId) {
            *args->result = answer;
        }
    }
}

} // namespace

// Nothing runs yet. The seams are global and stay open to changes until Boot, and a case can add
// further kit maps to them afterwards.
WorldRun::WorldRun(std::shared_ptr<const qztest::WorldKitMap> kit, int32_t map, std::vector<SpawnableActor> kinds) {
    qztest::SeamWorld& world = Seams();
    world.gameLevels = true;
    world.firstMap = map;
    world.logSounds = true;
    world.extraKinds = std::move(kinds);
    world.kitMaps[map] = std::move(kit);
    ListenToPortEvents();
}

WorldRun::~WorldRun() {
    // The game goes down before the port events are forgotten, so anything it raises on the way
    // still meets its registrations.
    game.Shutdown();
    qztest::ForgetPortEvents();
}

bool WorldRun::Boot() {
    game.Boot();
    // Read back from the seams, so a first map changed after construction is the one expected
    // here.
    const int32_t wanted = Seams().firstMap.value_or(qztest::kWorldKitMap);
    EXPECT_EQ(map_current_id(), wanted) << "the game did not arrive on the kit map";
    // Spawns and events of the boot itself are dropped, even when the wrong map was reached, so a
    // trace starts with the first frame stepped after this.
    ClearTrace();
    return map_current_id() == wanted;
}

bool WorldRun::Step(int32_t frames) {
    return game.RunTurns(frames);
}

bool WorldRun::ChangeMap(int32_t map, int32_t entrance) {
    // This only files the request; the change happens in the frames that the loop below runs.
    game.OnGameThread([map, entrance] { gameloop_map_change_request(map, entrance, 0); });
    // 90 frames are three seconds of game time. If map is already current the loop runs no frame,
    // so a reload of the same map is not waited for.
    for (int32_t frame = 0; frame < 90 && map_current_id() != map; frame++) {
        if (!Step()) {
            return false;
        }
    }
    EXPECT_EQ(map_current_id(), map) << "the change to map " << map << " did not arrive";
    // The two further frames run only on arrival, and a stall in them makes the result false as
    // well.
    return map_current_id() == map && Step(2);
}

bool PlayUntil(WorldRun& world, const std::function<bool()>& done, int32_t most,
               const std::function<void(int32_t)>& pad) {
    // With most at 0 this first answer is the result and no frame runs. Later, done is asked once
    // after each frame and its answer kept.
    bool reached = done();
    for (int32_t frame = 0; frame < most && !reached; frame++) {
        pad(frame);
        if (!world.Step()) {
            // The pad is let go on the stall path too, so no button stays held for whatever steps
            // the world next.
            world.game.deck->SetPad(0, 0);
            return false;
        }
        reached = done();
    }
    world.game.deck->SetPad(0, 0);
    return reached;
}

bool PlayFor(WorldRun& world, int32_t frames, const std::function<void(int32_t)>& pad) {
    for (int32_t frame = 0; frame < frames; frame++) {
        pad(frame);
        if (!world.Step()) {
            world.game.deck->SetPad(0, 0);
            return false;
        }
    }
    world.game.deck->SetPad(0, 0);
    return true;
}

// When done ends the loop it is asked once more for the return value, so it must bear being called
// twice in the same frame, unlike in PlayUntil.
bool StepUntil(WorldRun& world, int32_t frames, const std::function<bool()>& done) {
    for (int32_t frame = 0; frame < frames && !done(); frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    return done();
}

bool Seen(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int32_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from) {
    // An iterator past the end would be undefined, so from is capped: with 3 lines and from 5 the
    // search starts at 3 and returns 3, the "not found" answer.
    from = std::min(from, lines.size());
    return static_cast<size_t>(std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line) -
                               lines.begin());
}

int32_t StateOf(int32_t actorId) {
    const ActorRecord* actor = actor_find_by_id(actorId);
    return actor != nullptr ? actor_state_get(actor) : -1;
}

// Empty slots are skipped, and so is an actor whose removal is pending although it still holds its
// slot.
std::vector<ActorRecord*> LiveActors(int32_t actorId) {
    std::vector<ActorRecord*> found;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor != nullptr && actor_id_of(actor) == actorId && !actor_removal_pending(actor)) {
            found.push_back(actor);
        }
    }
    return found;
}

void PutPlayer(WorldRun& world, Vec3f at) {
    // The point is captured by value, so the address handed over is that of the copy inside the
    // lambda.
    world.game.OnGameThread([at] { player_pos_set(&at); });
}

std::vector<std::string> Logged(const std::string& prefix) {
    return qztest::SeamLog::CallsStartingWith(prefix);
}

bool StepUntilLogged(WorldRun& world, const std::string& prefix, int32_t most, int32_t every) {
    // Looks through the whole log, so a call already made during the boot ends the wait before any
    // frame runs.
    bool logged = !Logged(prefix).empty();
    for (int32_t wait = 0; wait < most && !logged; wait++) {
        // Taken before the step, so that the scan below covers just the calls this wait added.
        // With most 10 and every 30, up to 300 frames are run.
        const size_t from = qztest::SeamLog::Size();
        if (!world.Step(every)) {
            return false;
        }
        for (const std::string& call : qztest::SeamLog::CallsFrom(from)) {
            logged = logged || call.starts_with(prefix);
        }
    }
    return true;
}

// Const for its callers, yet it moves the reading on, which is why mTrace is mutable. The
// reference points into mTrace, and the public readers copy from it.
const WorldRun::TraceReading& WorldRun::ReadTrace() const {
    if (SeamLog::Size() < mTrace.logRead) {
        // The log was cleared under the trace: read it again from its start.
        mTrace = TraceReading {};
    }
    const auto calls = SeamLog::CallsFrom(mTrace.logRead);
    for (const std::string& call : calls) {
        AddTraceLine(call, mTrace.soundOfSlot, mTrace.lines);
    }
    // Advances by the calls actually read, not to the log's present size, so a call logged in
    // between would be left for the next reading.
    mTrace.logRead += calls.size();
    return mTrace;
}

std::vector<std::string> WorldRun::Trace() const {
    return ReadTrace().lines;
}

std::vector<std::string> WorldRun::TraceOf(const std::string& kind) const {
    std::vector<std::string> lines;
    for (const std::string& line : ReadTrace().lines) {
        if (KindOf(line) == kind) {
            lines.push_back(line);
        }
    }
    return lines;
}

void WorldRun::ClearTrace() {
    mTrace = TraceReading {};
    // The log itself is kept, so Logged still finds earlier calls; only the trace starts from
    // here.
    mTrace.logRead = SeamLog::Size();
}

BehaviourAnswers::BehaviourAnswers(std::vector<std::pair<int32_t, bool>> answers) {
    EXPECT_EQ(sAnswers, nullptr) << "one set of behaviour answers at a time";
    sAnswers = this;
    sAnswerList = std::move(answers);
    // At 999 the answers come after listeners of lower priority and override what those set.
    mListener = EventSystemRegisterListener(PortEventIds::VanillaBehavior, OnBehaviour, kTracePriority - 1, __FILE__,
                                            __LINE__);
}

BehaviourAnswers::~BehaviourAnswers() {
    // The listener goes first, so it cannot be called once the list is emptied.
    EventSystemUnregisterListener(PortEventIds::VanillaBehavior, mListener);
    sAnswerList.clear();
    sAnswers = nullptr;
}

} // namespace worldtest
