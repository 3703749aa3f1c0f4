#pragma once
// The Windows Audio Session API back-end: a shared-mode stream on the default console
// render device, opened on the first query or play and opened again on the next call
// after the user's default output device changes.
#include "corran/audio/AudioPlayer.h"
#include "corran/audio/wasapi/platform.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace Corran {

// What the player takes from the system besides the device interfaces.
struct WasapiSystem {
    // Creates the multimedia device enumerator.
    std::function<HRESULT(IMMDeviceEnumerator**)> createEnumerator;
    // Readies COM on the calling thread; runs before each device operation.
    std::function<void()> enterThread;
};

// Windows' own: CoCreateInstance, and each calling thread joined to COM's
// multithreaded apartment once for the rest of the process.
WasapiSystem SystemWasapi();

class WasapiAudioPlayer : public AudioPlayer, public IMMNotificationClient {
  public:
    // Playback starts once more than this many frames are queued after a set-up.
    static constexpr uint32_t kStartThresholdFrames = 1500;
    // The stream's buffer: 200 ms in units of 100 ns.
    static constexpr REFERENCE_TIME kBufferDuration = 2000000;
    // PCM conversion with default-quality rate conversion: the device's mix format need not match.
    static constexpr DWORD kStreamFlags =
        AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;

    WasapiAudioPlayer(AudioSettings settings, WasapiSystem system);
    ~WasapiAudioPlayer() override;

    // DesiredBuffered while no stream can be opened, so the audio thread keeps its pace.
    int32_t Buffered() override;

    // The notification interface's reference count never ends the player: the audio
    // service owns it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState) override;
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR deviceId) override;
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR deviceId) override;
    // A new default console render device makes the next call open the stream on it.
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR deviceId) override;
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY key) override;

  protected:
    // Creates the enumerator and registers for device notifications; opens no stream.
    bool DoInit() override;
    void DoClose() override;
    // Copies what fits in the device buffer; the rest of the buffer is dropped.
    void DoPlay(const int16_t* buffer, size_t lengthBytes) override;

  private:
    // With the mutex held.
    bool SetupStream();
    void CloseStream();

    IMMDeviceEnumerator* mEnumerator = nullptr;
    IMMDevice* mDevice = nullptr;
    IAudioClient* mClient = nullptr;
    IAudioRenderClient* mRenderClient = nullptr;
    std::atomic<ULONG> mNotificationRefs { 1 };
    UINT32 mBufferFrames = 0;
    bool mStreamReady = false;
    bool mStarted = false;
    int32_t mStreamChannels = 2;
    // Guards the fields above against the audio thread and the notification thread.
    std::mutex mMutex;
    WasapiSystem mSystem;
};

} // namespace Corran
