// The mountain cases' doubles: the puzzle pieces and loot bundles the world pays and
// the camera scripts it starts are logged, and the player's attack and footing may be
// answered for the huts' smash test.
#include "MountainWorld.h"

#include "core1/vec3.h"
#include "core2/actor/actor.h"
#include "core2/fx/piecelist.h"

#include <fmt/format.h>

namespace worldtest {

// One object shared by the tests and the wrappers below. What a test sets stays in force until it
// is cleared, which Attack does after its one step.
PlayerOverride& Override() {
    static PlayerOverride sOverride;
    return sOverride;
}

} // namespace worldtest

using qztest::SeamLog;

extern "C" void __real_fx_piece_spawn(int32_t n, const Vec3f* position);
// The linker's wrap option sends calls of fx_piece_spawn here and gives the real one the __real_
// name; C linkage keeps both names as the linker expects them. The line is logged before the real
// call, so it comes ahead of the piece's own bundle, an order Loot relies on.
extern "C" void __wrap_fx_piece_spawn(int32_t n, const Vec3f* position) {
    SeamLog::Add(fmt::format("piece({})", n));
    __real_fx_piece_spawn(n, position);
}

extern "C" void __real_fx_piece_spawn_with_callback(int32_t n, const Vec3f* position, PieceCreateFn onCreate,
                                                    void* argument);
extern "C" void __wrap_fx_piece_spawn_with_callback(int32_t n, const Vec3f* position, PieceCreateFn onCreate,
                                                    void* argument) {
    // The same line as for the plain spawn, so a test sees a piece whichever way it was paid.
    SeamLog::Add(fmt::format("piece({})", n));
    __real_fx_piece_spawn_with_callback(n, position, onCreate, argument);
}

extern "C" ActorRecord* __real_bundle_spawn_at(int32_t bundle, const Vec3f* point);
extern "C" ActorRecord* __wrap_bundle_spawn_at(int32_t bundle, const Vec3f* point) {
    SeamLog::Add(fmt::format("bundle({})", bundle));
    return __real_bundle_spawn_at(bundle, point);
}

extern "C" int32_t __real_player_attack_kind(ActorMarker* marker);
extern "C" int32_t __wrap_player_attack_kind(ActorMarker* marker) {
    const auto& forced = mountaintest::Override().attackKind;
    return forced ? *forced : __real_player_attack_kind(marker);
}

extern "C" bool __real_player_landed_fwd(void);
extern "C" bool __wrap_player_landed_fwd(void) {
    // What counts is whether an answer is set, not its value: a forced false is given as false,
    // and only an unset one asks the real player.
    const auto& forced = mountaintest::Override().landed;
    return forced ? *forced : __real_player_landed_fwd();
}

extern "C" void __real_camera_script_start(int32_t n);
extern "C" void __wrap_camera_script_start(int32_t n) {
    SeamLog::Add(fmt::format("script({})", n));
    __real_camera_script_start(n);
}
