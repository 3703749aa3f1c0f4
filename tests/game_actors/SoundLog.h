#pragma once
// The sounds the game asked for during a test: this test program's wraps of the sound
// calls record them in place of the game's.
#include <cstdint>
#include <vector>

namespace qztest {

struct SoundRecord {
    int32_t sound;
    float pitch;
    int32_t volume;
};

// Every played sound (packed words unpacked), in call order.
std::vector<SoundRecord>& SoundLog();
// The number of plays of the sound.
int32_t SoundCount(int32_t sound);

} // namespace qztest
