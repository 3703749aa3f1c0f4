#include "SoundTest.h"

#include "core1/sfxplayer.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"

namespace soundtest {

void SoundTest::SetUp() {
    World() = SoundWorld {};
    sfx_slots_reset();
    rand_seed_reset();
    frametime_set_step(1.0f / 30.0f);
}

void SoundTest::TearDown() {
    sfx_keyslots_free();
    frametime_reset();
}

void SoundTest::Frames(int32_t n) {
    for (int32_t i = 0; i < n; i++) {
        sfx_update();
    }
}

int32_t SoundTest::UsedSlots() {
    // Allocation takes the lowest free slot: after an update count what can still be
    // taken, then give those back.
    sfx_update();
    std::vector<uint8_t> taken;
    for (uint8_t slot = sfx_slot_alloc(); slot != 0; slot = sfx_slot_alloc()) {
        taken.push_back(slot);
    }
    for (uint8_t slot : taken) {
        sfx_slot_release(slot);
    }
    sfx_update();
    return SFX_SLOT_COUNT - static_cast<int32_t>(taken.size());
}

} // namespace soundtest
