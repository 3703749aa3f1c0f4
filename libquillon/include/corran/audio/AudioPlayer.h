#pragma once
// The host audio output: one player takes the game's frames of interleaved signed
// 16-bit stereo samples and queues them on a device. The base class owns the output
// settings and the channel setting; each back-end opens, feeds and closes its device.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Corran {

class SoundMatrixDecoder;

enum class AudioChannelsSetting : int32_t {
    // Stereo frames on a two-channel device.
    Stereo = 0,
    // Stereo frames decoded to 5.1 by the surround matrix decoder.
    Matrix51 = 1,
    // Stereo frames placed on the front pair of a 5.1 device, the other four channels silent.
    Raw51 = 2,
};

// "Stereo", "5.1 Matrix", "5.1 Raw"; "Unknown" for any other value.
const char* AudioChannelsSettingName(AudioChannelsSetting setting);

struct AudioSettings {
    // Frames per second.
    int32_t SampleRate = 22000;
    // Device buffer in frames, for back-ends that take one.
    int32_t SampleBufferSize = 1024;
    // The number of frames the game aims to keep queued on the device.
    int32_t DesiredBuffered = 2208;
    AudioChannelsSetting ChannelSetting = AudioChannelsSetting::Stereo;
};

// Levels are in device frames (one sample for every device channel); buffer lengths
// are in bytes. Buffered and Play come from the game's audio thread, a channel change
// from any thread: Play and SetAudioChannels exclude each other.
class AudioPlayer {
  public:
    explicit AudioPlayer(AudioSettings settings);
    virtual ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Opens the device (with a fresh decoder in "5.1 Matrix"); the answer is kept
    // as the initialised flag.
    bool Init();
    // Queues lengthBytes of stereo frames in the current channel setting.
    void Play(const int16_t* buffer, size_t lengthBytes);
    // Closes the device and opens it again in the new setting; the same setting
    // again changes nothing and answers true.
    bool SetAudioChannels(AudioChannelsSetting setting);
    AudioChannelsSetting GetAudioChannels() const { return mChannelSetting.load(); }
    // 6 in a 5.1 setting, else 2.
    int32_t GetNumOutputChannels() const;

    int32_t GetSampleRate() const { return mSettings.SampleRate; }
    int32_t GetSampleBufferSize() const { return mSettings.SampleBufferSize; }
    int32_t GetDesiredBuffered() const { return mSettings.DesiredBuffered; }
    bool IsInitialized() const { return mInitialized.load(); }

    // Frames queued on the device and not yet played.
    virtual int32_t Buffered() = 0;

  protected:
    // Opens the device for GetNumOutputChannels() channels; true on success.
    virtual bool DoInit() = 0;
    // Stops and releases the device; DoInit may open it again.
    virtual void DoClose() = 0;
    // Queues frames of GetNumOutputChannels() channels; each back-end drops what does not fit.
    virtual void DoPlay(const int16_t* buffer, size_t lengthBytes) = 0;

  private:
    std::mutex mPlayMutex;
    std::unique_ptr<SoundMatrixDecoder> mDecoder;
    const AudioSettings mSettings;
    // The current setting (the settings hold the initial one).
    std::atomic<AudioChannelsSetting> mChannelSetting;
    std::atomic<bool> mInitialized = false;
    // The six-channel frames of "5.1 Raw", reused from frame to frame.
    std::vector<int16_t> mRawFrames;
};

} // namespace Corran
