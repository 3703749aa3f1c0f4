#pragma once
// The scripted answers and the records of the Win32, DXGI and Direct3D 11
// stand-in (hosts without Windows). A test resets it, scripts what the system
// would answer, drives a back-end and reads what was called. One process-wide
// recorder; main thread only.
#include "yarro/backends/d3d11_host/host_d3d11.h"

#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace d3d11_host {

// What the stand-in ExitProcess throws, so that a test sees the program end.
struct ProcessExit {
    UINT code;
};

struct MonitorScript {
    RECT rect;
    bool primary;
    // A display frequency of 0 makes the display-settings query fail.
    DWORD frequency;
};

struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

struct CompileRecord {
    std::string source;
    std::string entry;
    std::string target;
    UINT flags;
};

struct MapRecord {
    ID3D11Resource* resource;
    D3D11_MAP type;
};

struct VertexBinding {
    UINT stride;
    UINT offset;
};

struct DrawRecord {
    UINT vertexCount;
    UINT startVertex;
};

struct InputLayoutRecord {
    std::vector<std::string> semantics; // "NAME index format"
};

struct PresentRecord {
    UINT syncInterval;
    UINT flags;
};

struct Recorder {
    // Every call in order as "Name arguments".
    std::vector<std::string> calls;
    // How many recorded calls start with prefix.
    size_t Count(std::string_view prefix) const;
    // The recorded calls that start with prefix, in order.
    std::vector<std::string> Matching(std::string_view prefix) const;

    // Win32 answers.
    std::vector<MonitorScript> monitors;
    POINT cursor { 0, 0 };
    // ShowCursor's display counter.
    int cursorCounter = 0;
    bool windows8OrLater = true;
    bool windowMaximized = false;
    std::deque<MSG> messages;
    std::set<std::string> missingLibraries;
    DWORD lastError = ERROR_MOD_NOT_FOUND;
    std::string droppedFile;
    // GetRawInputData's answer.
    RAWINPUT currentInput {};
    // Each GetRawInputBuffer read takes the next batch of records (bytes as the
    // system lays them out, and the record count); a negative count fails the read
    // with lastError.
    struct RawBatch {
        std::vector<uint8_t> bytes;
        int count;
    };
    std::deque<RawBatch> rawBatches;
    uint32_t rawBufferReads = 0;
    std::vector<MessageBoxRecord> messageBoxes;
    // Names given to GetProcAddress that answer null ("CreateDXGIFactory2", ...).
    std::set<std::string> missingProcs;

    // DXGI answers and records.
    // The highest factory interface the factory answers to: 2, 4 or 5.
    int factoryVersion = 5;
    bool tearingSupported = true;
    // The swap chain answers to IDXGISwapChain2.
    bool swapChain2 = true;
    UINT clientWidth = 640;
    UINT clientHeight = 480;
    std::vector<PresentRecord> presents;
    std::vector<DXGI_SWAP_CHAIN_DESC1> swapChains;
    std::vector<UINT> swapChainLatencies;
    std::vector<UINT> deviceLatencies;
    uint32_t latencyWaits = 0;

    // Direct3D 11 answers and records; index 0 hardware, 1 software.
    HRESULT deviceResults[2] = { S_OK, S_OK };
    D3D_FEATURE_LEVEL deviceLevels[2] = { D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_11_0 };
    bool computeShaders = true;
    std::wstring adapterName = L"Stand-in Adapter";
    // Quality levels per sample count (index = count, 0..32).
    UINT qualityLevels[33] = {};
    // Entry points whose compilation fails ("VSMain", "PSMain", "CSMain").
    std::set<std::string> failingEntries;
    std::vector<CompileRecord> compiles;
    std::vector<D3D11_BUFFER_DESC> buffers;
    std::vector<D3D11_TEXTURE2D_DESC> textures;
    // The textures made, in order (valid while they live).
    std::vector<ID3D11Texture2D*> textureObjects;
    std::vector<D3D11_SAMPLER_DESC> samplers;
    std::vector<D3D11_BLEND_DESC> blendStates;
    std::vector<D3D11_DEPTH_STENCIL_DESC> depthStates;
    std::vector<D3D11_RASTERIZER_DESC> rasterizerStates;
    std::vector<InputLayoutRecord> inputLayouts;
    std::vector<MapRecord> maps;
    std::vector<VertexBinding> vertexBindings;
    std::vector<DrawRecord> draws;
    D3D11_VIEWPORT viewport {};
    D3D11_RECT scissor {};
    // Device calls that fail ("CreateBuffer", "CreateTexture2D",
    // "CreateShaderResourceView", "Map", "Present").
    std::set<std::string> failingCalls;
    // Objects of the stand-in device alive now.
    int liveObjects = 0;
};

Recorder& Host();
// A fresh recorder: no calls, default answers (quality levels for 1, 2, 4 and 8
// samples, one primary 1920 x 1080 monitor at 60 Hz).
void ResetHost();

// The bytes behind a buffer or texture of the stand-in device (a texture of one
// level, 4 bytes a texel, rows packed); null for other objects.
std::vector<uint8_t>* ResourceMemory(ID3D11Resource* resource);
// The resource a view of the stand-in device was made on.
ID3D11Resource* ViewResource(ID3D11View* view);
// Messages sent to the window procedure of a stand-in window, as the system sends them.
LRESULT SendToWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// The style and position last given to a stand-in window.
LONG_PTR WindowStyle(HWND window);

} // namespace d3d11_host
