/*
 * The common part of the audio players: it brings the game's 16-bit stereo samples into the
 * selected channel layout and passes them to the back-end's DoInit, DoPlay and DoClose. Init, Play
 * and SetAudioChannels hold the same mutex throughout, so no samples reach a device that is being
 * opened or reopened. The matrix decoder exists only for Matrix51, and both Init and
 * SetAudioChannels create it before they open the device.
 */
#include "corran/audio/AudioPlayer.h"

#include "corran/audio/SoundMatrixDecoder.h"

#include <spdlog/spdlog.h>

namespace Corran {
namespace {

constexpr size_t kStereoFrameBytes = 2 * sizeof(int16_t);
constexpr size_t kSurroundChannels = 6;

} // namespace

const char* AudioChannelsSettingName(AudioChannelsSetting setting) {
    switch (setting) {
        case AudioChannelsSetting::Stereo:
            return "Stereo";
        case AudioChannelsSetting::Matrix51:
            return "5.1 Matrix";
        case AudioChannelsSetting::Raw51:
            return "5.1 Raw";
    }
    return "Unknown";
}

AudioPlayer::AudioPlayer(AudioSettings settings) : mSettings(settings), mChannelSetting(settings.ChannelSetting) {}

// The derived part is already gone here, so a back-end has to close its device in its own
// destructor.
AudioPlayer::~AudioPlayer() {
    SPDLOG_TRACE("destruct audio player");
}

bool AudioPlayer::Init() {
    std::lock_guard lock(mPlayMutex);
    if (mChannelSetting.load() == AudioChannelsSetting::Matrix51) {
        SPDLOG_INFO("Initializing sound matrix decoder for surround");
        mDecoder = std::make_unique<SoundMatrixDecoder>(mSettings.SampleRate);
    }
    mInitialized = DoInit();
    return mInitialized;
}

void AudioPlayer::Play(const int16_t* buffer, size_t lengthBytes) {
    std::lock_guard lock(mPlayMutex);
    switch (mChannelSetting.load()) {
        case AudioChannelsSetting::Matrix51: {
            if (mDecoder == nullptr) {
                SPDLOG_ERROR("AudioPlayer: Matrix 5.1 mode enabled but SoundMatrixDecoder is not initialized");
                return;
            }
            // The decoder returns the byte count first and the samples second, while DoPlay takes
            // them the other way round.
            const auto [bytes, frames] = mDecoder->Process(buffer, lengthBytes);
            DoPlay(frames, bytes);
            return;
        }
        case AudioChannelsSetting::Raw51: {
            // The game's frames are stereo: each becomes one device frame with the
            // pair in front and the other four channels silent.
            const size_t frames = lengthBytes / kStereoFrameBytes;
            // Zeroes the whole buffer, so only the front pair needs writing. Eight input bytes are
            // 2 frames and give 12 samples: the first pair lands at 0 and 1, the second at 6 and
            // 7. Bytes short of a full frame are dropped.
            mRawFrames.assign(frames * kSurroundChannels, 0);
            for (size_t i = 0; i < frames; i++) {
                mRawFrames[i * kSurroundChannels] = buffer[i * 2];
                mRawFrames[i * kSurroundChannels + 1] = buffer[i * 2 + 1];
            }
            DoPlay(mRawFrames.data(), mRawFrames.size() * sizeof(int16_t));
            return;
        }
        default:
            DoPlay(buffer, lengthBytes);
            return;
    }
}

// Reopens the device for another layout and returns whether that worked. An unchanged setting
// returns true without touching the device.
bool AudioPlayer::SetAudioChannels(AudioChannelsSetting setting) {
    std::lock_guard lock(mPlayMutex);
    if (setting == mChannelSetting.load()) {
        return true;
    }
    SPDLOG_INFO("Changing audio channels from {} to {}", AudioChannelsSettingName(mChannelSetting.load()),
                AudioChannelsSettingName(setting));
    // The device closes under the old setting and opens under the new one. The store has to come
    // before DoInit, because GetNumOutputChannels answers from it.
    DoClose();
    mChannelSetting = setting;
    if (setting != AudioChannelsSetting::Matrix51) {
        mDecoder.reset();
    } else if (mDecoder == nullptr) {
        mDecoder = std::make_unique<SoundMatrixDecoder>(mSettings.SampleRate);
    }
    return DoInit();
}

// Takes no lock, so it can also be called from a back-end's DoInit, which runs with the mutex
// held.
int32_t AudioPlayer::GetNumOutputChannels() const {
    switch (mChannelSetting.load()) {
        case AudioChannelsSetting::Matrix51:
        case AudioChannelsSetting::Raw51:
            return 6;
        default:
            return 2;
    }
}

} // namespace Corran
