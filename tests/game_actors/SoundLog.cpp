#include "SoundLog.h"

#include "core1/sfxplayer.h"

#include <algorithm>

namespace qztest {

std::vector<SoundRecord>& SoundLog() {
    static std::vector<SoundRecord> sLog;
    return sLog;
}

int32_t SoundCount(int32_t sound) {
    const auto& log = SoundLog();
    return static_cast<int32_t>(
        std::count_if(log.begin(), log.end(), [sound](const SoundRecord& r) { return r.sound == sound; }));
}

} // namespace qztest

namespace {

void Record(int32_t sound, float pitch, int32_t volume) {
    qztest::SoundLog().push_back({ sound, pitch, volume });
}

// The packed word's fields: sound, volume / 32, pitch x 1023.
void RecordPacked(uint32_t request) {
    Record(static_cast<int32_t>(request & 0x7FFu), static_cast<float>(request >> 21) / 1023.0f,
           static_cast<int32_t>(((request >> 11) & 0x3FFu) * 32u));
}

} // namespace

extern "C" void __wrap_sfx_play_packed(uint32_t request) {
    RecordPacked(request);
}

extern "C" void __wrap_sfx_play_packed_at(uint32_t request, const Vec3f*, uint32_t) {
    RecordPacked(request);
}

extern "C" void __wrap_sfx_play_at(int32_t id, float pitch, int32_t volume, const Vec3f*, float, float) {
    Record(id, pitch, volume);
}

extern "C" void __wrap_sfx_play_id_pitch_volume(int32_t id, float pitch, int32_t volume) {
    Record(id, pitch, volume);
}

extern "C" void __wrap_sfx_play_id_pitch(int32_t id, float pitch) {
    Record(id, pitch, 32767);
}

extern "C" void __wrap_sfx_play_id(int32_t id) {
    Record(id, 1.0f, 32767);
}
