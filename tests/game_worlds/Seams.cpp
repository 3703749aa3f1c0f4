// The worlds area's link-time seams (tests/CMakeLists.txt wraps the first argument of
// each QZ_SEAM_ line): what the worlds show (dialogs, tracks, camera set-ups) goes into
// the SeamLog for the trace, the level code's first init routines are logged to show
// when they run, and the co-op hooks answer from the installed CoopFake.
#include "CoopFake.h"

#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "support/GameLoopHarness.h"

#include <fmt/format.h>

#include <cmath>
#include <tuple>

using qztest::SeamLog;
using worldtest::CoopFake;

// A call without arguments, logged by name.
#define QZ_SEAM_VOID(name)                                                                                            \
    extern "C" void __real_##name(void);                                                                              \
    extern "C" void __wrap_##name(void) {                                                                             \
        SeamLog::Add(#name);                                                                                          \
        __real_##name();                                                                                              \
    }
// A call with one integer, logged as the trace's line of the kind.
#define QZ_SEAM_TRACE1(name, kind)                                                                                    \
    extern "C" void __real_##name(int32_t a);                                                                         \
    extern "C" void __wrap_##name(int32_t a) {                                                                        \
        SeamLog::Add(fmt::format(kind "({})", a));                                                                    \
        __real_##name(a);                                                                                             \
    }
// The second argument reaches the real call but stays out of the trace, so music_track_play(12, 3)
// logs "track(12)". The kind has to be a string literal, because the preprocessor pastes it onto
// "({})" to make the format string.
#define QZ_SEAM_TRACE2(name, kind)                                                                                    \
    extern "C" void __real_##name(int32_t a, int32_t b);                                                              \
    extern "C" void __wrap_##name(int32_t a, int32_t b) {                                                             \
        SeamLog::Add(fmt::format(kind "({})", a));                                                                    \
        __real_##name(a, b);                                                                                          \
    }
// A seam written out by hand just below.
#define QZ_SEAM_CUSTOM(name)

// The level code's init routines of units 2 and 9, whose timings differ.
QZ_SEAM_VOID(overlay2_map11_init)
QZ_SEAM_VOID(overlay9_collect_event_b_init)

// Dialogs, tracks and camera set-ups.
QZ_SEAM_CUSTOM(dialog_start)
extern "C" bool __real_dialog_start(int32_t textId, int32_t flags, const float* position, ActorMarker* speaker,
                                    DialogCloseCallback onClose, DialogEventCallback onEvent);
// The line goes into the log before the real call and whatever that call returns, so a
// "dialog(...)" line tells that a start was asked for, not that it succeeded. Anything the real
// call logs itself comes after it.
extern "C" bool __wrap_dialog_start(int32_t textId, int32_t flags, const float* position, ActorMarker* speaker,
                                    DialogCloseCallback onClose, DialogEventCallback onEvent) {
    SeamLog::Add(fmt::format("dialog({})", textId));
    return __real_dialog_start(textId, flags, position, speaker, onClose, onEvent);
}
QZ_SEAM_CUSTOM(dialog_start_ex)
extern "C" int32_t __real_dialog_start_ex(int32_t textId, int32_t flags, const float* position, ActorMarker* speaker,
                                          DialogCloseCallback onClose, DialogEventCallback onEvent,
                                          DialogChoiceCallback onChoice);
// Logs the same "dialog(id)" form as dialog_start, so a check on the trace need not know which of
// the two starters the level code used. The choice callback and the returned value pass through
// untouched.
extern "C" int32_t __wrap_dialog_start_ex(int32_t textId, int32_t flags, const float* position, ActorMarker* speaker,
                                          DialogCloseCallback onClose, DialogEventCallback onEvent,
                                          DialogChoiceCallback onChoice) {
    SeamLog::Add(fmt::format("dialog({})", textId));
    return __real_dialog_start_ex(textId, flags, position, speaker, onClose, onEvent, onChoice);
}
QZ_SEAM_TRACE2(music_track_play, "track")
QZ_SEAM_TRACE1(music_track_stop, "stop")
QZ_SEAM_TRACE1(camera_static_use_setup, "camera")

// The co-op hooks: the installed fake's answers while it syncs, else the client's own.
namespace {

// Null stands both for no installed fake and for one that is not syncing; the hooks below take
// either as the sign to call the real function. It is asked again on each call, so a test may
// switch syncing on or off in the middle of a run.
CoopFake* Syncing() {
    CoopFake* fake = CoopFake::Current();
    return fake != nullptr && fake->syncing ? fake : nullptr;
}

// Puzzle and counter numbers are paired with the current map, so number 3 on two maps keeps two
// separate states. The map is read at the moment of the call: a value stored on one map is not
// found after a change to another.
std::pair<int32_t, int32_t> Here(int32_t key) {
    return { map_current_id(), key };
}

// Cuts towards zero, so 12.9 gives 12 and -12.9 gives -12. The break hooks use it for their keys,
// and the recording and the asking side must both do so, or a broken object would not be found
// again. The value has to fit an int32_t, as the cast is undefined beyond that.
int32_t Whole(float v) {
    return static_cast<int32_t>(std::trunc(v));
}

// Messages are kept as text in the order the hooks produce them, which is what a test can compare.
// Sending changes nothing else in the fake: each hook that keeps state updates it before it calls
// this.
void Send(CoopFake* fake, const std::string& message) {
    fake->sent.push_back(message);
}

} // namespace

QZ_SEAM_CUSTOM(Kelsto_IsSyncingItemsAndFlags)
extern "C" bool __real_Kelsto_IsSyncingItemsAndFlags(void);
// While the fake syncs, the || stops at its first half and the client's own function is not called
// at all.
extern "C" bool __wrap_Kelsto_IsSyncingItemsAndFlags(void) {
    return Syncing() != nullptr || __real_Kelsto_IsSyncingItemsAndFlags();
}

QZ_SEAM_CUSTOM(BreakObject_OnObjectBroken)
extern "C" void __real_BreakObject_OnObjectBroken(int32_t kind, float x, float y, float z);
// The set of breaks holds map, kind and whole coordinates, so a second report of the same object
// is swallowed. This hook shares that set with BreakObject_RecordBreak: whichever reports an
// object first sends its message, and the other then stays silent.
extern "C" void __wrap_BreakObject_OnObjectBroken(int32_t kind, float x, float y, float z) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_BreakObject_OnObjectBroken(kind, x, y, z);
    }
    // insert(...).second is true just when the key was new. Kind 5 at (10.7, 0, -3.2) is stored as
    // 5, 10, 0, -3 and sends "BREAK_OBJECT(5, 10, 0, -3, replay)"; a later call at (10.1, 0, -3.9)
    // gives the same key and sends nothing.
    if (fake->breaks.insert({ map_current_id(), kind, Whole(x), Whole(y), Whole(z) }).second) {
        Send(fake, fmt::format("BREAK_OBJECT({}, {}, {}, {}, replay)", kind, Whole(x), Whole(y), Whole(z)));
    }
}
QZ_SEAM_CUSTOM(BreakObject_RecordBreak)
extern "C" void __real_BreakObject_RecordBreak(int32_t kind, float x, float y, float z);
// Differs from BreakObject_OnObjectBroken in its message alone, which lacks the closing "replay"
// and so lets a test tell which hook reported the break.
extern "C" void __wrap_BreakObject_RecordBreak(int32_t kind, float x, float y, float z) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_BreakObject_RecordBreak(kind, x, y, z);
    }
    if (fake->breaks.insert({ map_current_id(), kind, Whole(x), Whole(y), Whole(z) }).second) {
        Send(fake, fmt::format("BREAK_OBJECT({}, {}, {}, {})", kind, Whole(x), Whole(y), Whole(z)));
    }
}
QZ_SEAM_CUSTOM(BreakObject_IsBroken)
extern "C" bool __real_BreakObject_IsBroken(int32_t map, int32_t kind, float x, float y, float z);
// The map comes from the caller here, while the two recording hooks store the current one. An
// object on another map can therefore be asked about, provided it was recorded while that map was
// loaded.
extern "C" bool __wrap_BreakObject_IsBroken(int32_t map, int32_t kind, float x, float y, float z) {
    CoopFake* fake = Syncing();
    return fake == nullptr ? __real_BreakObject_IsBroken(map, kind, x, y, z)
                           : fake->breaks.count({ map, kind, Whole(x), Whole(y), Whole(z) }) != 0;
}

QZ_SEAM_CUSTOM(HutSmash_OnSmash)
extern "C" void __real_HutSmash_OnSmash(int32_t x, int32_t y, int32_t z, int32_t loot);
// The first smash of a hut wins: insert leaves an existing entry alone, so a second smash at the
// same place with other loot neither changes the stored loot nor sends a message. The coordinates
// are already integers and are used as they come.
extern "C" void __wrap_HutSmash_OnSmash(int32_t x, int32_t y, int32_t z, int32_t loot) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_HutSmash_OnSmash(x, y, z, loot);
    }
    if (fake->huts.insert({ { map_current_id(), x, y, z }, loot }).second) {
        Send(fake, fmt::format("HUT_SMASH({}, {}, {}, {})", x, y, z, loot));
    }
}
QZ_SEAM_CUSTOM(HutSmash_GetState)
extern "C" int32_t __real_HutSmash_GetState(int32_t x, int32_t y, int32_t z);
// Returns the loot stored by HutSmash_OnSmash, or -1 for a hut not smashed on the current map. A
// loot of 0 is thus still told apart from an unsmashed hut.
extern "C" int32_t __wrap_HutSmash_GetState(int32_t x, int32_t y, int32_t z) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_HutSmash_GetState(x, y, z);
    }
    const auto found = fake->huts.find({ map_current_id(), x, y, z });
    return found != fake->huts.end() ? found->second : -1;
}

QZ_SEAM_CUSTOM(EggToll_OnStageChange)
extern "C" void __real_EggToll_OnStageChange(int32_t map, int32_t section, int32_t stage);
// The stage is overwritten and sent on each call, with no test for a repeated or lower stage. Two
// calls with the same arguments give two "EGG_TOLL" messages, unlike the break and hut hooks,
// which drop repeats.
extern "C" void __wrap_EggToll_OnStageChange(int32_t map, int32_t section, int32_t stage) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_EggToll_OnStageChange(map, section, stage);
    }
    fake->tolls[{ map, section }] = stage;
    Send(fake, fmt::format("EGG_TOLL({}, {}, {})", map, section, stage));
}
QZ_SEAM_CUSTOM(EggToll_GetStage)
extern "C" int32_t __real_EggToll_GetStage(int32_t map, int32_t section);
// Looks up with find instead of [], so that asking about an unknown section answers 0 without
// adding an entry to the fake's state.
extern "C" int32_t __wrap_EggToll_GetStage(int32_t map, int32_t section) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_EggToll_GetStage(map, section);
    }
    const auto found = fake->tolls.find({ map, section });
    return found != fake->tolls.end() ? found->second : 0;
}

QZ_SEAM_CUSTOM(PuzzleStep_GetBits)
extern "C" int32_t __real_PuzzleStep_GetBits(int32_t puzzle);
// A puzzle without stored bits on this map reads as 0, the same value from which
// PuzzleStep_AddBits starts.
extern "C" int32_t __wrap_PuzzleStep_GetBits(int32_t puzzle) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_PuzzleStep_GetBits(puzzle);
    }
    const auto found = fake->puzzleBits.find(Here(puzzle));
    return found != fake->puzzleBits.end() ? found->second : 0;
}
QZ_SEAM_CUSTOM(PuzzleStep_AddBits)
extern "C" void __real_PuzzleStep_AddBits(int32_t puzzle, int32_t bits);
extern "C" void __wrap_PuzzleStep_AddBits(int32_t puzzle, int32_t bits) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_PuzzleStep_AddBits(puzzle, bits);
    }
    // The [] creates the entry with 0 when the puzzle is new, and the reference lets the line
    // below update it in place.
    int32_t& stored = fake->puzzleBits[Here(puzzle)];
    // Sends just when a bit is really added, and then sends the whole mask, not the added bits.
    // With 5 stored, adding 4 leaves 5 and sends nothing; adding 2 gives 7 and sends 7 as the
    // second value of PUZZLE_STEP.
    if ((stored | bits) != stored) {
        stored |= bits;
        Send(fake, fmt::format("PUZZLE_STEP({}, {}, 0)", puzzle, stored));
    }
}
QZ_SEAM_CUSTOM(PuzzleStep_IsStepDone)
extern "C" bool __real_PuzzleStep_IsStepDone(int32_t puzzle, int32_t x, int32_t y, int32_t z);
// A step is known by the hash of its position alone, so the lookup must go through the same
// CoopFake::StepHash as PuzzleStep_MarkStep. A puzzle with no marked step on this map has no set
// yet, which the first half of the condition covers.
extern "C" bool __wrap_PuzzleStep_IsStepDone(int32_t puzzle, int32_t x, int32_t y, int32_t z) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_PuzzleStep_IsStepDone(puzzle, x, y, z);
    }
    const auto found = fake->puzzleSteps.find(Here(puzzle));
    return found != fake->puzzleSteps.end() && found->second.count(CoopFake::StepHash(x, y, z)) != 0;
}
QZ_SEAM_CUSTOM(PuzzleStep_MarkStep)
extern "C" void __real_PuzzleStep_MarkStep(int32_t puzzle, int32_t x, int32_t y, int32_t z);
extern "C" void __wrap_PuzzleStep_MarkStep(int32_t puzzle, int32_t x, int32_t y, int32_t z) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_PuzzleStep_MarkStep(puzzle, x, y, z);
    }
    const int32_t hash = CoopFake::StepHash(x, y, z);
    // The [] makes an empty set for a puzzle's first step, and insert reports whether the hash was
    // new. The message shares its name with that of PuzzleStep_AddBits: there the bits are filled
    // in and the hash is 0, here it is the other way round.
    if (fake->puzzleSteps[Here(puzzle)].insert(hash).second) {
        Send(fake, fmt::format("PUZZLE_STEP({}, 0, {})", puzzle, hash));
    }
}
QZ_SEAM_CUSTOM(PuzzleStep_AddToCounter)
extern "C" int32_t __real_PuzzleStep_AddToCounter(int32_t counter, int32_t localValue, int32_t delta);
// While the fake syncs, localValue is ignored and the stored total decides. The message carries
// the change, not the total: with 3 stored and a delta of 2 it sends 2 and returns 5. A delta of 0
// is sent as well.
extern "C" int32_t __wrap_PuzzleStep_AddToCounter(int32_t counter, int32_t localValue, int32_t delta) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_PuzzleStep_AddToCounter(counter, localValue, delta);
    }
    int32_t& stored = fake->counters[Here(counter)];
    stored += delta;
    Send(fake, fmt::format("PUZZLE_COUNT({}, {})", counter, delta));
    return stored;
}
QZ_SEAM_CUSTOM(PuzzleStep_GetCounter)
extern "C" int32_t __real_PuzzleStep_GetCounter(int32_t counter);
// Reads the total that PuzzleStep_AddToCounter keeps for the current map; a counter never added to
// reads as 0 and stays absent.
extern "C" int32_t __wrap_PuzzleStep_GetCounter(int32_t counter) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_PuzzleStep_GetCounter(counter);
    }
    const auto found = fake->counters.find(Here(counter));
    return found != fake->counters.end() ? found->second : 0;
}

QZ_SEAM_CUSTOM(ScopedFlags_IsSet)
extern "C" bool __real_ScopedFlags_IsSet(int32_t n);
extern "C" bool __wrap_ScopedFlags_IsSet(int32_t n) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_ScopedFlags_IsSet(n);
    }
    // The range test has to come first, since shifting by a negative or too large count is
    // undefined. The shift binds tighter than the &, so with flags of 6, n = 1 gives 6 >> 1 = 3
    // and 3 & 1 = 1, which is set, while n = 0 gives 0.
    return n >= 0 && n < 32 && (fake->scopedFlags >> n & 1u) != 0;
}

QZ_SEAM_CUSTOM(FightSync_FollowerUpdate)
extern "C" bool __real_FightSync_FollowerUpdate(void);
// The fake plays a follower or the authority by its fightFollower setting, and the same setting
// decides below which side sends an event.
extern "C" bool __wrap_FightSync_FollowerUpdate(void) {
    CoopFake* fake = Syncing();
    return fake == nullptr ? __real_FightSync_FollowerUpdate() : fake->fightFollower;
}
// The fight's events, sent by the authority (the fake's game unless it follows).
#define QZ_SEAM_FIGHT0(name, ev)                                                                                      \
    extern "C" void __real_##name(void);                                                                              \
    extern "C" void __wrap_##name(void) {                                                                             \
        CoopFake* fake = Syncing();                                                                                   \
        if (fake == nullptr) {                                                                                        \
            return __real_##name();                                                                                   \
        }                                                                                                             \
        if (!fake->fightFollower) {                                                                                   \
            Send(fake, "FIGHT_EVENT(" #ev ")");                                                                       \
        }                                                                                                             \
    }
// #ev turns the event number into text that joins the format string, so FightSync_SendAttack(3)
// with event 0 sends "FIGHT_EVENT(0, 3)". A syncing follower neither sends nor calls the real
// function.
#define QZ_SEAM_FIGHT1(name, ev)                                                                                      \
    extern "C" void __real_##name(int32_t a);                                                                         \
    extern "C" void __wrap_##name(int32_t a) {                                                                        \
        CoopFake* fake = Syncing();                                                                                   \
        if (fake == nullptr) {                                                                                        \
            return __real_##name(a);                                                                                  \
        }                                                                                                             \
        if (!fake->fightFollower) {                                                                                   \
            Send(fake, fmt::format("FIGHT_EVENT(" #ev ", {})", a));                                                   \
        }                                                                                                             \
    }
QZ_SEAM_FIGHT1(FightSync_SendAttack, 0)
QZ_SEAM_FIGHT0(FightSync_SendEvent1, 1)
QZ_SEAM_FIGHT0(FightSync_SendEvent2, 2)
QZ_SEAM_FIGHT0(FightSync_SendEvent3, 3)
QZ_SEAM_FIGHT1(FightSync_SendEvent4, 4)
QZ_SEAM_FIGHT1(FightSync_OnPhaseFlag, 6)
QZ_SEAM_CUSTOM(FightSync_RequestEvent7)
extern "C" bool __real_FightSync_RequestEvent7(int32_t phase);
// This event runs the other way round: the follower sends it, while the authority sends nothing
// and gets false. That reversed test and the returned value are why the macros above do not fit
// it.
extern "C" bool __wrap_FightSync_RequestEvent7(int32_t phase) {
    CoopFake* fake = Syncing();
    if (fake == nullptr) {
        return __real_FightSync_RequestEvent7(phase);
    }
    if (fake->fightFollower) {
        Send(fake, fmt::format("FIGHT_EVENT(7, {})", phase));
    }
    return fake->fightFollower;
}
