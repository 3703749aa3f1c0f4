// The machine sound sources: a hum whose pitch and volume follow the speed of the
// propeller it listens to (actor 375 for marker kind 466, 383 for 467). Without that
// propeller on the map, nothing plays.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"

#include <cstring>

using namespace bay;

namespace {

// Local words: sound source, the machine's actor id, the machine's marker (a pointer
// over two words).
constexpr int32_t kSource = 0;
constexpr int32_t kMachineId = 1;
constexpr int32_t kMachineMarker = 2;

constexpr int32_t kListening = 1;

ActorMarker* MachineMarker(const ActorRecord* actor) {
    ActorMarker* marker = nullptr;
    std::memcpy(&marker, &actor->local[kMachineMarker], sizeof(marker));
    return marker;
}

void MachineMarkerSet(ActorRecord* actor, ActorMarker* marker) {
    std::memcpy(&actor->local[kMachineMarker], &marker, sizeof(marker));
}

int32_t StartHum(const ActorRecord* actor) {
    const int32_t source = sfx_source_new(1024);
    sfx_source_set_pitch_range(source, 1.0f, 1.0f, 0.0f);
    sfx_source_place(source, &actor->position, 500, 1000);
    sfx_source_set_envelope(source, 0.0f, 9e9f, 0.0f);
    sfx_source_set_volumes(source, 22000, 22000, 0);
    return source;
}

// The machine while it lives; its marker is looked for until it is found.
const ActorRecord* Machine(ActorRecord* actor) {
    ActorMarker* marker = MachineMarker(actor);
    if (marker == nullptr) {
        const ActorRecord* machine = actor_find_by_id(LocalInt(actor, kMachineId));
        if (machine == nullptr) {
            return nullptr;
        }
        MachineMarkerSet(actor, machine->marker);
        return machine;
    }
    const ActorRecord* machine = marker_get_actor(marker);
    return machine != nullptr && actor_id_of(machine) == LocalInt(actor, kMachineId) ? machine : nullptr;
}

} // namespace

void overlay8_machine_sound_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        marker_collidable_clear(actor);
        LocalIntSet(actor, kMachineId, marker_kind_get(actor->marker) == 466 ? 375 : 383);
        MachineMarkerSet(actor, nullptr);
        LocalIntSet(actor, kSource, 0);
        actor_state_set(actor, kListening);
        return;
    }
    const ActorRecord* machine = Machine(actor);
    int32_t source = LocalInt(actor, kSource);
    if (machine == nullptr) {
        if (source != 0) {
            sfx_source_stop(source);
            LocalIntSet(actor, kSource, 0);
        }
        return;
    }
    if (source == 0) {
        source = StartHum(actor);
        LocalIntSet(actor, kSource, source);
    }
    const float speed = overlay8_propeller_speed(machine->marker);
    const float pitch = speed * 1.5f + 0.5f;
    const auto volume = static_cast<int32_t>(speed * 32000.0f);
    sfx_source_set_pitch_range(source, pitch, pitch, 0.0f);
    sfx_source_set_volumes(source, volume, volume, 0);
}
