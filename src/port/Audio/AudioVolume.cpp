/*
 * Keeps both settings as atomic factors, so the audio thread reads them without a lock. A setting
 * of 50 is stored as 0.5 and 150 as 1.5; the two are stored separately, not as a pair.
 */
#include "Audio/AudioVolume.h"

#include "InitRegistry.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <atomic>

namespace {

constexpr int32_t kDefaultPercent = 100;

std::atomic<float> sMusic = 1.0f;
std::atomic<float> sSfx = 1.0f;

RegisterInitFunc sVolumeInit(AudioVolume_Update, { "gSettings.Volume.Music", "gSettings.Volume.SFX" });

} // namespace

void AudioVolume_Update(void) {
    sMusic.store(static_cast<float>(CVarGetInteger("gSettings.Volume.Music", kDefaultPercent)) / 100.0f);
    sSfx.store(static_cast<float>(CVarGetInteger("gSettings.Volume.SFX", kDefaultPercent)) / 100.0f);
}

float AudioVolume_GetMusic(void) {
    return sMusic.load();
}

float AudioVolume_GetSfx(void) {
    return sSfx.load();
}
