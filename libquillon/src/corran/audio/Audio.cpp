/*
 * Chooses the audio back-end, owns its player and keeps the choice and the channel setting in step
 * with the configuration. Init reads the saved back-end, opens a player for it and then applies
 * the saved channels; SetCurrentAudioBackend saves a new choice and opens a player again. When a
 * player does not start, a silent one takes its place. The mutex guards only the player handle,
 * which SetPlayer swaps and GetAudioPlayer copies.
 */
#include "corran/audio/Audio.h"

#include "corran/Context.h"
#include "corran/audio/NullAudioPlayer.h"
#include "corran/audio/SDLAudioPlayer.h"
#include "corran/config/Config.h"
#ifdef _WIN32
#include "corran/audio/WasapiAudioPlayer.h"
#endif

#include <spdlog/spdlog.h>
#include <string>
#include <utility>

namespace Corran {
namespace {

constexpr const char* kBackendKey = "Window.AudioBackend";
constexpr const char* kChannelsKey = "CVars.gAudioChannelsSetting";
// A missing or unreadable channel setting reads as this, which means stereo.
constexpr int32_t kChannelsDefault = 3;

#ifdef _WIN32
constexpr AudioBackend kDefaultBackend = AudioBackend::WASAPI;
// What GetAvailableAudioBackends offers on this platform. MakePlayer needs a case for each entry,
// or choosing it would play silently.
const std::vector<AudioBackend> kPlatformBackends = { AudioBackend::WASAPI, AudioBackend::SDL, AudioBackend::Null };
#else
constexpr AudioBackend kDefaultBackend = AudioBackend::SDL;
const std::vector<AudioBackend> kPlatformBackends = { AudioBackend::SDL, AudioBackend::Null };
#endif

// Only constructs the player; InitAudioPlayer publishes it and calls its Init.
std::shared_ptr<AudioPlayer> MakePlayer(AudioBackend backend, const AudioSettings& settings) {
    switch (backend) {
#ifdef _WIN32
        case AudioBackend::WASAPI:
            return std::make_shared<WasapiAudioPlayer>(settings, SystemWasapi());
#endif
        case AudioBackend::SDL:
            return std::make_shared<SDLAudioPlayer>(settings);
        case AudioBackend::Null:
            return std::make_shared<NullAudioPlayer>(settings);
        // Reached because the configuration is read without regard to the platform: "coreaudio"
        // ends here, and so does "wasapi" outside Windows.
        default:
            SPDLOG_INFO("The audio back-end \"{}\" is not available here; the game plays silently",
                        AudioBackendConfigName(backend));
            return std::make_shared<NullAudioPlayer>(settings);
    }
}

// 1 and 2 select the six-channel modes. Everything else is stereo, including 0, negative values
// and the default 3.
AudioChannelsSetting ChannelsFromConfig(int32_t value) {
    switch (value) {
        case 1:
            return AudioChannelsSetting::Matrix51;
        case 2:
            return AudioChannelsSetting::Raw51;
        default:
            return AudioChannelsSetting::Stereo;
    }
}

} // namespace

// These names are written to the configuration and read back by GetSavedAudioBackend, so a change
// here must be made there too, or saved choices fall back to the default.
const char* AudioBackendConfigName(AudioBackend backend) {
    switch (backend) {
        case AudioBackend::WASAPI:
            return "wasapi";
        case AudioBackend::SDL:
            return "sdl";
        case AudioBackend::CoreAudio:
            return "coreaudio";
        case AudioBackend::Null:
            return "null";
    }
    return "";
}

Audio::Audio(AudioSettings settings)
    : mSettings(settings), mAvailableBackends(std::make_shared<std::vector<AudioBackend>>(kPlatformBackends)) {}

// Gives up this object's hold on the player; one that is still held elsewhere outlives the audio
// object.
Audio::~Audio() {
    SPDLOG_TRACE("destruct audio");
    mConfig.reset();
    mAvailableBackends.reset();
    SetPlayer(nullptr);
}

void Audio::Init() {
    Context* context = Context::GetInstance();
    mConfig = context != nullptr ? context->GetConfig() : nullptr;
    mBackend = GetSavedAudioBackend();
    InitAudioPlayer();
    const int32_t channels = mConfig != nullptr ? mConfig->GetInt(kChannelsKey, kChannelsDefault) : kChannelsDefault;
    // The player is already open with the constructor's channel setting. If the saved one differs,
    // it is reopened: with stereo settings and a saved 1, it starts in stereo and then switches to
    // Matrix51.
    SetAudioChannels(ChannelsFromConfig(channels));
}

AudioBackend Audio::GetSavedAudioBackend() {
    const std::string value = mConfig != nullptr ? mConfig->GetString(kBackendKey, "") : "";
    if (value == "wasapi") {
        return AudioBackend::WASAPI;
    }
    // The name of an earlier Linux back-end, now played through SDL.
    if (value == "pulse" || value == "sdl") {
        return AudioBackend::SDL;
    }
    if (value == "coreaudio") {
        return AudioBackend::CoreAudio;
    }
    if (value == "null") {
        return AudioBackend::Null;
    }
    SPDLOG_TRACE("Could not find AudioBackend matching value from config file ({}). Returning default AudioBackend.",
                 value);
    return kDefaultBackend;
}

// Saves the choice before trying it, so a back-end that fails to start stays the saved one and is
// tried again at the next start.
void Audio::SetCurrentAudioBackend(AudioBackend backend) {
    mBackend = backend;
    if (mConfig != nullptr) {
        // Held over both the change and the save, so that they count as one step for other users
        // of the configuration's lock.
        const auto lock = mConfig->Lock();
        mConfig->SetString(kBackendKey, AudioBackendConfigName(backend));
        mConfig->Save();
    }
    InitAudioPlayer();
}

AudioBackend Audio::GetCurrentAudioBackend() {
    return mBackend;
}

void Audio::InitAudioPlayer() {
    // The previous player goes before the new one opens its device, unless an export
    // still holds it.
    SetPlayer(nullptr);
    const auto player = MakePlayer(mBackend, mSettings);
    SetPlayer(player);
    if (player->Init()) {
        return;
    }
    SPDLOG_WARN("The audio back-end \"{}\" did not start; the game plays silently through \"null\" until the next "
                "start or another choice",
                AudioBackendConfigName(mBackend));
    // Only the value in memory changes: GetCurrentAudioBackend then reports Null while the
    // configuration keeps the user's choice.
    mBackend = AudioBackend::Null;
    SetPlayer(nullptr);
    const auto fallback = std::make_shared<NullAudioPlayer>(mSettings);
    SetPlayer(fallback);
    fallback->Init();
}

void Audio::SetAudioChannels(AudioChannelsSetting setting) {
    if (setting == mSettings.ChannelSetting) {
        return;
    }
    // Stored before the player is told, and also when there is none, because InitAudioPlayer
    // builds later players from mSettings.
    mSettings.ChannelSetting = setting;
    if (const auto player = GetAudioPlayer()) {
        player->SetAudioChannels(setting);
    }
}

AudioChannelsSetting Audio::GetAudioChannels() {
    return mSettings.ChannelSetting;
}

// The copy keeps the player alive while the caller uses it, even if another thread replaces it
// meanwhile. Fetch it anew for each use, since a kept handle goes on pointing to the old player.
std::shared_ptr<AudioPlayer> Audio::GetAudioPlayer() {
    std::lock_guard lock(mPlayerMutex);
    return mPlayer;
}

std::shared_ptr<std::vector<AudioBackend>> Audio::GetAvailableAudioBackends() {
    return mAvailableBackends;
}

void Audio::SetPlayer(std::shared_ptr<AudioPlayer> player) {
    std::shared_ptr<AudioPlayer> previous;
    {
        std::lock_guard lock(mPlayerMutex);
        // Swapping under the lock and letting the old handle go after it keeps a slow device close
        // from blocking threads in GetAudioPlayer.
        previous = std::exchange(mPlayer, std::move(player));
    }
    // Destroyed, when this was the last holder, outside the lock.
}

} // namespace Corran
