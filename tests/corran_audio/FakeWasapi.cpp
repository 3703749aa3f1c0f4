/*
 * Implements the fake device chain: the enumerator hands out a device, the device an audio client,
 * and the client a render client, each created with one reference that belongs to the caller. All
 * of them work on one FakeSystem held by reference, so it must outlive them. Calls that can be
 * scripted to fail ask FakeSystem::Answer; where a counter comes before that question, failed
 * attempts are counted too. Rendered bytes pass from GetBuffer through a pending buffer to
 * ReleaseBuffer, which appends them to the shared record and raises the queue.
 */
#include "FakeWasapi.h"

#include <cstring>

namespace wasapitest {
namespace {

// Reference counting shared by the fakes; the object goes with its last reference.
template <typename Interface> class FakeObject : public Interface {
  public:
    explicit FakeObject(FakeSystem& system) : mSystem(system) { mSystem.liveObjects++; }
    virtual ~FakeObject() { mSystem.liveObjects--; }

    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++mRefs; }
    ULONG Release() override {
        // The count is copied out first, because mRefs no longer exists once the object has
        // deleted itself.
        const ULONG left = --mRefs;
        if (left == 0) {
            delete this;
        }
        return left;
    }

  protected:
    FakeSystem& mSystem;

  private:
    ULONG mRefs = 1;
};

class FakeRenderClient : public FakeObject<IAudioRenderClient> {
  public:
    FakeRenderClient(FakeSystem& system, int32_t channels) : FakeObject(system), mChannels(channels) {}

    HRESULT GetBuffer(UINT32 frames, BYTE** data) override {
        mSystem.getBufferCalls++;
        if (const HRESULT result = mSystem.Answer("GetBuffer"); FAILED(result)) {
            return result;
        }
        // Both counts are unsigned, so queuedFrames must not exceed bufferFrames or the difference
        // wraps. With 4,410 and 4,000, 410 frames are free and a request for 736 is refused.
        if (frames > mSystem.bufferFrames - mSystem.queuedFrames) {
            return static_cast<HRESULT>(0x88890006u); // the buffer is too large
        }
        // Two bytes per sample: 410 stereo frames take 1,640 bytes. The non-zero fill makes
        // samples the player left unwritten differ from silence in the record.
        mPending.assign(static_cast<size_t>(frames) * mChannels * 2, 0xCD);
        *data = mPending.data();
        return S_OK;
    }
    HRESULT ReleaseBuffer(UINT32 frames, DWORD) override {
        if (const HRESULT result = mSystem.Answer("ReleaseBuffer"); FAILED(result)) {
            return result;
        }
        // Only the released frames are taken, from the front of the pending buffer, so frames must
        // not exceed the count last given to GetBuffer.
        mSystem.rendered.insert(mSystem.rendered.end(), mPending.begin(),
                                mPending.begin() + static_cast<ptrdiff_t>(frames) * mChannels * 2);
        mSystem.queuedFrames += frames;
        return S_OK;
    }

  private:
    int32_t mChannels;
    std::vector<uint8_t> mPending;
};

class FakeAudioClient : public FakeObject<IAudioClient> {
  public:
    using FakeObject::FakeObject;

    HRESULT Initialize(AUDCLNT_SHAREMODE mode, DWORD flags, REFERENCE_TIME duration, REFERENCE_TIME periodicity,
                       const WAVEFORMATEX* format, LPCGUID session) override {
        if (mode != AUDCLNT_SHAREMODE_SHARED || periodicity != 0 || session != nullptr) {
            return E_INVALIDARG;
        }
        // cbSize decides how much is read: 0 copies the plain WAVEFORMATEX and leaves the
        // extension zero, 22 copies the extension as well.
        WAVEFORMATEXTENSIBLE copy {};
        std::memcpy(&copy, format, sizeof(WAVEFORMATEX) + format->cbSize);
        mSystem.formats.push_back(copy);
        mSystem.streamFlags.push_back(flags);
        mSystem.durations.push_back(duration);
        mChannels = format->nChannels;
        return mSystem.Answer("Initialize");
    }
    HRESULT GetBufferSize(UINT32* frames) override {
        *frames = mSystem.bufferFrames;
        return mSystem.Answer("GetBufferSize");
    }
    HRESULT GetCurrentPadding(UINT32* frames) override {
        *frames = mSystem.queuedFrames;
        return mSystem.Answer("GetCurrentPadding");
    }
    HRESULT Start() override {
        mSystem.starts++;
        return mSystem.Answer("Start");
    }
    HRESULT Stop() override {
        mSystem.stops++;
        return S_OK;
    }
    HRESULT GetService(REFIID iid, void** object) override {
        *object = nullptr;
        if (const HRESULT result = mSystem.Answer("GetService"); FAILED(result)) {
            return result;
        }
        // The channel count comes from Initialize; before that it is 0 and the render client would
        // hand out empty buffers.
        if (!(iid == d3d11_host::IidOf<IAudioRenderClient>())) {
            return E_NOINTERFACE;
        }
        *object = static_cast<IAudioRenderClient*>(new FakeRenderClient(mSystem, mChannels));
        return S_OK;
    }

  private:
    int32_t mChannels = 0;
};

class FakeDevice : public FakeObject<IMMDevice> {
  public:
    using FakeObject::FakeObject;

    HRESULT Activate(REFIID iid, DWORD classContext, void* parameters, void** object) override {
        *object = nullptr;
        if (const HRESULT result = mSystem.Answer("Activate"); FAILED(result)) {
            return result;
        }
        if (!(iid == d3d11_host::IidOf<IAudioClient>()) || classContext != CLSCTX_ALL || parameters != nullptr) {
            return E_INVALIDARG;
        }
        *object = static_cast<IAudioClient*>(new FakeAudioClient(mSystem));
        return S_OK;
    }
};

class FakeEnumerator : public FakeObject<IMMDeviceEnumerator> {
  public:
    using FakeObject::FakeObject;

    HRESULT GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** device) override {
        mSystem.endpointRequests++;
        *device = nullptr;
        if (const HRESULT result = mSystem.Answer("GetDefaultAudioEndpoint"); FAILED(result)) {
            return result;
        }
        if (flow != eRender || role != eConsole) {
            return E_INVALIDARG;
        }
        *device = new FakeDevice(mSystem);
        return S_OK;
    }
    HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient* client) override {
        if (const HRESULT result = mSystem.Answer("Register"); FAILED(result)) {
            return result;
        }
        mSystem.registrations++;
        mSystem.notificationClient = client;
        return S_OK;
    }
    HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient* client) override {
        // A pointer other than the registered one is still answered with S_OK, but it is not
        // counted and the registration stays.
        if (client == mSystem.notificationClient) {
            mSystem.unregistrations++;
            mSystem.notificationClient = nullptr;
        }
        return S_OK;
    }
};

} // namespace

HRESULT FakeSystem::Answer(const std::string& call) const {
    // Looked up at each call, so a test can change failures while a player is running. A name that
    // is not listed succeeds.
    const auto found = failures.find(call);
    return found != failures.end() ? found->second : S_OK;
}

Corran::WasapiSystem FakeSystem::System() {
    Corran::WasapiSystem system;
    // The lambdas capture this FakeSystem by address, so it must stay in place as long as the
    // player can call them.
    system.createEnumerator = [this](IMMDeviceEnumerator** enumerator) {
        *enumerator = nullptr;
        if (const HRESULT result = Answer("CreateEnumerator"); FAILED(result)) {
            return result;
        }
        enumeratorsCreated++;
        *enumerator = new FakeEnumerator(*this);
        return S_OK;
    };
    system.enterThread = [this] { threadEntries++; };
    return system;
}

} // namespace wasapitest
