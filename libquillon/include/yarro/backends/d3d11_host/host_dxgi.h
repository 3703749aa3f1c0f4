/*
 * Gives portable code the COM and DXGI shapes it compiles against: plain structs and enums for
 * data, and abstract interfaces for calls. A caller hands a typed pointer to IID_PPV_ARGS, which
 * turns it into the id and untyped output slot that QueryInterface, GetDevice and GetBuffer take.
 * The interfaces derive singly from one another, so a newer one serves wherever an older one is
 * expected, while going the other way needs QueryInterface.
 */
#pragma once
// Stand-in for the COM base and the DXGI interfaces the back-ends use, on hosts
// without Windows (see host_win32.h). Interfaces carry a stand-in interface id
// instead of a GUID; IID_PPV_ARGS works as on Windows.
#include "yarro/backends/d3d11_host/host_win32.h"

#include <type_traits>

// Equality looks at the number alone, so two interfaces sharing a value could not be told apart.
struct IID {
    int value;
    bool operator==(const IID& other) const { return value == other.value; }
};
using REFIID = const IID&;

namespace d3d11_host {
// Name lookup falls back to the base class, so an interface that declares no kStandInIid of its
// own would silently answer with its base's id.
template <typename T> constexpr IID IidOf() {
    return IID { T::kStandInIid };
}
// The cast converts nothing: whoever fills the slot must store a pointer already converted to T.
template <typename T> void** PpvArgs(T** pointer) {
    return reinterpret_cast<void**>(pointer);
}
} // namespace d3d11_host

// Yields two arguments. For IDXGISwapChain2* chain, &chain is a double pointer; stripping both
// levels gives IDXGISwapChain2, hence id 22. decltype does not evaluate pp, so its side effects
// happen once.
#define IID_PPV_ARGS(pp) d3d11_host::IidOf<std::remove_pointer_t<std::remove_pointer_t<decltype(pp)>>>(), d3d11_host::PpvArgs(pp)

struct IUnknown {
    static constexpr int kStandInIid = 1;
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    // Protected, so deleting through an IUnknown pointer does not compile; a holder gives up its
    // reference with Release.
    virtual ~IUnknown() = default;
};

enum DXGI_FORMAT : uint32_t {
    DXGI_FORMAT_UNKNOWN = 0,
    DXGI_FORMAT_R32G32B32A32_FLOAT = 2,
    DXGI_FORMAT_R32G32B32_FLOAT = 6,
    DXGI_FORMAT_R32G32_FLOAT = 16,
    DXGI_FORMAT_R8G8B8A8_UNORM = 28,
    // Typeless storage lets one texture be written through a D32_FLOAT depth view and read in a
    // shader through an R32_FLOAT view.
    DXGI_FORMAT_R32_TYPELESS = 39,
    DXGI_FORMAT_D32_FLOAT = 40,
    DXGI_FORMAT_R32_FLOAT = 41,
    DXGI_FORMAT_R24G8_TYPELESS = 44,
    DXGI_FORMAT_D24_UNORM_S8_UINT = 45,
    DXGI_FORMAT_R24_UNORM_X8_TYPELESS = 46,
    DXGI_FORMAT_R32_UINT = 42,
    DXGI_FORMAT_R16_UINT = 57,
};

struct DXGI_SAMPLE_DESC {
    UINT Count;
    UINT Quality;
};

using DXGI_USAGE = UINT;
constexpr DXGI_USAGE DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;

enum DXGI_SCALING { DXGI_SCALING_STRETCH = 0, DXGI_SCALING_NONE = 1 };
enum DXGI_SWAP_EFFECT { DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL = 3, DXGI_SWAP_EFFECT_FLIP_DISCARD = 4 };
enum DXGI_ALPHA_MODE { DXGI_ALPHA_MODE_UNSPECIFIED = 0 };
enum DXGI_SWAP_CHAIN_FLAG {
    DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT = 64,
    DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING = 2048,
};
enum DXGI_FEATURE { DXGI_FEATURE_PRESENT_ALLOW_TEARING = 0 };

// DXGI accepts this only with a sync interval of 0 and a swap chain created with
// DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING.
constexpr UINT DXGI_PRESENT_ALLOW_TEARING = 0x00000200;
constexpr UINT DXGI_MWA_NO_ALT_ENTER = 2;
constexpr UINT DXGI_CREATE_FACTORY_DEBUG = 1;

struct DXGI_SWAP_CHAIN_DESC1 {
    UINT Width;
    UINT Height;
    DXGI_FORMAT Format;
    BOOL Stereo;
    DXGI_SAMPLE_DESC SampleDesc;
    DXGI_USAGE BufferUsage;
    UINT BufferCount;
    DXGI_SCALING Scaling;
    DXGI_SWAP_EFFECT SwapEffect;
    DXGI_ALPHA_MODE AlphaMode;
    UINT Flags;
};

struct DXGI_ADAPTER_DESC {
    WCHAR Description[128];
};

struct DXGI_SWAP_CHAIN_FULLSCREEN_DESC;
struct IDXGIOutput;

struct IDXGIObject : IUnknown {
    static constexpr int kStandInIid = 10;
};

struct IDXGIAdapter : IDXGIObject {
    static constexpr int kStandInIid = 11;
    virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};

struct IDXGIDevice : IDXGIObject {
    static constexpr int kStandInIid = 12;
    virtual HRESULT GetAdapter(IDXGIAdapter** adapter) = 0;
};

struct IDXGIDevice1 : IDXGIDevice {
    static constexpr int kStandInIid = 13;
    virtual HRESULT SetMaximumFrameLatency(UINT maxLatency) = 0;
};

struct IDXGISwapChain : IDXGIObject {
    static constexpr int kStandInIid = 20;
    virtual HRESULT GetDevice(REFIID riid, void** device) = 0;
    virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
    virtual HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) = 0;
    // DXGI requires all references to the back buffers to be released first. A count of 0 or
    // DXGI_FORMAT_UNKNOWN keeps the present setting.
    virtual HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) = 0;
};

struct IDXGISwapChain1 : IDXGISwapChain {
    static constexpr int kStandInIid = 21;
    virtual HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) = 0;
};

struct IDXGISwapChain2 : IDXGISwapChain1 {
    static constexpr int kStandInIid = 22;
    virtual HRESULT SetMaximumFrameLatency(UINT maxLatency) = 0;
    virtual HANDLE GetFrameLatencyWaitableObject() = 0;
};

struct IDXGIFactory : IDXGIObject {
    static constexpr int kStandInIid = 30;
    virtual HRESULT MakeWindowAssociation(HWND window, UINT flags) = 0;
};

struct IDXGIFactory1 : IDXGIFactory {
    static constexpr int kStandInIid = 31;
};

struct IDXGIFactory2 : IDXGIFactory1 {
    static constexpr int kStandInIid = 32;
    virtual HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                           const DXGI_SWAP_CHAIN_FULLSCREEN_DESC* fullscreenDesc,
                                           IDXGIOutput* restrictToOutput, IDXGISwapChain1** swapChain) = 0;
};

// Derives straight from IDXGIFactory2, so id 33 stays unused.
struct IDXGIFactory4 : IDXGIFactory2 {
    static constexpr int kStandInIid = 34;
};

struct IDXGIFactory5 : IDXGIFactory4 {
    static constexpr int kStandInIid = 35;
    // The type behind data depends on feature; for tearing it is a BOOL, so size is 4.
    virtual HRESULT CheckFeatureSupport(DXGI_FEATURE feature, void* data, UINT size) = 0;
};
