/*
 * Plays 16-bit PCM through a shared-mode WASAPI stream on the default output device. DoInit only
 * obtains the device enumerator and registers for device changes; the stream itself is built by
 * the first Buffered or DoPlay that finds none ready. A change of default device just clears
 * mStreamReady, which makes the next of those calls rebuild the stream. mMutex guards the stream
 * state between the callers and the notification. Failed HRESULTs travel as exceptions inside the
 * class and are caught and logged before they reach a caller.
 */
#include "corran/audio/WasapiAudioPlayer.h"

#include "corran/audio/HResultException.h"

#include <algorithm>
#include <cstring>
#include <spdlog/spdlog.h>

namespace Corran {
namespace {

// The PCM sub-format of an extensible wave format.
constexpr GUID kPcmSubFormat = { 0x00000001, 0x0000, 0x0010, { 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 } };
constexpr WORD kBitsPerSample = 16;

// Only negative codes throw; success codes other than S_OK, such as S_FALSE, pass.
void Check(HRESULT result) {
    if (FAILED(result)) {
        throw HResultException(result);
    }
}

// Clearing the pointer makes a second release do nothing and leaves it ready to receive a new
// object.
template <typename T> void ReleaseRef(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Plain PCM for two channels; extensible PCM for 5.1 (front left, front right, centre,
// low frequency, back left, back right).
WAVEFORMATEXTENSIBLE StreamFormat(int32_t channels, int32_t sampleRate) {
    WAVEFORMATEXTENSIBLE format {};
    // Bytes in one frame over all channels: 6 * 16 / 8 = 12 for 5.1, which at 48000 Hz makes
    // 576000 bytes a second.
    const auto blockAlign = static_cast<WORD>(channels * kBitsPerSample / 8);
    format.Format.nChannels = static_cast<WORD>(channels);
    format.Format.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    format.Format.nAvgBytesPerSec = static_cast<DWORD>(sampleRate) * blockAlign;
    format.Format.nBlockAlign = blockAlign;
    format.Format.wBitsPerSample = kBitsPerSample;
    if (channels == 2) {
        format.Format.wFormatTag = WAVE_FORMAT_PCM;
        format.Format.cbSize = 0;
        return format;
    }
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    // Counts only the bytes that follow the basic WAVEFORMATEX part.
    format.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    format.Samples.wValidBitsPerSample = kBitsPerSample;
    format.dwChannelMask = KSAUDIO_SPEAKER_5POINT1;
    format.SubFormat = kPcmSubFormat;
    return format;
}

} // namespace

WasapiAudioPlayer::WasapiAudioPlayer(AudioSettings settings, WasapiSystem system)
    : AudioPlayer(settings), mSystem(std::move(system)) {}

WasapiAudioPlayer::~WasapiAudioPlayer() {
    // Unregistering waits for a notification in progress, which may be waiting for
    // the mutex: it runs before the mutex is taken.
    if (mEnumerator != nullptr) {
        mEnumerator->UnregisterEndpointNotificationCallback(this);
    }
    std::lock_guard lock(mMutex);
    CloseStream();
    ReleaseRef(mEnumerator);
}

// Repeated calls are harmless: an existing enumerator means the registration is in place too.
bool WasapiAudioPlayer::DoInit() {
    mSystem.enterThread();
    std::lock_guard lock(mMutex);
    if (mEnumerator != nullptr) {
        return true;
    }
    try {
        Check(mSystem.createEnumerator(&mEnumerator));
        const HRESULT registered = mEnumerator->RegisterEndpointNotificationCallback(this);
        if (FAILED(registered)) {
            // Without the registration a later DoInit tries both again.
            ReleaseRef(mEnumerator);
            Check(registered);
        }
        return true;
    } catch (const HResultException& error) {
        mEnumerator = nullptr;
        SPDLOG_ERROR("WasapiAudioPlayer::DoInit failed: {}", error.what());
        return false;
    }
}

// The caller holds mMutex. After a failure mStreamReady is still false, so the next Buffered or
// DoPlay tries again; whatever was obtained so far is released by that attempt or by CloseStream.
bool WasapiAudioPlayer::SetupStream() {
    if (mEnumerator == nullptr) {
        return false;
    }
    try {
        // Each old reference goes before its pointer is handed out to be filled, or it would be
        // overwritten and leak.
        ReleaseRef(mDevice);
        Check(mEnumerator->GetDefaultAudioEndpoint(eRender, eConsole, &mDevice));
        ReleaseRef(mClient);
        Check(mDevice->Activate(wasapi_host::IidOf<IAudioClient>(), CLSCTX_ALL, nullptr,
                                reinterpret_cast<void**>(&mClient)));
        // Remembered with the stream, because DoPlay must size frames by the format the client was
        // opened with.
        mStreamChannels = GetNumOutputChannels();
        const WAVEFORMATEXTENSIBLE format = StreamFormat(mStreamChannels, GetSampleRate());
        Check(mClient->Initialize(AUDCLNT_SHAREMODE_SHARED, kStreamFlags, kBufferDuration, 0, &format.Format, nullptr));
        Check(mClient->GetBufferSize(&mBufferFrames));
        ReleaseRef(mRenderClient);
        Check(mClient->GetService(wasapi_host::IidOf<IAudioRenderClient>(), reinterpret_cast<void**>(&mRenderClient)));
        mStreamReady = true;
        // A new client is stopped, whatever the previous one was doing.
        mStarted = false;
        return true;
    } catch (const HResultException& error) {
        SPDLOG_ERROR("WasapiAudioPlayer::SetupStream failed: {}", error.what());
        return false;
    }
}

// The caller holds mMutex. Every pointer may be null here, so a partly built stream can be closed
// as well.
void WasapiAudioPlayer::CloseStream() {
    if (mClient != nullptr) {
        mClient->Stop();
    }
    ReleaseRef(mRenderClient);
    ReleaseRef(mClient);
    ReleaseRef(mDevice);
    mStreamReady = false;
    mStarted = false;
}

int32_t WasapiAudioPlayer::Buffered() {
    mSystem.enterThread();
    std::lock_guard lock(mMutex);
    if (!mStreamReady && !SetupStream()) {
        // With no stream to ask, the desired fill is reported, so the queue looks neither short
        // nor overfull.
        return GetDesiredBuffered();
    }
    try {
        UINT32 queued = 0;
        Check(mClient->GetCurrentPadding(&queued));
        return static_cast<int32_t>(queued);
    } catch (const HResultException& error) {
        SPDLOG_ERROR("WasapiAudioPlayer::Buffered failed: {}", error.what());
        return GetDesiredBuffered();
    }
}

void WasapiAudioPlayer::DoClose() {
    std::lock_guard lock(mMutex);
    CloseStream();
}

// Writes as many frames as fit and drops the rest: with 2000 frames of buffer, 1500 queued and
// 1000 offered, 500 are written.
void WasapiAudioPlayer::DoPlay(const int16_t* buffer, size_t lengthBytes) {
    mSystem.enterThread();
    std::lock_guard lock(mMutex);
    if (!mStreamReady && !SetupStream()) {
        return;
    }
    try {
        UINT32 queued = 0;
        Check(mClient->GetCurrentPadding(&queued));
        // Also keeps the unsigned subtraction below from wrapping.
        if (queued >= mBufferFrames) {
            return;
        }
        const size_t frameBytes = static_cast<size_t>(mStreamChannels) * sizeof(int16_t);
        const auto frames = static_cast<UINT32>(std::min<size_t>(mBufferFrames - queued, lengthBytes / frameBytes));
        if (frames > 0) {
            BYTE* data = nullptr;
            Check(mRenderClient->GetBuffer(frames, &data));
            std::memcpy(data, buffer, frames * frameBytes);
            Check(mRenderClient->ReleaseBuffer(frames, 0));
        }
        // Playback starts only once enough frames are queued, so the device does not run dry at
        // once.
        if (!mStarted && queued + frames > kStartThresholdFrames) {
            Check(mClient->Start());
            mStarted = true;
        }
    } catch (const HResultException& error) {
        SPDLOG_ERROR("WasapiAudioPlayer::DoPlay failed: {}", error.what());
    }
}

// A successful query hands out a counted reference, as COM requires.
HRESULT WasapiAudioPlayer::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == wasapi_host::IidOf<IUnknown>() || iid == wasapi_host::IidOf<IMMNotificationClient>()) {
        AddRef();
        *object = static_cast<IMMNotificationClient*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG WasapiAudioPlayer::AddRef() {
    return ++mNotificationRefs;
}

// Reaching zero deletes nothing: the player's owner ends its life, and the destructor unregisters
// the callback first.
ULONG WasapiAudioPlayer::Release() {
    return --mNotificationRefs;
}

HRESULT WasapiAudioPlayer::OnDeviceStateChanged(LPCWSTR, DWORD) {
    return S_OK;
}

HRESULT WasapiAudioPlayer::OnDeviceAdded(LPCWSTR) {
    return S_OK;
}

HRESULT WasapiAudioPlayer::OnDeviceRemoved(LPCWSTR) {
    return S_OK;
}

// Reacts only to the flow and role that SetupStream asks for. The old objects are left in place
// for the next Buffered or DoPlay to replace on its own thread.
HRESULT WasapiAudioPlayer::OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) {
    if (flow == eRender && role == eConsole) {
        std::lock_guard lock(mMutex);
        mStreamReady = false;
    }
    return S_OK;
}

HRESULT WasapiAudioPlayer::OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) {
    return S_OK;
}

} // namespace Corran
