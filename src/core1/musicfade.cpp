// Channel fades: MIDI channels of the music players faded in and out over audio
// frames, and the main player's channel mask that drives them. Entries are written
// under the audio lock on the game thread and stepped by the frame build.
#include "core1/musicplayer.h"

#include "Audio/AudioLock.h"
#include "core1/music.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kFades = 32;
constexpr int32_t kChannels = 16;
constexpr float kFullVolume = 127.0f;
// Audio frames per second: a fade of t seconds takes t x 30 frames.
constexpr float kFramesPerSecond = 60.0f * 0.5f;
constexpr float kShortestFade = 1.0f / 30.0f;

struct MusicChannelFade {
    int32_t player;
    int32_t channel;
    float current;
    float step;
    float target;
};

constexpr MusicChannelFade kFreeFade { 0, 0, -1.0f, 0.0f, -1.0f };

std::array<MusicChannelFade, kFades> sFades = [] {
    std::array<MusicChannelFade, kFades> fades {};
    fades.fill(kFreeFade);
    return fades;
}();
int32_t sMainChannelMask = -1;

// The channel's volume as the fades set it (controller 125), which a fade starts from:
// a channel faded out reads 0 here, so fading it in again moves it.
float FadeVolume(const SeqPlayer& player, int32_t channel) {
    return player.channels != nullptr && channel < player.channelCount
               ? static_cast<float>(player.channels[channel].secondVolume)
               : kFullVolume;
}

bool IsFree(const MusicChannelFade& fade) {
    return fade.current == fade.target;
}

} // namespace

void music_channel_fades_reset(void) {
    const int32_t mask = AudioLock_Mask(1);
    sFades.fill(kFreeFade);
    sMainChannelMask = -1;
    AudioLock_Mask(mask);
}

int32_t music_main_channel_mask_get(void) {
    return sMainChannelMask;
}

void music_channel_fade_to(int32_t player, int32_t channel, int32_t target, float seconds) {
    MusicPlayer* music = music_player_get(player);
    if (music == nullptr || channel < 0 || channel >= kChannels) {
        return;
    }
    const int32_t mask = AudioLock_Mask(1);
    const float start = music_player_is_idle(player) ? kFullVolume : FadeVolume(music->player, channel);
    const float time = std::max(kShortestFade, seconds);
    for (MusicChannelFade& fade : sFades) {
        if (IsFree(fade) || (fade.player == player && fade.channel == channel)) {
            const auto goal = static_cast<float>(target);
            fade = { player, channel, start, (goal - start) / (time * kFramesPerSecond), goal };
            break;
        }
    }
    AudioLock_Mask(mask);
}

void music_channel_mask_set(int32_t player, uint32_t channels, float seconds) {
    const auto next = static_cast<int32_t>(channels & 0xFFFF);
    if (next == sMainChannelMask) {
        return;
    }
    if (sMainChannelMask == -1) {
        seconds = 0.0f;
    }
    sMainChannelMask = next;
    for (int32_t channel = 0; channel < kChannels; channel++) {
        const bool on = (next >> channel & 1) != 0;
        music_channel_fade_to(player, channel, on ? 127 : 0, seconds);
    }
}

void music_channel_fades_update(void) {
    const int32_t mask = AudioLock_Mask(1);
    for (MusicChannelFade& fade : sFades) {
        MusicPlayer* music = music_player_get(fade.player);
        if (IsFree(fade) || music == nullptr ||
            (music->player.state != SEQP_PLAYING && !music->paused)) {
            continue;
        }
        fade.current += fade.step;
        fade.current = fade.step >= 0.0f ? std::min(fade.current, fade.target) : std::max(fade.current, fade.target);
        const auto channel = static_cast<uint8_t>(fade.channel);
        SeqPlayer* player = &music->player;
        seqplayer_post_channel_volume(player, channel, static_cast<uint8_t>(static_cast<int32_t>(fade.current)));
        const bool on = (player->channelMask >> channel & 1) != 0;
        if (on && fade.current == 0.0f) {
            seqplayer_post_channel_off(player, channel);
        } else if (!on && fade.current != 0.0f) {
            seqplayer_post_channel_on(player, channel);
        }
    }
    AudioLock_Mask(mask);
}
