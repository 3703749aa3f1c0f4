// Map 127's looping sound: a slot held from the map's start to its end, heard by the
// listener's distance to the first smoke source (actor 851) the map placed.
#include "core2/zp/zilbery.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"

namespace {

constexpr int32_t kSoundMap = 127;
constexpr int32_t kSourceActor = 851;

struct Map127Sound {
    uint8_t slot;
    Vec3f position;
};

Map127Sound gSound;

} // namespace

void overlay9_map127_init(void) {
    if (map_current_id() != kSoundMap) {
        return;
    }
    gSound.slot = sfx_slot_alloc_sound(296, 2);
    sfx_slot_set_pitch(gSound.slot, 1.0f);
    const ActorRecord* source = actor_find_by_id(kSourceActor);
    gSound.position = source != nullptr ? source->position : Vec3f { 0.0f, 0.0f, 0.0f };
}

void overlay9_map127_update(void) {
    if (map_current_id() != kSoundMap) {
        return;
    }
    sfx_slot_set_volume_by_distance(gSound.slot, 22000, &gSound.position, 400.0f, 1200.0f);
    sfx_slot_play(gSound.slot);
}

void overlay9_map127_end(void) {
    if (gSound.slot != 0) {
        sfx_slot_release(gSound.slot);
        gSound.slot = 0;
    }
}
