// Link-time doubles of the game and port functions the gameplay options ask (see
// GameplayFakes.h).
#include "GameplayFakes.h"

#include <cstdint>
#include <string>

namespace qztest {

// Stands in for game and port functions by answering queries from one shared struct and logging
// the calls that act as text. The __wrap_ prefix is the name the linker's wrap option redirects
// calls to, and C++ functions appear under their mangled names. A test sets fields after its
// GameplayFakesScope is built, since building or ending a scope resets the whole struct.
GameplayFakes& Gameplay() {
    static GameplayFakes fakes;
    return fakes;
}

// Searching backwards from position 0 can match only at the start of the text. An empty prefix
// returns the whole log, and "sound 7" also finds "sound 70".
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : Gameplay().calls) {
        if (call.rfind(prefix, 0) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

GameplayFakesScope::GameplayFakesScope() {
    Gameplay() = GameplayFakes {};
}

// Resetting on the way out as well keeps one test's answers and log from reaching code that runs
// without a scope.
GameplayFakesScope::~GameplayFakesScope() {
    Gameplay() = GameplayFakes {};
}

} // namespace qztest

using qztest::Gameplay;

namespace {

void Log(const std::string& call) {
    Gameplay().calls.push_back(call);
}

} // namespace

// The incomplete type is enough for a function that returns only a null pointer to it.
struct ParticleEmitter;

// bool GameConfig_IsRomhackActive()
extern "C" bool __wrap__Z26GameConfig_IsRomhackActivev(void) {
    return Gameplay().romhack;
}
// A C linkage name carries no parameter types, so the linker cannot notice a signature that
// differs from the game's; keep the two in step by hand.
extern "C" int32_t __wrap_map_current_level(void) {
    return Gameplay().level;
}
// int32_t fileselect_state_get()
extern "C" int32_t __wrap__Z20fileselect_state_getv(void) {
    return Gameplay().slot;
}
extern "C" int32_t __wrap_player_button_state(int32_t n) {
    // Using find keeps a query from adding an entry; a button no test has set reads as 0.
    const auto found = Gameplay().buttons.find(n);
    return found != Gameplay().buttons.end() ? found->second : 0;
}
extern "C" int32_t __wrap_player_lock_top_kind(void) {
    return Gameplay().lockKind;
}
// bool player_is_underwater()
extern "C" bool __wrap__Z20player_is_underwaterv(void) {
    return Gameplay().underwater;
}
extern "C" bool __wrap_transition_is_active(void) {
    return Gameplay().transition;
}
extern "C" bool __wrap_dialog_is_open(void) {
    return Gameplay().dialog;
}
// float frametime_delta()
extern "C" float __wrap__Z15frametime_deltav(void) {
    return Gameplay().frameDelta;
}
extern "C" int32_t __wrap_game_frame_count(void) {
    return Gameplay().frame;
}
extern "C" void __wrap_player_pos_get(Vec3f* out) {
    *out = Gameplay().player;
}
extern "C" float __wrap_player_facing_get(void) {
    return Gameplay().facing;
}
extern "C" bool __wrap_player_movement_free(void) {
    return Gameplay().movementFree;
}
extern "C" int32_t __wrap_firstperson_state_get(void) {
    return Gameplay().viewState;
}
extern "C" bool __wrap_firstperson_near_start(void) {
    return Gameplay().viewNearStart;
}
extern "C" void __wrap_firstperson_rotation_get(Vec3f* out) {
    *out = Gameplay().viewRotation;
}
// void viewport_position_get(Vec3f*), bool viewport_sphere_visible(const Vec3f*, float)
extern "C" void __wrap__Z21viewport_position_getP5Vec3f(Vec3f* out) {
    *out = Gameplay().eye;
}
extern "C" bool __wrap__Z23viewport_sphere_visiblePK5Vec3ff(const Vec3f*, float) {
    // The sphere is ignored, so one test cannot have some spheres in view and others out.
    return Gameplay().inView;
}
// bool actor_update_gate_test(const ActorRecord*, float)
extern "C" bool __wrap__Z22actor_update_gate_testPK11ActorRecordf(const ActorRecord*, float) {
    return Gameplay().nearTest;
}
// Pitch and volume are left out of the log, so a test can check only which sound played.
extern "C" void __wrap_sfx_play_id_pitch_volume(int32_t id, float, int32_t) {
    Log("sound " + std::to_string(id));
}
extern "C" void __wrap_music_track_play(int32_t track, int32_t volume) {
    Log("jingle " + std::to_string(track) + " " + std::to_string(volume));
}
extern "C" int32_t __wrap_fx_projectile_spawn(int32_t kind, int32_t) {
    Log("projectile " + std::to_string(kind));
    return 0;
}
// void ability_first_use_hint(int32_t)
extern "C" void __wrap__Z22ability_first_use_hinti(int32_t n) {
    Log("hint " + std::to_string(n));
}
// void Crosshair_ShowThisFrame()
extern "C" void __wrap__Z23Crosshair_ShowThisFramev(void) {
    Log("crosshair");
}
// ActorRecord* actor_spawn_at(int32_t, const Vec3f*, int32_t)
extern "C" ActorRecord* __wrap__Z14actor_spawn_atiPK5Vec3fi(int32_t actorId, const Vec3f* at, int32_t) {
    Log("spawn " + std::to_string(actorId));
    qztest::GameplayFakes& fakes = Gameplay();
    // There is one record for all spawns: a second spawn wipes the first and hands out the same
    // address.
    fakes.spawned = ActorRecord {};
    // The wipe also drops the marker link, which has to be restored for lookups by marker to find
    // this actor.
    fakes.spawned.marker = &fakes.marker;
    fakes.spawned.position = *at;
    // Starting with all bits set lets a test see a later write of 0.
    fakes.spawned.stateWord = 0xFFFFFFFFu;
    fakes.spawnedLive = true;
    return &fakes.spawned;
}
// void actor_remove(ActorMarker*)
extern "C" void __wrap__Z12actor_removeP11ActorMarker(ActorMarker*) {
    Log("remove");
    // Only the live flag drops; the record keeps its contents, so a test can still inspect it
    // after the removal.
    Gameplay().spawnedLive = false;
}
// ActorRecord* marker_get_actor(ActorMarker*)
extern "C" ActorRecord* __wrap__Z16marker_get_actorP11ActorMarker(ActorMarker* marker) {
    // The actor is found only while live and only by its own marker; after a removal, or for
    // another marker, the answer is null.
    return Gameplay().spawnedLive && marker == &Gameplay().marker ? &Gameplay().spawned : nullptr;
}
// ActorMarker* marker_collidable_clear(ActorRecord*)
extern "C" ActorMarker* __wrap__Z23marker_collidable_clearP11ActorRecord(ActorRecord* actor) {
    // The call is logged but changes nothing on the record, so tests look for this entry instead
    // of a flag.
    Log("uncollidable");
    return actor->marker;
}
// void actor_state_word_set(ActorRecord*, uint32_t)
extern "C" void __wrap__Z20actor_state_word_setP11ActorRecordj(ActorRecord* actor, uint32_t word) {
    actor->stateWord = word;
}
extern "C" ParticleEmitter* __wrap_fx_sparkle_emit(const Vec3f*, int32_t sprite) {
    Log("sparkle " + std::to_string(sprite));
    return nullptr;
}
extern "C" void __wrap_fxactor_spawn_near_player(bool) {
    Log("feather effect");
}
// int32_t SaveManager_GetActiveSlot()
extern "C" int32_t __wrap__Z25SaveManager_GetActiveSlotv(void) {
    // This is a separate field from the slot answered by fileselect_state_get; setting one does
    // not move the other, so a test sets the one its feature asks for.
    return Gameplay().activeRecord;
}
