/*
 * Draws the interpreter's triangles through a Direct3D 11 device and immediate context, on a
 * window and swap chain owned by the DXGI back-end. Init comes first, since it loads the libraries
 * and makes the device, the shared buffers and framebuffer 0, which stands for the swap chain's
 * back buffer. Programs are built from shader text, kept by their pair of ids and made current;
 * DrawTriangles then sends the requested depth, texture and program state and copies vertices into
 * a ring buffer. Textures and framebuffers are addressed by index, and a framebuffer's colour
 * image is an entry of the same texture table. The members holding the last bound state spare
 * repeated context calls, so whatever changes the context elsewhere must reset them too.
 */
#include "yarro/backends/gfx_direct3d11.h"

#include "corran/audio/HResultException.h"
#include "corran/utils/Fnv1a.h"
#include "gfx_framework_access.h"
#include "yarro/backends/gfx_direct3d11_rules.h"
#include "yarro/backends/gfx_direct3d_common.h"
#include "yarro/backends/gfx_dxgi.h"
#include "yarro/backends/gfx_shader_template.h"
#include "yarro/backends/gfx_shader_trial_gate.h"
#include "yarro/gui/Yarro3dGui.h"
#include "yarro/interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

// The three constant buffer sizes are multiples of 16 bytes, as Direct3D 11 demands. They must
// match what is copied in: four 32-bit values per frame, six slots of four 32-bit values per draw
// (6 * 16 = 96), and eight floats for the primitive depth and level of detail.
constexpr size_t kPerFrameSize = 16;
constexpr size_t kPerDrawSize = 96;
constexpr size_t kPrimDepthSize = 32;

void ThrowIfFailed(HRESULT result) {
    GfxWindowBackendDXGI::ThrowIfFailed(result);
}

template <typename Function> Function ProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

// The failure of a library or entry point lookup, never a success code.
HRESULT LastErrorResult() {
    const HRESULT result = HRESULT_FROM_WIN32(GetLastError());
    // HRESULT_FROM_WIN32 turns a last error of 0 into S_OK, which would slip past the failure
    // checks, so E_FAIL takes its place. An error of 126, module not found, becomes 0x8007007E and
    // is returned as it is.
    return FAILED(result) ? result : E_FAIL;
}

std::optional<std::string> TemplateShaderSource(size_t& numFloats, const CCFeatures& features,
                                                bool threePointFiltering, bool useSrgb) {
    return gfx_direct3d_common_build_shader(numFloats, features, false, threePointFiltering, useSrgb);
}

// A texture coordinate truncated to an integer; values past the integer range are clamped.
int32_t TruncateCoordinate(float value) {
    // Written as a negated comparison so that NaN, which compares false with everything, lands
    // here too and is told apart by value != value. NaN gives 0; the lowest integer and whatever
    // lies below it give the lowest integer.
    if (!(value > static_cast<float>(std::numeric_limits<int32_t>::min()))) {
        return value != value ? 0 : std::numeric_limits<int32_t>::min();
    }
    // The largest int32_t, 2147483647, has no exact float and rounds up to 2147483648.0f.
    // Comparing with >= therefore catches that value itself, whose cast to int32_t would be
    // undefined.
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

D3D11_TEXTURE2D_DESC TextureDesc(uint32_t width, uint32_t height, uint32_t levels, uint32_t samples,
                                 DXGI_FORMAT format, D3D11_USAGE usage, UINT bind, UINT cpuAccess) {
    D3D11_TEXTURE2D_DESC desc {};
    desc.Width = width;
    desc.Height = height;
    desc.MipLevels = levels;
    desc.ArraySize = 1;
    desc.Format = format;
    desc.SampleDesc.Count = samples;
    desc.SampleDesc.Quality = 0;
    desc.Usage = usage;
    desc.BindFlags = bind;
    desc.CPUAccessFlags = cpuAccess;
    desc.MiscFlags = 0;
    return desc;
}

// The last two arguments matter only for structured buffers, where the stride is the size of one
// element; the vertex and constant buffers leave both at zero.
D3D11_BUFFER_DESC BufferDesc(size_t size, D3D11_USAGE usage, UINT bind, UINT cpuAccess, UINT misc = 0,
                             UINT structureStride = 0) {
    D3D11_BUFFER_DESC desc {};
    desc.ByteWidth = static_cast<UINT>(size);
    desc.Usage = usage;
    desc.BindFlags = bind;
    desc.CPUAccessFlags = cpuAccess;
    desc.MiscFlags = misc;
    desc.StructureByteStride = structureStride;
    return desc;
}

} // namespace

// Six texture slots are laid out in pairs: 0 and 1 are the textures, 2 and 3 their masks, 4 and 5
// their blends. Slot 3, for example, reads used[1][1], which is uses_mask[1]. A slot outside 0 to
// 5 counts as unused.
bool ShaderProgramD3D11::UsesSlot(int slot) const {
    const bool* used[3] = { uses_texture, uses_mask, uses_blend };
    return slot >= 0 && slot < 6 && used[slot / 2][slot % 2];
}

// Hashes the whole shader text, so that programs with the same vertex text can find one shared
// vertex shader. On a 32-bit build the cast keeps the low half of the 64-bit hash.
size_t GfxRenderingAPIDX11::SourceHash::operator()(const std::string& text) const {
    return static_cast<size_t>(Corran::Fnv1a64(text));
}

GfxRenderingAPIDX11::GfxRenderingAPIDX11(GfxWindowBackendDXGI* windowBackend, ShaderSourceFunction shaderSource)
    : mWindowBackend(windowBackend),
      mShaderSource(shaderSource != nullptr ? std::move(shaderSource) : ShaderSourceFunction(TemplateShaderSource)),
      mFromTemplates(shaderSource == nullptr) {}

GfxRenderingAPIDX11::~GfxRenderingAPIDX11() = default;

const char* GfxRenderingAPIDX11::GetName() {
    return "DirectX 11";
}

// 16384 is the largest side of a 2D texture at feature level 11_0.
int GfxRenderingAPIDX11::GetMaxTextureSize() {
    return 16384;
}

GfxClipParameters GfxRenderingAPIDX11::GetClipParameters() {
    return { true, false };
}

// The order matters here: the window back-end calls back into CreateDevice through the loaded
// entry point, the swap chain needs the device that was accepted, and the buffers and shaders need
// it as well. Each required step throws when it fails, so a normal return means these objects
// exist.
void GfxRenderingAPIDX11::Init() {
    const HWND window = mWindowBackend->GetWindowHandle();
    mD3D11Module = LoadLibraryW(L"d3d11.dll");
    if (mD3D11Module == nullptr) {
        GfxWindowBackendDXGI::ThrowIfFailedWithMessage(LastErrorResult(), window, "d3d11.dll not found");
    }
    mCreateDevice = ProcAs<PFN_D3D11_CREATE_DEVICE>(GetProcAddress(mD3D11Module, "D3D11CreateDevice"));
    if (mCreateDevice == nullptr) {
        GfxWindowBackendDXGI::ThrowIfFailedWithMessage(LastErrorResult(), window, "d3d11.dll not found");
    }
    mCompilerModule = LoadLibraryW(L"D3DCompiler_47.dll");
    if (mCompilerModule == nullptr) {
        GfxWindowBackendDXGI::ThrowIfFailedWithMessage(LastErrorResult(), window, "D3DCompiler_47.dll not found");
    }
    mCompile = ProcAs<pD3DCompile>(GetProcAddress(mCompilerModule, "D3DCompile"));
    if (mCompile == nullptr) {
        GfxWindowBackendDXGI::ThrowIfFailedWithMessage(LastErrorResult(), window, "D3DCompiler_47.dll not found");
    }

    mWindowBackend->CreateFactoryAndDevice(false, 11, this, [](GfxRenderingAPIDX11* renderer, bool software) {
        return renderer->CreateDevice(software);
    });
    // The window back-end gets BeforeResize as a callback, so the references to the back buffer
    // can be let go when it has to resize the swap chain itself. BeforeResize tests for an empty
    // framebuffer table because none has been made at this point.
    mWindowBackend->CreateSwapChain(mDevice.Get(), [this] { BeforeResize(); });

    // The first framebuffer gets index 0, which UpdateFramebufferParameters treats as the swap
    // chain. Only the size is noted here; the back buffer texture is fetched at the first call
    // that asks for a render target.
    const int framebuffer = CreateFramebuffer();
    DXGI_SWAP_CHAIN_DESC1 swapChainDesc {};
    ThrowIfFailed(mWindowBackend->GetSwapChain()->GetDesc1(&swapChainDesc));
    TextureData& backBuffer = mTextures[mFramebuffers[framebuffer].texture_id];
    backBuffer.width = swapChainDesc.Width;
    backBuffer.height = swapChainDesc.Height;
    mFramebuffers[framebuffer].msaa_level = 1;

    // Entry count - 1 holds the quality levels for count samples, so 4 samples are found at index
    // 3. An entry of 0 means the device cannot multisample this colour format at that count.
    for (UINT count = 1; count <= 32; count++) {
        mDevice->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, count, &mMsaaQualityLevels[count - 1]);
    }

    const auto vertexDesc =
        BufferDesc(kD3D11VertexRingSize, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE);
    GfxWindowBackendDXGI::ThrowIfFailedWithMessage(
        mDevice->CreateBuffer(&vertexDesc, nullptr, mVertexBuffer.ReleaseAndGetAddressOf()), window,
        "Failed to create vertex buffer.");
    CreateConstantBuffer(kPerFrameSize, mPerFrameBuffer, "Failed to create per-frame constant buffer.");
    CreateConstantBuffer(kPerDrawSize, mPerDrawBuffer, "Failed to create per-draw constant buffer.");
    CreateConstantBuffer(kPrimDepthSize, mPrimDepthBuffer, "Failed to create per-prim-depth constant buffer.");
    // Starting at the ring's end leaves no room behind the position for the first draw's vertices.
    mVertexBufferPos = kD3D11VertexRingSize;

    auto computeBlob = Compile(kD3D11DepthReadShader, "CSMain", "cs_4_0", D3DCOMPILE_OPTIMIZATION_LEVEL2,
                               "Compute shader compilation failed");
    ThrowIfFailed(mDevice->CreateComputeShader(computeBlob->GetBufferPointer(), computeBlob->GetBufferSize(), nullptr,
                                               mComputeShader.ReleaseAndGetAddressOf()));
    // The multisampled variant is only compiled here. GetPixelDepth creates the shader object when
    // it first reads a multisampled framebuffer, so Init does not depend on the device accepting
    // the cs_4_1 target.
    mComputeShaderMSBlob = Compile(kD3D11DepthReadShaderMS, "CSMain", "cs_4_1", D3DCOMPILE_OPTIMIZATION_LEVEL2,
                                   "MSAA compute shader compilation failed");

    if (auto gui = BackendGui("gfx_dx11", false)) {
        gui->Init({ window, mContext.Get(), mDevice.Get(), 1 });
    }
    // The templates a mod brings are tried on this adapter first.
    if (mFromTemplates) {
        // Must follow device creation, because the gate is opened under the name of the adapter
        // that CreateDevice recorded.
        mTrialGate = ShaderTrialGate::Open(ShaderTrialDriverName({ "Direct3D 11", mAdapterName }));
    }
}

// The buffer is dynamic and writable by the CPU because WriteBuffer refills it by mapping. The
// size has to be a multiple of 16, or creation fails and the given message is reported.
void GfxRenderingAPIDX11::CreateConstantBuffer(UINT size, ComRef<ID3D11Buffer>& buffer, const char* failure) {
    const auto desc = BufferDesc(size, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE);
    GfxWindowBackendDXGI::ThrowIfFailedWithMessage(mDevice->CreateBuffer(&desc, nullptr, buffer.ReleaseAndGetAddressOf()),
                                                   mWindowBackend->GetWindowHandle(), failure);
}

// Tries one kind of driver, hardware or WARP, and reports whether it can be used. Everything is
// gathered in locals and stored in the members only after the verdict, so a rejected attempt
// leaves no device behind for a following one to trip over.
bool GfxRenderingAPIDX11::CreateDevice(bool software) {
    if (software) {
        SPDLOG_INFO("Using software renderer.");
    }
    ComRef<ID3D11Device> device;
    ComRef<ID3D11DeviceContext> context;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    // The null adapter means the default one, and the null list of feature levels lets Direct3D
    // pick the highest it supports from its own default list. The level obtained comes back in
    // level and later decides depth formats and sample counts.
    const HRESULT result =
        mCreateDevice(nullptr, software ? D3D_DRIVER_TYPE_WARP : D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                      D3D11_SDK_VERSION, device.ReleaseAndGetAddressOf(), &level, context.ReleaseAndGetAddressOf());

    std::string adapterName;
    bool computeShaders = false;
    if (SUCCEEDED(result)) {
        ComRef<IDXGIDevice> dxgiDevice;
        ComRef<IDXGIAdapter> adapter;
        DXGI_ADAPTER_DESC adapterDesc {};
        if (SUCCEEDED(device->QueryInterface(IID_PPV_ARGS(dxgiDevice.ReleaseAndGetAddressOf()))) &&
            SUCCEEDED(dxgiDevice->GetAdapter(adapter.ReleaseAndGetAddressOf())) &&
            SUCCEEDED(adapter->GetDesc(&adapterDesc))) {
            // One byte is held back from the conversion, so the zeroed array stays terminated even
            // when the name fills it. A character the current locale cannot express makes wcstombs
            // return -1, and the adapter name stays empty.
            char narrow[128] = {};
            if (std::wcstombs(narrow, adapterDesc.Description, sizeof(narrow) - 1) != static_cast<size_t>(-1)) {
                adapterName = narrow;
            }
        }
        SPDLOG_INFO("Using D3D adapter: {0}", adapterName);
        // Below level 10.1 compute support is not asked about and stays false. The depth read
        // shaders are compiled for the 4.x compute targets, which devices under level 11 offer
        // only as an option.
        if (level >= D3D_FEATURE_LEVEL_10_1) {
            D3D11_FEATURE_DATA_D3D10_X_HARDWARE_OPTIONS options {};
            if (SUCCEEDED(device->CheckFeatureSupport(D3D11_FEATURE_D3D10_X_HARDWARE_OPTIONS, &options,
                                                      sizeof(options)))) {
                computeShaders = options.ComputeShaders_Plus_RawAndStructuredBuffers_Via_Shader_4_x != 0;
            }
        }
    }

    const auto verdict = D3D11JudgeDevice(software, result, level, computeShaders, adapterName);
    if (!verdict.warning.empty()) {
        SPDLOG_WARN("{}", verdict.warning);
    }
    // A rejection is shown to the user but does not throw; the false return leaves the next step
    // to the window back-end.
    if (!verdict.accepted) {
        MessageBoxA(mWindowBackend->GetWindowHandle(), verdict.boxText.c_str(), "Warning", MB_OK | MB_ICONWARNING);
        return false;
    }
    mDevice = device;
    mContext = context;
    mFeatureLevel = level;
    mAdapterName = adapterName;
    return true;
}

// Compiles one entry point and has two ways to fail. With recoverable set, the compiler's messages
// are logged and an empty reference is returned, which the caller must test for. Without it, the
// messages appear in a box and an exception carries the HRESULT, so a returned blob need not be
// tested.
ComRef<ID3DBlob> GfxRenderingAPIDX11::Compile(const std::string& source, const char* entry, const char* target,
                                              UINT flags, const char* failure, bool recoverable) {
    ComRef<ID3DBlob> code;
    ComRef<ID3DBlob> errors;
    const HRESULT result = mCompile(source.data(), source.size(), nullptr, nullptr, nullptr, entry, target, flags, 0,
                                    code.ReleaseAndGetAddressOf(), errors.ReleaseAndGetAddressOf());
    if (FAILED(result)) {
        std::string messages;
        if (errors) {
            messages.assign(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize());
            // The error blob is text that may include its terminating zero; cutting the string at
            // the first zero keeps that byte out of the log line.
            messages.resize(std::strlen(messages.c_str()));
        }
        if (recoverable) {
            SPDLOG_ERROR("[gfx_dx11] {} (HRESULT {:#010x}): {}", failure, static_cast<uint32_t>(result), messages);
            return {};
        }
        MessageBoxA(mWindowBackend->GetWindowHandle(), messages.c_str(), "Error", MB_OK | MB_ICONERROR);
        throw Corran::HResultException(static_cast<int32_t>(result), failure);
    }
    return code;
}

void GfxRenderingAPIDX11::UnloadShader(ShaderProgram*) {}

// Only selects the program; DrawPass binds it when the next draw finds it differs from the one
// last bound. The pointer must come from this class, and a null one makes draws do nothing.
void GfxRenderingAPIDX11::LoadShader(ShaderProgram* program) {
    mCurrentProgram = static_cast<ShaderProgramD3D11*>(program);
}

// Both program pointers refer into the table being emptied, so they are reset with it. Keeping
// mLastProgram could also let a new program at the same address pass for one already bound.
// Nothing is drawn until a program is loaded again.
void GfxRenderingAPIDX11::ClearShaderCache() {
    mPrograms.clear();
    mAwaited.clear();
    mVertexShaders.clear();
    mLastProgram = nullptr;
    mCurrentProgram = nullptr;
}

// Even a program that could not be built is stored, with usable left false. LookupShader then
// finds it, so a broken shader is not compiled again for each draw.
ShaderProgram* GfxRenderingAPIDX11::CreateAndLoadNewShader(uint64_t shaderId0, uint64_t shaderId1) {
    return StoreProgram(BuildProgram(shaderId0, shaderId1));
}

// Picks the shader text for a pair of ids. Without a trial gate the source function alone decides.
// With one, a template that has an origin to be tried is used only once its trial has passed;
// while it waits or after it was refused, the text is built from the framework's own template and
// includes. The result is empty when no text could be built.
std::optional<std::string> GfxRenderingAPIDX11::ProgramSource(uint64_t shaderId0, uint64_t shaderId1,
                                                              const CCFeatures& features, size_t& numFloats) {
    const bool threePoint = mFilterMode == FILTER_THREE_POINT;
    if (mTrialGate == nullptr) {
        return mShaderSource(numFloats, features, threePoint, srgb_mode);
    }
    const auto customName = gfx_get_custom_shader_name(features.ShaderId);
    const std::string path = customName.has_value() ? *customName + kDirectXShaderTemplate.extension
                                                    : std::string(kDirectXShaderTemplate.defaultPath);
    // A path the gate refuses outright is not even read; control falls through to the framework
    // template.
    if (!mTrialGate->Refuses(path)) {
        std::vector<std::string> read;
        auto source = gfx_direct3d_common_build_shader(numFloats, features, false, threePoint, srgb_mode, customName,
                                                       &LoadShaderInclude, &read);
        // OriginOf looks at the files that were read for this source, the includes among them.
        // With no origin there is nothing to try, and the source goes back as it is, empty or not.
        const auto origin = source.has_value() ? mTrialGate->OriginOf(read) : std::nullopt;
        if (!origin.has_value()) {
            return source;
        }
        const ShaderTrialRequest request = D3D11TrialRequest(*source, features);
        switch (mTrialGate->Trials().Consider(*origin, request, ShaderTrialUse::Drawn)) {
            case ShaderTrials::Standing::Passed:
                return source;
            case ShaderTrials::Standing::Refused:
                break;
            case ShaderTrials::Standing::Waiting:
                // Noting the request under the ids lets ApplyVerdicts ask about it again and
                // rebuild this program once the verdict is in. Until then the framework template
                // below stands in for it.
                mAwaited[{ shaderId0, shaderId1 }] = { *origin, request };
                break;
        }
    }
    return gfx_direct3d_common_build_shader(numFloats, features, false, threePoint, srgb_mode, std::nullopt,
                                            &LoadFrameworkShaderInclude);
}

// Starts trials for newly found templates before any draw asks for them, using one sample set of
// features. The standing that Consider returns is not needed here, because ProgramSource asks
// again with the real features when a program is built.
void GfxRenderingAPIDX11::ForeseeTemplates() {
    const CCFeatures features = SampleShaderFeatures();
    for (const MountedTemplate& found : mTrialGate->NewTemplates(kDirectXShaderTemplate.extension)) {
        size_t numFloats = 0;
        std::string error;
        const auto source = gfx_direct3d_common_build_shader_from_text(
            numFloats, features, mFilterMode == FILTER_THREE_POINT, srgb_mode, found.origin.path, found.text, error);
        // What does not process as a template (an include, say) is tried where a
        // template names it.
        if (source.has_value() && numFloats == static_cast<size_t>(ExpectedVertexFloats(features))) {
            mTrialGate->Trials().Consider(found.origin, D3D11TrialRequest(*source, features), ShaderTrialUse::Foreseen);
        }
    }
}

// Rebuilds the programs whose trials have been decided since the last look. The generation number
// makes the usual frame cheap: while it is unchanged, no verdict is new and the waiting list is
// not walked.
void GfxRenderingAPIDX11::ApplyVerdicts() {
    const uint64_t generation = mTrialGate->Trials().Generation();
    if (generation == mVerdictsSeen) {
        return;
    }
    mVerdictsSeen = generation;
    // The keys are collected first because the second loop erases from mAwaited, and building a
    // program may add to it, neither of which may happen during a walk over it.
    std::vector<std::pair<uint64_t, uint64_t>> decided;
    for (const auto& [key, program] : mAwaited) {
        if (mTrialGate->Trials().Consider(program.origin, program.request, ShaderTrialUse::Drawn) !=
            ShaderTrials::Standing::Waiting) {
            decided.push_back(key);
        }
    }
    // Each is built again, now from its own template when its trial passed; the
    // program current stays current.
    for (const auto& key : decided) {
        // Erased before the rebuild, since ProgramSource may enter the same key again if it finds
        // another trial to wait for; erasing afterwards would lose that entry.
        mAwaited.erase(key);
        if (mPrograms.contains(key)) {
            // StoreProgram makes whatever it stores current, so the selection is put back. The
            // saved pointer stays good even when it is the rebuilt program, because the new
            // contents are assigned into the existing entry.
            ShaderProgramD3D11* const current = mCurrentProgram;
            StoreProgram(BuildProgram(key.first, key.second));
            mCurrentProgram = current;
        }
    }
}

// Builds a program completely or returns it with usable false, which DrawTriangles skips. A
// missing source, a wrong vertex layout and a custom template that does not compile end in the
// second way; a built-in shader that does not compile, or a Direct3D object that cannot be
// created, throws.
ShaderProgramD3D11 GfxRenderingAPIDX11::BuildProgram(uint64_t shaderId0, uint64_t shaderId1) {
    CCFeatures features {};
    gfx_cc_get_features(shaderId0, shaderId1, &features);
    ShaderProgramD3D11 program;
    program.shader_id0 = shaderId0;
    program.shader_id1 = shaderId1;
    program.input_count = static_cast<uint8_t>(features.NumInputs);
    for (int t = 0; t < 2; t++) {
        program.uses_texture[t] = features.UsedTextures[t];
        program.uses_mask[t] = features.UsedMasks[t];
        program.uses_blend[t] = features.UsedBlend[t];
    }
    size_t numFloats = 0;
    const auto source = ProgramSource(shaderId0, shaderId1, features, numFloats);
    if (!source) {
        SPDLOG_ERROR("[gfx_dx11] No shader source for the shader ids {:#018x} {:#018x}; its draws are skipped",
                     shaderId0, shaderId1);
        return program;
    }
    // A template whose vertex layout is not the one the interpreter writes would make
    // the draws read past the uploaded vertices.
    if (numFloats != static_cast<size_t>(ExpectedVertexFloats(features))) {
        SPDLOG_ERROR("[gfx_dx11] The vertex template of the shader ids {:#018x} {:#018x} declares {} floats per vertex "
                     "where the interpreter writes {}; its draws are skipped",
                     shaderId0, shaderId1, numFloats, ExpectedVertexFloats(features));
        return program;
    }
    // A user's template that does not compile costs its draws, not the program.
    const auto customName = gfx_get_custom_shader_name(features.ShaderId);
    const std::string failure = customName.has_value()
                                    ? fmt::format("The custom shader \"{}\" of the shader ids {:#018x} {:#018x} failed "
                                                  "to compile; its draws are skipped",
                                                  *customName, shaderId0, shaderId1)
                                    : std::string();

    // Vertex shaders are shared between programs by their text, so programs that differ only in
    // their pixel part compile and create the vertex shader once.
    const std::string vertexText(D3D11VertexShaderText(*source));
    auto cached = mVertexShaders.find(vertexText);
    ComRef<ID3DBlob> vertexBlob;
    if (cached == mVertexShaders.end()) {
        vertexBlob = Compile(vertexText, "VSMain", "vs_4_0", D3DCOMPILE_OPTIMIZATION_LEVEL2,
                             customName ? failure.c_str() : "Vertex shader compilation failed", customName.has_value());
        if (!vertexBlob) {
            return program;
        }
    }
    // Both stages are compiled before either shader object is created. A pixel shader that fails
    // therefore leaves no new entry in the vertex shader cache. The vertex stage is optimised
    // while the pixel stage skips optimisation.
    const auto pixelBlob =
        Compile(*source, "PSMain", "ps_4_0", D3DCOMPILE_SKIP_OPTIMIZATION,
                customName ? failure.c_str() : "Pixel shader compilation failed", customName.has_value());
    if (!pixelBlob) {
        return program;
    }

    if (cached == mVertexShaders.end()) {
        VertexShaderEntry entry;
        // The compiled code is kept beside the shader because CreateInputLayout checks the vertex
        // elements against the shader's input signature, also for later programs that reuse this
        // entry.
        entry.blob = vertexBlob;
        ThrowIfFailed(mDevice->CreateVertexShader(vertexBlob->GetBufferPointer(), vertexBlob->GetBufferSize(), nullptr,
                                                  entry.shader.ReleaseAndGetAddressOf()));
        cached = mVertexShaders.emplace(vertexText, entry).first;
    }
    program.vertex_shader = cached->second.shader;
    ThrowIfFailed(mDevice->CreatePixelShader(pixelBlob->GetBufferPointer(), pixelBlob->GetBufferSize(), nullptr,
                                             program.pixel_shader.ReleaseAndGetAddressOf()));

    const auto elements = D3D11InputElementsFor(features);
    ThrowIfFailed(mDevice->CreateInputLayout(elements.data(), static_cast<UINT>(elements.size()),
                                             cached->second.blob->GetBufferPointer(),
                                             cached->second.blob->GetBufferSize(),
                                             program.input_layout.ReleaseAndGetAddressOf()));
    const auto blendDesc = D3D11BlendDescFor(features.OptAlpha);
    ThrowIfFailed(mDevice->CreateBlendState(&blendDesc, program.blend_state.ReleaseAndGetAddressOf()));

    // The float count becomes the vertex stride in DrawTriangles, which is why it was compared
    // with the interpreter's layout above. It is narrowed to 8 bits, so it can hold at most 255
    // floats.
    program.float_count = static_cast<uint8_t>(numFloats);
    program.usable = true;
    return program;
}

// Puts the program in the table and makes it current, replacing an entry with the same ids in
// place so that pointers handed out earlier now see the new contents.
ShaderProgram* GfxRenderingAPIDX11::StoreProgram(ShaderProgramD3D11 program) {
    // Built whole before it joins the table, so a failure leaves no half-made program.
    const auto key = std::make_pair(program.shader_id0, program.shader_id1);
    auto existing = mPrograms.find(key);
    // An in-place replacement keeps its address, so DrawPass would take the new shaders for those
    // already bound. Forgetting the last program forces them to be bound.
    if (existing != mPrograms.end() && mLastProgram == &existing->second) {
        mLastProgram = nullptr;
    }
    ShaderProgramD3D11& stored = mPrograms[key] = std::move(program);
    mCurrentProgram = &stored;
    return &stored;
}

// A null result means the ids have not been built yet. A program that exists but cannot draw is
// returned like any other.
ShaderProgram* GfxRenderingAPIDX11::LookupShader(uint64_t shaderId0, uint64_t shaderId1) {
    auto found = mPrograms.find({ shaderId0, shaderId1 });
    return found != mPrograms.end() ? &found->second : nullptr;
}

void GfxRenderingAPIDX11::ShaderGetInfo(ShaderProgram* program, uint8_t* numInputs, bool usedTextures[2]) {
    const auto* d3dProgram = static_cast<ShaderProgramD3D11*>(program);
    *numInputs = d3dProgram->input_count;
    usedTextures[0] = d3dProgram->uses_texture[0];
    usedTextures[1] = d3dProgram->uses_texture[1];
}

// The id is the index of the new entry. CreateFramebuffer takes its ids from the same table, and
// DeleteTexture removes nothing, so an id keeps its meaning for the life of the renderer.
uint32_t GfxRenderingAPIDX11::NewTexture() {
    mTextures.emplace_back();
    return static_cast<uint32_t>(mTextures.size() - 1);
}

// Besides binding the texture to the slot, this makes the slot the target of the next upload, so
// it has to come before UploadTexture and UploadTextureMipLevel. Slots outside 0 to 5 are ignored.
void GfxRenderingAPIDX11::SelectTexture(int tile, uint32_t textureId) {
    if (tile < 0 || tile >= 6) {
        return;
    }
    mCurrentTile = tile;
    mCurrentTextureIds[tile] = textureId;
}

// Makes a new immutable-size texture and view for the selected id rather than writing into the old
// one, so the size may change freely. The new view differs from the one remembered, which makes
// BindTextures bind it at the next draw that uses it.
void GfxRenderingAPIDX11::UploadTexture(const uint8_t* rgba32Buf, int width, int height) {
    const uint32_t id = mCurrentTextureIds[mCurrentTile];
    if (width <= 0 || height <= 0 || id >= mTextures.size()) {
        return;
    }
    TextureData& texture = mTextures[id];
    const auto desc = TextureDesc(width, height, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_DEFAULT,
                                  D3D11_BIND_SHADER_RESOURCE, 0);
    D3D11_SUBRESOURCE_DATA data {};
    data.pSysMem = rgba32Buf;
    // Rows are packed with four bytes per pixel, so a texture 64 pixels wide has a pitch of 256
    // bytes.
    data.SysMemPitch = static_cast<UINT>(width) * 4;
    ThrowIfFailed(mDevice->CreateTexture2D(&desc, &data, texture.texture.ReleaseAndGetAddressOf()));
    ThrowIfFailed(
        mDevice->CreateShaderResourceView(texture.texture.Get(), nullptr, texture.resource_view.ReleaseAndGetAddressOf()));
    texture.width = static_cast<uint32_t>(width);
    texture.height = static_cast<uint32_t>(height);
}

// Level 0 must come first, as it creates the texture with room for the whole chain; the later
// levels are then copied into it one at a time. A level beyond the number declared with level 0 is
// dropped.
void GfxRenderingAPIDX11::UploadTextureMipLevel(const uint8_t* rgba32Buf, int width, int height, int level,
                                                int numLevels) {
    const uint32_t id = mCurrentTextureIds[mCurrentTile];
    if (width <= 0 || height <= 0 || level < 0 || id >= mTextures.size()) {
        return;
    }
    TextureData& texture = mTextures[id];
    if (level == 0) {
        texture.width = static_cast<uint32_t>(width);
        texture.height = static_cast<uint32_t>(height);
        texture.mip_levels = static_cast<uint32_t>(std::max(numLevels, 0));
        const auto desc = TextureDesc(width, height, texture.mip_levels, 1, DXGI_FORMAT_R8G8B8A8_UNORM,
                                      D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0);
        ThrowIfFailed(mDevice->CreateTexture2D(&desc, nullptr, texture.texture.ReleaseAndGetAddressOf()));
        ThrowIfFailed(mDevice->CreateShaderResourceView(texture.texture.Get(), nullptr,
                                                        texture.resource_view.ReleaseAndGetAddressOf()));
    }
    if (texture.texture && static_cast<uint32_t>(level) < texture.mip_levels) {
        // With a single array slice the subresource index equals the mip level. The width passed
        // in is that of this level, so level 1 of a 64 pixel wide texture has rows of 32 * 4 = 128
        // bytes.
        mContext->UpdateSubresource(texture.texture.Get(), static_cast<UINT>(level), nullptr, rgba32Buf,
                                    static_cast<UINT>(width) * 4, 0);
    }
}

// The sampler state is kept with the texture, not with the slot. A texture selected in two slots
// is therefore sampled in both with the parameters set last.
void GfxRenderingAPIDX11::SetSamplerParameters(int tile, bool linearFilter, uint32_t cms, uint32_t cmt) {
    if (tile < 0 || tile >= 6 || mCurrentTextureIds[tile] >= mTextures.size()) {
        return;
    }
    TextureData& texture = mTextures[mCurrentTextureIds[tile]];
    texture.linear_filtering = linearFilter;
    const auto desc = D3D11SamplerDescFor(linearFilter, mFilterMode, cms, cmt);
    ThrowIfFailed(mDevice->CreateSamplerState(&desc, texture.sampler_state.ReleaseAndGetAddressOf()));
}

// The conversion needs the height of the framebuffer being drawn to, so StartDrawToFramebuffer has
// to run before this and before SetScissor; the height of the previous framebuffer would be used
// otherwise.
void GfxRenderingAPIDX11::SetViewport(int x, int y, int width, int height) {
    const auto viewport = D3D11ViewportFor(x, y, width, height, mCurrentHeight);
    mContext->RSSetViewports(1, &viewport);
}

void GfxRenderingAPIDX11::SetScissor(int x, int y, int width, int height) {
    const auto rect = D3D11ScissorFor(x, y, width, height, mCurrentHeight);
    mContext->RSSetScissorRects(1, &rect);
}

void GfxRenderingAPIDX11::SetUseAlpha(bool) {
    // Blending belongs to the program's blend state.
}

// Mapping with discard throws away the buffer's old contents, so the data must supply all of the
// buffer, not just the part that changed. In return the GPU can go on reading the old copy without
// the CPU waiting for it.
void GfxRenderingAPIDX11::WriteBuffer(ID3D11Buffer* buffer, const void* data, size_t size) {
    D3D11_MAPPED_SUBRESOURCE mapped {};
    mContext->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
    if (mapped.pData != nullptr) {
        std::memcpy(mapped.pData, data, size);
    }
    mContext->Unmap(buffer, 0);
}

// Brings the context in line with the requested depth and decal state, creating new state objects
// only on a change. The reset value 0xFF matches no on or off request, so it forces both states to
// be set again.
void GfxRenderingAPIDX11::ApplyDepthAndRasterizerState() {
    // The comparison follows the decal mode too, so a decal switch alone rebuilds it.
    if (requested_depth_test != applied_depth_test || requested_depth_mask != applied_depth_mask ||
        requested_decal != mDepthStateDecal) {
        applied_depth_test = requested_depth_test;
        applied_depth_mask = requested_depth_mask;
        mDepthStateDecal = requested_decal;
        const auto desc = D3D11DepthStencilDescFor(requested_depth_test, requested_depth_mask, requested_decal);
        ThrowIfFailed(mDevice->CreateDepthStencilState(&desc, mDepthStencilState.ReleaseAndGetAddressOf()));
        mContext->OMSetDepthStencilState(mDepthStencilState.Get(), 0);
    }
    // Decal mode feeds two state objects, so each has its own record of the value it was built
    // with. Sharing one would let the depth block above hide the change from this one.
    if (requested_decal != applied_decal) {
        applied_decal = requested_decal;
        const float bias =
            requested_decal ? D3D11DecalSlopeBias(BackendCVarInteger("gSettings.ZFightingMode", 0), mCurrentHeight)
                            : 0.0f;
        const auto desc = D3D11RasterizerDescFor(bias);
        ThrowIfFailed(mDevice->CreateRasterizerState(&desc, mRasterizerState.ReleaseAndGetAddressOf()));
        mContext->RSSetState(mRasterizerState.Get());
    }
}

// Binds textures and samplers for the slots the current program reads and leaves the others as
// they are. It relies on DrawTriangles having checked that a program is current.
void GfxRenderingAPIDX11::BindTextures() {
    bool perDrawChanged = false;
    for (int slot = 0; slot < 6; slot++) {
        const uint32_t id = mCurrentTextureIds[slot];
        if (!mCurrentProgram->UsesSlot(slot) || id >= mTextures.size()) {
            continue;
        }
        TextureData& texture = mTextures[id];
        if (!(texture.resource_view == mLastResourceViews[slot])) {
            mContext->PSSetShaderResources(static_cast<UINT>(slot), 1, texture.resource_view.GetAddressOf());
            mLastResourceViews[slot] = texture.resource_view;
            if (mFilterMode == FILTER_THREE_POINT) {
                // Three-point filtering needs the texture's size and whether it is to be filtered
                // in the shader. A linear texture of 64 by 32 gives { 64, 32, 1, 0 }.
                mPerDraw[slot] = { texture.width, texture.height, texture.linear_filtering ? 1u : 0u, 0 };
                perDrawChanged = true;
            }
        }
        mContext->PSSetSamplers(static_cast<UINT>(slot), 1, texture.sampler_state.GetAddressOf());
        mLastSamplers[slot] = texture.sampler_state;
    }
    if (perDrawChanged) {
        // All six slots are written even when one changed, because the write discards the old
        // contents; mPerDraw keeps the values of the slots left alone.
        WriteBuffer(mPerDrawBuffer.Get(), mPerDraw, kPerDrawSize);
    }
}

// The buffer holds bufferLength floats making up numTris triangles in the current program's
// layout. State is brought up to date once, after which the vertices go out in one pass if they
// fit the ring, or in several.
void GfxRenderingAPIDX11::DrawTriangles(float buffer[], size_t bufferLength, size_t numTris) {
    // An unusable program (no source, or a custom one that did not compile) draws nothing.
    if (mCurrentProgram == nullptr || !mCurrentProgram->usable) {
        return;
    }
    // The stride in bytes also divides the ring offset in DrawPass, so zero has to be turned away
    // here. Ten floats per vertex give 40 bytes.
    const UINT stride = static_cast<UINT>(mCurrentProgram->float_count) * sizeof(float);
    if (stride == 0) {
        SPDLOG_ERROR("[gfx_dx11] A program without vertex inputs cannot draw");
        return;
    }
    ApplyDepthAndRasterizerState();
    BindTextures();
    // The eight floats go out as one block, so a change to either the primitive depth or the level
    // of detail sends both. The flags are cleared afterwards so that later draws with the same
    // values skip the write.
    if (prim_depth_changed || lod_changed) {
        const float primDepth[8] = { prim_depth,    lod_max,       0.0f,          0.0f,
                                     lod_params[0], lod_params[1], lod_params[2], lod_params[3] };
        WriteBuffer(mPrimDepthBuffer.Get(), primDepth, kPrimDepthSize);
        prim_depth_changed = false;
        lod_changed = false;
    }

    const size_t bytes = bufferLength * sizeof(float);
    if (bytes <= kD3D11VertexRingSize) {
        DrawPass(buffer, bytes, numTris * 3, stride);
        return;
    }
    // More than the ring holds: draw in passes of whole triangles, never past the ring's end.
    const size_t trianglesPerPass = D3D11TrianglesPerRingPass(stride, kD3D11VertexRingSize);
    // Zero means not even one triangle fits; going on would keep the loop below from ever
    // advancing.
    if (trianglesPerPass == 0) {
        SPDLOG_ERROR("[gfx_dx11] A triangle of {} bytes per vertex does not fit the vertex buffer", stride);
        return;
    }
    const size_t triangleFloats = 3 * static_cast<size_t>(mCurrentProgram->float_count);
    // With 10 floats per vertex a triangle takes 30 floats. If 100 triangles fit a pass, 250
    // triangles are drawn as 100, 100 and 50, starting at floats 0, 3000 and 6000.
    for (size_t drawn = 0; drawn < numTris;) {
        const size_t count = std::min(trianglesPerPass, numTris - drawn);
        const size_t firstFloat = drawn * triangleFloats;
        if (firstFloat >= bufferLength) {
            break;
        }
        // Limits the copy to what the caller's buffer still holds, so a triangle count larger than
        // the buffer does not cause reads past its end.
        const size_t floats = std::min(count * triangleFloats, bufferLength - firstFloat);
        DrawPass(buffer + firstFloat, floats * sizeof(float), count * 3, stride);
        drawn += count;
    }
}

// Copies the vertices into the ring, binds whatever changed since the last pass and draws. The
// vertices must fit the ring and the stride must not be zero, both of which DrawTriangles has seen
// to.
void GfxRenderingAPIDX11::DrawPass(const float* vertices, size_t bytes, size_t vertexCount, UINT stride) {
    const auto placement = D3D11PlaceInRing(mVertexBufferPos, stride, bytes, kD3D11VertexRingSize);
    D3D11_MAPPED_SUBRESOURCE mapped {};
    // No-overwrite promises Direct3D that bytes used by earlier draws are left alone, so there is
    // no wait for the GPU. When the placement asks for a discard, the driver supplies fresh memory
    // and the old vertices stay intact for draws still in flight.
    mContext->Map(mVertexBuffer.Get(), 0, placement.discard ? D3D11_MAP_WRITE_DISCARD : D3D11_MAP_WRITE_NO_OVERWRITE,
                  0, &mapped);
    if (mapped.pData != nullptr) {
        std::memcpy(static_cast<uint8_t*>(mapped.pData) + placement.offset, vertices, bytes);
    }
    mContext->Unmap(mVertexBuffer.Get(), 0);
    mVertexBufferPos = placement.offset + bytes;

    // The vertex buffer itself stays the same; it is bound again only because the stride is part
    // of the binding.
    if (stride != mLastStride) {
        mLastStride = stride;
        const UINT offset = 0;
        mContext->IASetVertexBuffers(0, 1, mVertexBuffer.GetAddressOf(), &stride, &offset);
    }
    if (mCurrentProgram != mLastProgram) {
        mContext->IASetInputLayout(mCurrentProgram->input_layout.Get());
        mContext->VSSetShader(mCurrentProgram->vertex_shader.Get(), nullptr, 0);
        mContext->PSSetShader(mCurrentProgram->pixel_shader.Get(), nullptr, 0);
        // Programs often share a blend state, so it is tracked apart from the program and may stay
        // bound when the shaders change.
        if (!(mCurrentProgram->blend_state == mLastBlendState)) {
            mContext->OMSetBlendState(mCurrentProgram->blend_state.Get(), nullptr, 0xFFFFFFFFu);
            mLastBlendState = mCurrentProgram->blend_state;
        }
        mLastProgram = mCurrentProgram;
    }
    if (mLastTopology != D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST) {
        mLastTopology = D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
        mContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    }
    // The buffer is bound at offset 0, so the place in the ring is given as a first vertex. This
    // needs an offset that is a multiple of the stride: 120 bytes at a stride of 40 start at
    // vertex 3.
    mContext->Draw(static_cast<UINT>(vertexCount), static_cast<UINT>(placement.offset / stride));
}

// Trials are started and their verdicts applied before the frame's draws, so programs are swapped
// between frames and not in the middle of one.
void GfxRenderingAPIDX11::StartFrame() {
    if (mTrialGate != nullptr) {
        ForeseeTemplates();
        ApplyVerdicts();
    }
    ID3D11Buffer* buffers[3] = { mPerFrameBuffer.Get(), mPerDrawBuffer.Get(), mPrimDepthBuffer.Get() };
    // Bound anew at each frame because BeforeResize clears the whole context state, these buffers
    // included. The order fixes the registers: per-frame in b0, per-draw in b1, primitive depth in
    // b2.
    mContext->PSSetConstantBuffers(0, 3, buffers);
    mFrameCounter = mFrameCounter >= kD3D11FrameCounterLast ? 0 : mFrameCounter + 1;
}

void GfxRenderingAPIDX11::EndFrame() {
    mContext->Flush();
}

bool GfxRenderingAPIDX11::HasFramebuffer(int fbId) const {
    return fbId >= 0 && static_cast<size_t>(fbId) < mFramebuffers.size();
}

// Adds a framebuffer and the texture entry that stands for its colour image, giving it only a
// sampler. UpdateFramebufferParameters must follow before it can be drawn to, since that is where
// the textures and views are made.
int GfxRenderingAPIDX11::CreateFramebuffer() {
    TextureData texture;
    const auto samplerDesc = D3D11FramebufferSamplerDesc(mFilterMode);
    ThrowIfFailed(mDevice->CreateSamplerState(&samplerDesc, texture.sampler_state.ReleaseAndGetAddressOf()));
    texture.linear_filtering = true;
    mTextures.push_back(texture);
    FramebufferData framebuffer;
    framebuffer.texture_id = static_cast<uint32_t>(mTextures.size() - 1);
    mFramebuffers.push_back(framebuffer);
    return static_cast<int>(mFramebuffers.size() - 1);
}

// Rebuilds only what the new parameters call for. The colour image is remade when the size, the
// sample count or its use as a target changes; the depth buffer also when it is newly wanted or
// its readability changes. Framebuffer 0 takes its image from the swap chain, and the others own
// theirs. A width or height of 0 is raised to 1.
void GfxRenderingAPIDX11::UpdateFramebufferParameters(int fbId, uint32_t width, uint32_t height, uint32_t msaaLevel,
                                                      bool, bool renderTarget, bool withDepthBuffer,
                                                      bool depthReadable) {
    if (!HasFramebuffer(fbId)) {
        return;
    }
    FramebufferData& framebuffer = mFramebuffers[fbId];
    TextureData& texture = mTextures[framebuffer.texture_id];
    width = std::max(width, 1u);
    height = std::max(height, 1u);
    // The requested sample count may be lowered to one the device offers. The reduced value is
    // compared and stored, so asking again for the same unsupported count does not rebuild
    // everything.
    const uint32_t samples =
        D3D11ReduceSampleCount(msaaLevel, mFeatureLevel < D3D_FEATURE_LEVEL_10_1, mMsaaQualityLevels);
    const bool changed = width != texture.width || height != texture.height || samples != framebuffer.msaa_level;

    if (changed || static_cast<bool>(framebuffer.render_target_view) != renderTarget) {
        bool makeView = true;
        if (fbId != 0) {
            // Only a single-sampled image can be read as an ordinary texture here. A multisampled
            // one gets no shader view and has to be resolved into another framebuffer before it is
            // sampled.
            const UINT bind = (samples == 1 ? D3D11_BIND_SHADER_RESOURCE : 0) | (renderTarget ? D3D11_BIND_RENDER_TARGET : 0);
            const auto desc = TextureDesc(width, height, 1, samples, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_DEFAULT,
                                          bind, 0);
            ThrowIfFailed(mDevice->CreateTexture2D(&desc, nullptr, texture.texture.ReleaseAndGetAddressOf()));
            if (samples == 1) {
                ThrowIfFailed(mDevice->CreateShaderResourceView(texture.texture.Get(), nullptr,
                                                                texture.resource_view.ReleaseAndGetAddressOf()));
            }
        } else if (!changed && !renderTarget) {
            // Nothing about the back buffer changed and no target view is wanted, so there is
            // nothing to fetch from the swap chain.
            makeView = false;
        } else if (changed || !texture.texture) {
            IDXGISwapChain1* swapChain = mWindowBackend->GetSwapChain();
            DXGI_SWAP_CHAIN_DESC1 swapChainDesc {};
            ThrowIfFailed(swapChain->GetDesc1(&swapChainDesc));
            if (swapChainDesc.Width != width || swapChainDesc.Height != height) {
                // Nothing may hold the back buffer while the swap chain resizes it.
                BeforeResize();
                // A buffer count of 0 and an unknown format keep the swap chain's present ones,
                // and the flags are passed back unchanged.
                ThrowIfFailed(swapChain->ResizeBuffers(0, width, height, DXGI_FORMAT_UNKNOWN, swapChainDesc.Flags));
            }
            ThrowIfFailed(swapChain->GetBuffer(0, IID_PPV_ARGS(texture.texture.ReleaseAndGetAddressOf())));
        }
        if (makeView && renderTarget) {
            ThrowIfFailed(mDevice->CreateRenderTargetView(texture.texture.Get(), nullptr,
                                                          framebuffer.render_target_view.ReleaseAndGetAddressOf()));
        }
        texture.width = width;
        texture.height = height;
    }

    if (!withDepthBuffer) {
        framebuffer.depth_stencil_view.Reset();
        framebuffer.depth_stencil_srv.Reset();
    } else if (changed || !framebuffer.has_depth_buffer ||
               static_cast<bool>(framebuffer.depth_stencil_srv) != depthReadable) {
        const bool below10 = mFeatureLevel < D3D_FEATURE_LEVEL_10_0;
        // The depth texture is typeless because the depth view and the shader view read the same
        // memory under different formats: D32_FLOAT and R32_FLOAT, or the 24-bit pair below
        // feature level 10.0.
        const auto desc = TextureDesc(width, height, 1, samples,
                                      below10 ? DXGI_FORMAT_R24G8_TYPELESS : DXGI_FORMAT_R32_TYPELESS,
                                      D3D11_USAGE_DEFAULT,
                                      D3D11_BIND_DEPTH_STENCIL | (depthReadable ? D3D11_BIND_SHADER_RESOURCE : 0), 0);
        ComRef<ID3D11Texture2D> depthTexture;
        ThrowIfFailed(mDevice->CreateTexture2D(&desc, nullptr, depthTexture.ReleaseAndGetAddressOf()));
        D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc {};
        viewDesc.Format = below10 ? DXGI_FORMAT_D24_UNORM_S8_UINT : DXGI_FORMAT_D32_FLOAT;
        viewDesc.ViewDimension = samples == 1 ? D3D11_DSV_DIMENSION_TEXTURE2D : D3D11_DSV_DIMENSION_TEXTURE2DMS;
        ThrowIfFailed(mDevice->CreateDepthStencilView(depthTexture.Get(), &viewDesc,
                                                      framebuffer.depth_stencil_view.ReleaseAndGetAddressOf()));
        // Dropped first, so that a depth buffer that is not readable ends without a shader view.
        // The test above takes the presence of this view as the record of depthReadable.
        framebuffer.depth_stencil_srv.Reset();
        if (depthReadable) {
            D3D11_SHADER_RESOURCE_VIEW_DESC resourceDesc {};
            resourceDesc.Format = below10 ? DXGI_FORMAT_R24_UNORM_X8_TYPELESS : DXGI_FORMAT_R32_FLOAT;
            resourceDesc.ViewDimension = samples == 1 ? D3D11_SRV_DIMENSION_TEXTURE2D : D3D11_SRV_DIMENSION_TEXTURE2DMS;
            resourceDesc.Texture2D.MostDetailedMip = 0;
            resourceDesc.Texture2D.MipLevels = static_cast<UINT>(-1);
            ThrowIfFailed(mDevice->CreateShaderResourceView(depthTexture.Get(), &resourceDesc,
                                                            framebuffer.depth_stencil_srv.ReleaseAndGetAddressOf()));
        }
    }
    framebuffer.msaa_level = samples;
    framebuffer.has_depth_buffer = withDepthBuffer;
}

// Makes a framebuffer the target of later draws and clears, and sets the height that the viewport,
// scissor and decal bias are worked out from. An unknown id leaves the previous target in place.
void GfxRenderingAPIDX11::StartDrawToFramebuffer(int fbId, float noiseScale) {
    if (!HasFramebuffer(fbId)) {
        return;
    }
    FramebufferData& framebuffer = mFramebuffers[fbId];
    mCurrentHeight = mTextures[framebuffer.texture_id].height;
    mContext->OMSetRenderTargets(1, framebuffer.render_target_view.GetAddressOf(),
                                 framebuffer.has_depth_buffer ? framebuffer.depth_stencil_view.Get() : nullptr);
    mCurrentFramebuffer = fbId;
    // The shader gets the inverse, so a scale of 4 is stored as 0.25. A scale of 0 cannot be
    // inverted and keeps the value from an earlier call.
    if (noiseScale != 0.0f) {
        mNoiseScale = 1.0f / noiseScale;
    }
    uint32_t perFrame[4] = { mFrameCounter, 0, 0, 0 };
    // The float's bits are copied unchanged into the second 32-bit word, next to the integer frame
    // counter in the first.
    std::memcpy(&perFrame[1], &mNoiseScale, sizeof(float));
    WriteBuffer(mPerFrameBuffer.Get(), perFrame, kPerFrameSize);
}

// Images of equal size are copied whole and the rectangles are ignored. Otherwise the source
// rectangle is copied without scaling to (dstX0, dstY0), provided D3D11CopyRegionFits agrees. A
// framebuffer without a texture yet is skipped.
void GfxRenderingAPIDX11::CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1,
                                          int dstX0, int dstY0, int dstX1, int dstY1) {
    if (!HasFramebuffer(fbDstId) || !HasFramebuffer(fbSrcId)) {
        return;
    }
    const FramebufferData& source = mFramebuffers[fbSrcId];
    const TextureData& sourceTexture = mTextures[source.texture_id];
    const TextureData& targetTexture = mTextures[mFramebuffers[fbDstId].texture_id];
    if (!sourceTexture.texture || !targetTexture.texture) {
        return;
    }
    if (sourceTexture.width == targetTexture.width && sourceTexture.height == targetTexture.height) {
        if (source.msaa_level > 1) {
            mContext->ResolveSubresource(targetTexture.texture.Get(), 0, sourceTexture.texture.Get(), 0,
                                         DXGI_FORMAT_R8G8B8A8_UNORM);
        } else {
            mContext->CopyResource(targetTexture.texture.Get(), sourceTexture.texture.Get());
        }
        return;
    }
    if (!D3D11CopyRegionFits(sourceTexture.width, sourceTexture.height, targetTexture.width, targetTexture.height,
                             srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1)) {
        return;
    }
    ComRef<ID3D11Texture2D> copySource = sourceTexture.texture;
    // Direct3D cannot copy part of a multisampled image, so it is first resolved into a temporary
    // texture of the same size. Replacing copySource drops only this local reference; the
    // framebuffer keeps its own texture.
    if (source.msaa_level > 1) {
        const auto desc = TextureDesc(sourceTexture.width, sourceTexture.height, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM,
                                      D3D11_USAGE_DEFAULT, 0, 0);
        ThrowIfFailed(mDevice->CreateTexture2D(&desc, nullptr, copySource.ReleaseAndGetAddressOf()));
        mContext->ResolveSubresource(copySource.Get(), 0, sourceTexture.texture.Get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    }
    D3D11_BOX box {};
    box.left = static_cast<UINT>(srcX0);
    box.top = static_cast<UINT>(srcY0);
    box.front = 0;
    // The right and bottom edges are exclusive, so a box from 0 to 320 covers 320 columns. front 0
    // and back 1 select the single depth layer of a 2D texture.
    box.right = static_cast<UINT>(srcX1);
    box.bottom = static_cast<UINT>(srcY1);
    box.back = 1;
    mContext->CopySubresourceRegion(targetTexture.texture.Get(), 0, static_cast<UINT>(dstX0),
                                    static_cast<UINT>(dstY0), 0, copySource.Get(), 0, &box);
}

// Clears the framebuffer last chosen by StartDrawToFramebuffer, to opaque black and to depth 1.0,
// the far end of the range. The whole image is cleared, since these calls do not heed the scissor
// rectangle; the stencil part is left alone.
void GfxRenderingAPIDX11::ClearFramebuffer(bool color, bool depth) {
    if (!HasFramebuffer(mCurrentFramebuffer)) {
        return;
    }
    FramebufferData& framebuffer = mFramebuffers[mCurrentFramebuffer];
    if (color && framebuffer.render_target_view) {
        const FLOAT black[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
        mContext->ClearRenderTargetView(framebuffer.render_target_view.Get(), black);
    }
    if (depth && framebuffer.has_depth_buffer && framebuffer.depth_stencil_view) {
        mContext->ClearDepthStencilView(framebuffer.depth_stencil_view.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
    }
}

// ClearDepthStencilView takes no rectangle, so the four arguments go unused and the whole depth
// buffer is cleared.
void GfxRenderingAPIDX11::ClearDepthRegion(int, int, int, int) {
    ClearFramebuffer(false, true);
}

// ResolveSubresource averages the samples of the source into a single-sampled target and cannot
// scale, so the caller has to keep both framebuffers at the same size.
void GfxRenderingAPIDX11::ResolveMSAAColorBuffer(int fbIdTarget, int fbIdSource) {
    if (!HasFramebuffer(fbIdTarget) || !HasFramebuffer(fbIdSource)) {
        return;
    }
    mContext->ResolveSubresource(mTextures[mFramebuffers[fbIdTarget].texture_id].texture.Get(), 0,
                                 mTextures[mFramebuffers[fbIdSource].texture_id].texture.Get(), 0,
                                 DXGI_FORMAT_R8G8B8A8_UNORM);
}

// Copies the colour image into a staging texture, which the CPU can map, and scales it from there
// to the width and height asked for as 16-bit pixels. Mapping straight after the copy makes the
// CPU wait for the GPU, so this is costly within a frame.
void GfxRenderingAPIDX11::ReadFramebufferToCPU(int fbId, uint32_t width, uint32_t height, uint16_t* rgba16Buf) {
    if (!HasFramebuffer(fbId) || width == 0 || height == 0 || rgba16Buf == nullptr) {
        return;
    }
    const TextureData& texture = mTextures[mFramebuffers[fbId].texture_id];
    if (!texture.texture) {
        return;
    }
    D3D11_TEXTURE2D_DESC desc {};
    texture.texture->GetDesc(&desc);
    D3D11_TEXTURE2D_DESC stagingDesc {};
    if (mReadbackTexture) {
        mReadbackTexture->GetDesc(&stagingDesc);
    }
    // The staging texture is kept between calls and replaced only when the framebuffer's size
    // differs, because CopyResource needs both sides to have the same dimensions.
    if (!mReadbackTexture || stagingDesc.Width != desc.Width || stagingDesc.Height != desc.Height) {
        stagingDesc = TextureDesc(desc.Width, desc.Height, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_STAGING, 0,
                                  D3D11_CPU_ACCESS_READ);
        ThrowIfFailed(mDevice->CreateTexture2D(&stagingDesc, nullptr, mReadbackTexture.ReleaseAndGetAddressOf()));
    }
    mContext->CopyResource(mReadbackTexture.Get(), texture.texture.Get());
    D3D11_MAPPED_SUBRESOURCE mapped {};
    ThrowIfFailed(mContext->Map(mReadbackTexture.Get(), 0, D3D11_MAP_READ, 0, &mapped));
    // The mapped row pitch is passed along because the driver may pad rows beyond width * 4 bytes.
    D3D11ScaleReadback(static_cast<const uint8_t*>(mapped.pData), mapped.RowPitch, desc.Width, desc.Height, width,
                       height, rgba16Buf);
    mContext->Unmap(mReadbackTexture.Get(), 0);
}

// Makes the buffers for a depth read of up to count pixels: coordinates going in, depths coming
// out, and a staging copy, since the CPU cannot map the output buffer itself. A coordinate is two
// 32-bit integers and a depth is one float, so 5 pixels need 40 and 20 bytes.
void GfxRenderingAPIDX11::CreateDepthReadBuffers(size_t count) {
    mCoordBufferView.Reset();
    mCoordBuffer.Reset();
    mDepthOutputView.Reset();
    mDepthOutputBuffer.Reset();
    mDepthReadbackBuffer.Reset();

    const UINT elements = static_cast<UINT>(count);
    const auto coordDesc = BufferDesc(count * 8, D3D11_USAGE_DYNAMIC, D3D11_BIND_SHADER_RESOURCE,
                                      D3D11_CPU_ACCESS_WRITE, D3D11_RESOURCE_MISC_BUFFER_STRUCTURED, 8);
    ThrowIfFailed(mDevice->CreateBuffer(&coordDesc, nullptr, mCoordBuffer.ReleaseAndGetAddressOf()));
    D3D11_SHADER_RESOURCE_VIEW_DESC coordViewDesc {};
    coordViewDesc.Format = DXGI_FORMAT_UNKNOWN;
    coordViewDesc.ViewDimension = D3D11_SRV_DIMENSION_BUFFER;
    coordViewDesc.Buffer.FirstElement = 0;
    coordViewDesc.Buffer.NumElements = elements;
    ThrowIfFailed(mDevice->CreateShaderResourceView(mCoordBuffer.Get(), &coordViewDesc,
                                                    mCoordBufferView.ReleaseAndGetAddressOf()));

    const auto outputDesc = BufferDesc(count * 4, D3D11_USAGE_DEFAULT, D3D11_BIND_UNORDERED_ACCESS, 0,
                                       D3D11_RESOURCE_MISC_BUFFER_STRUCTURED, 4);
    ThrowIfFailed(mDevice->CreateBuffer(&outputDesc, nullptr, mDepthOutputBuffer.ReleaseAndGetAddressOf()));
    D3D11_UNORDERED_ACCESS_VIEW_DESC outputViewDesc {};
    outputViewDesc.Format = DXGI_FORMAT_UNKNOWN;
    outputViewDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    outputViewDesc.Buffer.FirstElement = 0;
    outputViewDesc.Buffer.NumElements = elements;
    ThrowIfFailed(mDevice->CreateUnorderedAccessView(mDepthOutputBuffer.Get(), &outputViewDesc,
                                                     mDepthOutputView.ReleaseAndGetAddressOf()));

    const auto readbackDesc = BufferDesc(count * 4, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ);
    ThrowIfFailed(mDevice->CreateBuffer(&readbackDesc, nullptr, mDepthReadbackBuffer.ReleaseAndGetAddressOf()));
    mDepthBufferCapacity = count;
}

// Reads the depth at a set of positions with a compute shader and returns one 16-bit value for
// each. Nothing is read for an unknown framebuffer or an empty set. The framebuffer needs a depth
// buffer made with depthReadable, as the shader reads through that view.
std::map<GfxPixelPosition, uint16_t> GfxRenderingAPIDX11::GetPixelDepth(int fbId,
                                                                        const std::set<GfxPixelPosition>& coordinates) {
    std::map<GfxPixelPosition, uint16_t> depths;
    if (!HasFramebuffer(fbId) || coordinates.empty()) {
        return depths;
    }
    const size_t count = coordinates.size();
    // The buffers only grow, so a smaller set reuses them and fills just the front part.
    if (mDepthBufferCapacity < count) {
        CreateDepthReadBuffers(count);
    }
    const FramebufferData& framebuffer = mFramebuffers[fbId];
    const TextureData& texture = mTextures[framebuffer.texture_id];
    const bool multisampled = framebuffer.msaa_level > 1;
    if (multisampled && !mComputeShaderMS) {
        ThrowIfFailed(mDevice->CreateComputeShader(mComputeShaderMSBlob->GetBufferPointer(),
                                                   mComputeShaderMSBlob->GetBufferSize(), nullptr,
                                                   mComputeShaderMS.ReleaseAndGetAddressOf()));
    }
    mContext->CSSetShader(multisampled ? mComputeShaderMS.Get() : mComputeShader.Get(), nullptr, 0);
    mContext->CSSetUnorderedAccessViews(0, 1, mDepthOutputView.GetAddressOf(), nullptr);

    D3D11_MAPPED_SUBRESOURCE mapped {};
    ThrowIfFailed(mContext->Map(mCoordBuffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped));
    auto* coords = static_cast<int32_t*>(mapped.pData);
    size_t index = 0;
    for (const auto& [x, y] : coordinates) {
        coords[index * 2] = TruncateCoordinate(x);
        // Positions count rows from the bottom, while the texture counts them from the top. At a
        // height of 240, y = 0 becomes row 239, and y = 10.5 becomes 228.5, truncated to 228.
        coords[index * 2 + 1] = TruncateCoordinate(static_cast<float>(texture.height) - 1.0f - y);
        index++;
    }
    mContext->Unmap(mCoordBuffer.Get(), 0);

    // The depth texture cannot be read while it is bound for drawing.
    mContext->OMSetRenderTargets(0, nullptr, nullptr);
    ID3D11ShaderResourceView* views[2] = { framebuffer.depth_stencil_srv.Get(), mCoordBufferView.Get() };
    mContext->CSSetShaderResources(0, 2, views);
    // One thread group is started per coordinate, so entries left over from a larger earlier read
    // are not asked for.
    mContext->Dispatch(static_cast<UINT>(count), 1, 1);
    mContext->CopyResource(mDepthReadbackBuffer.Get(), mDepthOutputBuffer.Get());
    ThrowIfFailed(mContext->Map(mDepthReadbackBuffer.Get(), 0, D3D11_MAP_READ, 0, &mapped));
    const auto* values = static_cast<const float*>(mapped.pData);
    index = 0;
    // The set is walked in the same sorted order as when the coordinates were written, which is
    // what ties each result to its position.
    for (const auto& position : coordinates) {
        depths[position] = D3D11DepthToU16(values[index++]);
    }
    mContext->Unmap(mDepthReadbackBuffer.Get(), 0);

    // The depth view must be unbound here, or Direct3D would refuse to bind the same texture for
    // depth testing alongside it.
    ID3D11ShaderResourceView* noViews[2] = { nullptr, nullptr };
    mContext->CSSetShaderResources(0, 2, noViews);
    ID3D11UnorderedAccessView* noOutput = nullptr;
    mContext->CSSetUnorderedAccessViews(0, 1, &noOutput, nullptr);
    return depths;
}

void* GfxRenderingAPIDX11::GetFramebufferTextureId(int fbId) {
    return HasFramebuffer(fbId) ? GetTextureIdFromHandle(static_cast<int>(mFramebuffers[fbId].texture_id)) : nullptr;
}

// The id given out is the raw shader resource view pointer. The texture table still owns it, so it
// must be asked for again after the texture is uploaded or resized. It is null for an unknown id
// or a texture without a view.
void* GfxRenderingAPIDX11::GetTextureIdFromHandle(int id) {
    return id >= 0 && static_cast<size_t>(id) < mTextures.size() ? mTextures[id].resource_view.Get() : nullptr;
}

// Makes the next draw bind everything again, for use after other code has changed the context. The
// values chosen cannot match a real draw: a stride of 0 is turned away before drawing, and 0xFF is
// neither on nor off.
void GfxRenderingAPIDX11::ForgetBoundState() {
    mLastProgram = nullptr;
    mLastStride = 0;
    mLastBlendState.Reset();
    mLastTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    for (size_t slot = 0; slot < std::size(mLastResourceViews); slot++) {
        mLastResourceViews[slot].Reset();
        mLastSamplers[slot].Reset();
    }
    applied_depth_test = 0xFF;
    applied_depth_mask = 0xFF;
    applied_decal = 0xFF;
}

// Puts a framebuffer's colour image in slot 0, as if its texture had been selected there. Slot 0
// also becomes the current tile, so SelectTexture has to be called before another texture is
// uploaded.
void GfxRenderingAPIDX11::SelectTextureFb(int fbId) {
    if (!HasFramebuffer(fbId)) {
        return;
    }
    mCurrentTile = 0;
    mCurrentTextureIds[0] = mFramebuffers[fbId].texture_id;
}

void GfxRenderingAPIDX11::DeleteTexture(uint32_t) {
    // Textures live until the back-end is destroyed.
}

// Sampler states are built with the filter mode in force at the time, so the texture cache is
// emptied to have textures set up again under the new one.
void GfxRenderingAPIDX11::SetTextureFilter(FilteringMode mode) {
    mFilterMode = mode;
    gfx_texture_cache_clear();
}

FilteringMode GfxRenderingAPIDX11::GetTextureFilter() {
    return mFilterMode;
}

// Lets go of the back buffer, because ResizeBuffers fails while any reference to it is left. The
// view and texture are released, ClearState unbinds them from the context, and Flush makes
// Direct3D carry out the destruction it puts off. UpdateFramebufferParameters fetches the new
// buffer afterwards.
void GfxRenderingAPIDX11::BeforeResize() {
    if (!mFramebuffers.empty()) {
        mFramebuffers[0].render_target_view.Reset();
        mTextures[mFramebuffers[0].texture_id].texture.Reset();
    }
    mContext->ClearState();
    mContext->Flush();
    // ClearState has emptied the context, so each record of what is bound is reset with it; one
    // left behind would make a later draw skip a binding it needs.
    mLastProgram = nullptr;
    mLastStride = 0;
    mLastBlendState.Reset();
    for (int slot = 0; slot < 6; slot++) {
        mLastResourceViews[slot].Reset();
        mLastSamplers[slot].Reset();
    }
    applied_depth_test = 0xFF;
    applied_depth_mask = 0xFF;
    applied_decal = 0xFF;
    mDepthStateDecal = 0xFF;
    mLastTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
}

// An unknown id gives zeros and no depth buffer. The sample count reported is the reduced one in
// use, which may be lower than the one requested.
GfxRenderingAPIDX11::FramebufferInfo GfxRenderingAPIDX11::GetFramebufferInfo(int fbId) const {
    if (!HasFramebuffer(fbId)) {
        return { 0, 0, 0, false };
    }
    const auto& framebuffer = mFramebuffers[fbId];
    const auto& texture = mTextures[framebuffer.texture_id];
    return { texture.width, texture.height, framebuffer.msaa_level, framebuffer.has_depth_buffer };
}

} // namespace Yarro
