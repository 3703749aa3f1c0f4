#pragma once
// Stand-in for the COM device and audio-client interfaces of the WASAPI player, on
// hosts without Windows (see platform.h). Names, types and values are Windows' own;
// only the members the player uses exist, and nothing here has a body: the tests
// implement the interfaces with their own fake devices. The COM base comes from the
// Direct3D stand-in, so both share one IUnknown.
#include "yarro/backends/d3d11_host/host_dxgi.h"

#define STDMETHODCALLTYPE

using UINT32 = uint32_t;
using REFERENCE_TIME = int64_t;

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using LPCGUID = const GUID*;

struct PROPERTYKEY {
    GUID fmtid;
    DWORD pid;
};

enum EDataFlow { eRender = 0, eCapture = 1, eAll = 2 };
enum ERole { eConsole = 0, eMultimedia = 1, eCommunications = 2 };
enum AUDCLNT_SHAREMODE { AUDCLNT_SHAREMODE_SHARED = 0, AUDCLNT_SHAREMODE_EXCLUSIVE = 1 };

constexpr DWORD CLSCTX_ALL = 0x17;
constexpr DWORD AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM = 0x80000000u;
constexpr DWORD AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY = 0x08000000u;
constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr DWORD KSAUDIO_SPEAKER_5POINT1 = 0x3F;
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);

#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)

struct WAVEFORMATEXTENSIBLE {
    WAVEFORMATEX Format;
    union {
        WORD wValidBitsPerSample;
        WORD wSamplesPerBlock;
        WORD wReserved;
    } Samples;
    DWORD dwChannelMask;
    GUID SubFormat;
};

struct IMMNotificationClient : IUnknown {
    static constexpr int kStandInIid = 200;
    virtual HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR deviceId) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR deviceId) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR deviceId) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY key) = 0;
};

struct IMMDevice : IUnknown {
    static constexpr int kStandInIid = 201;
    // The activation parameters (a PROPVARIANT on Windows) are always null here.
    virtual HRESULT Activate(REFIID iid, DWORD classContext, void* parameters, void** object) = 0;
};

struct IMMDeviceEnumerator : IUnknown {
    static constexpr int kStandInIid = 202;
    virtual HRESULT GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** device) = 0;
    virtual HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient* client) = 0;
    virtual HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient* client) = 0;
};

struct IAudioClient : IUnknown {
    static constexpr int kStandInIid = 203;
    virtual HRESULT Initialize(AUDCLNT_SHAREMODE shareMode, DWORD streamFlags, REFERENCE_TIME bufferDuration,
                               REFERENCE_TIME periodicity, const WAVEFORMATEX* format, LPCGUID session) = 0;
    virtual HRESULT GetBufferSize(UINT32* frames) = 0;
    virtual HRESULT GetCurrentPadding(UINT32* frames) = 0;
    virtual HRESULT Start() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetService(REFIID iid, void** object) = 0;
};

struct IAudioRenderClient : IUnknown {
    static constexpr int kStandInIid = 204;
    virtual HRESULT GetBuffer(UINT32 frames, BYTE** data) = 0;
    virtual HRESULT ReleaseBuffer(UINT32 frames, DWORD flags) = 0;
};

namespace wasapi_host {
template <typename T> IID IidOf() {
    return d3d11_host::IidOf<T>();
}
} // namespace wasapi_host
