#pragma once
// The audio service: the output back-ends offered here, the chosen one's player, and
// the channel setting. The framework context creates it once at start-up; the audio
// exports reach the player through it.
#include "corran/audio/AudioPlayer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Corran {

class Config;

enum class AudioBackend : int32_t {
    WASAPI = 0,
    SDL = 1,
    CoreAudio = 2,
    Null = 3,
};

// The back-end's name in "Window.AudioBackend": "wasapi", "sdl", "coreaudio", "null";
// empty for any other value.
const char* AudioBackendConfigName(AudioBackend backend);

class Audio {
  public:
    explicit Audio(AudioSettings settings);
    virtual ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Starts the saved back-end's player (without writing the configuration), then
    // applies "CVars.gAudioChannelsSetting".
    void Init();

    // The back-end "Window.AudioBackend" names: "pulse" reads as "sdl", and a missing
    // or unknown value as this platform's default (WASAPI on Windows, else SDL).
    AudioBackend GetSavedAudioBackend();
    // The user's choice: saved as "Window.AudioBackend", then its player starts.
    void SetCurrentAudioBackend(AudioBackend backend);
    AudioBackend GetCurrentAudioBackend();
    // Starts a player for the current back-end; one that cannot open is replaced by
    // the null player for this run, and the configuration keeps the user's choice.
    void InitAudioPlayer();

    // Equal to the current setting: nothing; otherwise stored and applied to the player.
    void SetAudioChannels(AudioChannelsSetting setting);
    AudioChannelsSetting GetAudioChannels();

    // The current player (empty before Init); a holder keeps a replaced player alive
    // until it lets go.
    std::shared_ptr<AudioPlayer> GetAudioPlayer();
    // Windows: WASAPI, SDL, Null; elsewhere: SDL, Null.
    std::shared_ptr<std::vector<AudioBackend>> GetAvailableAudioBackends();

  private:
    void SetPlayer(std::shared_ptr<AudioPlayer> player);

    // Guards the player handle: the audio thread copies it while the main thread replaces it.
    std::mutex mPlayerMutex;
    std::shared_ptr<AudioPlayer> mPlayer;
    AudioBackend mBackend = AudioBackend::Null;
    AudioSettings mSettings;
    std::shared_ptr<std::vector<AudioBackend>> mAvailableBackends;
    std::shared_ptr<Config> mConfig;
};

} // namespace Corran
