#pragma once
// The Direct3D 11 rendering API over the DXGI window back-end. It loads
// "d3d11.dll" and "D3DCompiler_47.dll" at run time, creates the device (hardware,
// then software), streams vertices through one 8 MiB ring buffer, compiles the HLSL
// generated from the shader templates (one vertex shader per distinct vertex stage)
// and flips the interpreter's bottom-left coordinates to Direct3D's top-left ones.
// Failed device calls raise Corran::HResultException; a missing system library or
// a failed buffer creation shows a message box first. Main thread only.
//
// With shader trials (gfx_shader_trial_gate.h), a program whose template a mod or a
// language pack brings reaches the compiler only once its trial passed; until then,
// or when it is refused, the program is built from the framework's own templates.
#include "yarro/ShaderIds.h"
#include "yarro/backends/com_ref.h"
#include "yarro/backends/d3d11_host/platform.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/backends/gfx_shader_trials.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Yarro {

class GfxWindowBackendDXGI;
class ShaderTrialGate;

// A Direct3D 11 program: its device objects and what its vertices and textures hold.
struct ShaderProgramD3D11 : ShaderProgram {
    ComRef<ID3D11VertexShader> vertex_shader;
    ComRef<ID3D11PixelShader> pixel_shader;
    ComRef<ID3D11InputLayout> input_layout;
    ComRef<ID3D11BlendState> blend_state;
    uint64_t shader_id0 = 0;
    uint64_t shader_id1 = 0;
    uint8_t input_count = 0;
    // Floats per vertex.
    uint8_t float_count = 0;
    bool uses_texture[2] = {};
    bool uses_mask[2] = {};
    bool uses_blend[2] = {};
    // False when no source could be generated or a custom template did not compile:
    // the program keeps its place in the table, and draws with it are skipped.
    bool usable = false;

    // The six texture slots in order: texture 0, texture 1, mask 0, mask 1, blend 0, blend 1.
    bool UsesSlot(int slot) const;
};

class GfxRenderingAPIDX11 : public GfxRenderingAPI {
  public:
    // The HLSL source of a program; numFloats receives its floats per vertex.
    // Nothing when no source could be generated.
    using ShaderSourceFunction =
        std::function<std::optional<std::string>(size_t& numFloats, const CCFeatures& features,
                                                  bool threePointFiltering, bool useSrgb)>;

    // Draws for the window back-end's swap chain. Sources come from the shader
    // templates unless another generator is given.
    explicit GfxRenderingAPIDX11(GfxWindowBackendDXGI* windowBackend, ShaderSourceFunction shaderSource = nullptr);
    ~GfxRenderingAPIDX11() override;

    const char* GetName() override;
    int GetMaxTextureSize() override;
    GfxClipParameters GetClipParameters() override;
    void UnloadShader(ShaderProgram* program) override;
    void LoadShader(ShaderProgram* program) override;
    void ClearShaderCache() override;
    // An unusable program when no source could be generated for the pair or a custom
    // template does not compile (logged); a default template that does not compile
    // shows the compiler's messages and raises Corran::HResultException.
    ShaderProgram* CreateAndLoadNewShader(uint64_t shaderId0, uint64_t shaderId1) override;
    ShaderProgram* LookupShader(uint64_t shaderId0, uint64_t shaderId1) override;
    void ShaderGetInfo(ShaderProgram* program, uint8_t* numInputs, bool usedTextures[2]) override;
    uint32_t NewTexture() override;
    void SelectTexture(int tile, uint32_t textureId) override;
    void UploadTexture(const uint8_t* rgba32Buf, int width, int height) override;
    void UploadTextureMipLevel(const uint8_t* rgba32Buf, int width, int height, int level, int numLevels) override;
    void SetSamplerParameters(int tile, bool linearFilter, uint32_t cms, uint32_t cmt) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissor(int x, int y, int width, int height) override;
    void SetUseAlpha(bool useAlpha) override;
    // A draw larger than the vertex ring is drawn in passes of whole triangles.
    void DrawTriangles(float buffer[], size_t bufferLength, size_t numTris) override;
    void Init() override;
    void StartFrame() override;
    void EndFrame() override;
    int CreateFramebuffer() override;
    void UpdateFramebufferParameters(int fbId, uint32_t width, uint32_t height, uint32_t msaaLevel, bool flipY,
                                     bool renderTarget, bool withDepthBuffer, bool depthReadable) override;
    void StartDrawToFramebuffer(int fbId, float noiseScale) override;
    void CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0,
                         int dstX1, int dstY1) override;
    void ClearFramebuffer(bool color, bool depth) override;
    void ClearDepthRegion(int x, int y, int width, int height) override;
    void ReadFramebufferToCPU(int fbId, uint32_t width, uint32_t height, uint16_t* rgba16Buf) override;
    void ResolveMSAAColorBuffer(int fbIdTarget, int fbIdSource) override;
    std::map<GfxPixelPosition, uint16_t> GetPixelDepth(int fbId,
                                                       const std::set<GfxPixelPosition>& coordinates) override;
    void* GetFramebufferTextureId(int fbId) override;
    void SelectTextureFb(int fbId) override;
    void DeleteTexture(uint32_t texId) override;
    void SetTextureFilter(FilteringMode mode) override;
    FilteringMode GetTextureFilter() override;
    void* GetTextureIdFromHandle(int id) override;
    // Something else (the GUI) drew on the device context with its own pipeline
    // state: the next draw binds program, buffers, views and states again.
    void ForgetBoundState();

    // The device factory the window back-end calls (hardware, then software).
    bool CreateDevice(bool software);
    // What the swap chain's owner calls before the swap chain's buffers change:
    // framebuffer 0's views go and every remembered device state is forgotten.
    void BeforeResize();

    ID3D11Device* GetDevice() const { return mDevice.Get(); }
    ID3D11DeviceContext* GetContext() const { return mContext.Get(); }
    D3D_FEATURE_LEVEL GetFeatureLevel() const { return mFeatureLevel; }
    // The frame counter the shaders see (0..150).
    uint32_t GetFrameCounter() const { return mFrameCounter; }
    // The colour texture's size and sample count of a framebuffer.
    struct FramebufferInfo {
        uint32_t width;
        uint32_t height;
        uint32_t msaaLevel;
        bool withDepthBuffer;
    };
    FramebufferInfo GetFramebufferInfo(int fbId) const;

  private:
    struct TextureData {
        ComRef<ID3D11Texture2D> texture;
        ComRef<ID3D11ShaderResourceView> resource_view;
        ComRef<ID3D11SamplerState> sampler_state;
        uint32_t width = 0;
        uint32_t height = 0;
        bool linear_filtering = false;
        uint32_t mip_levels = 0;
    };
    struct FramebufferData {
        ComRef<ID3D11RenderTargetView> render_target_view;
        ComRef<ID3D11DepthStencilView> depth_stencil_view;
        ComRef<ID3D11ShaderResourceView> depth_stencil_srv;
        uint32_t texture_id = 0;
        bool has_depth_buffer = false;
        uint32_t msaa_level = 1;
    };
    struct VertexShaderEntry {
        ComRef<ID3DBlob> blob;
        ComRef<ID3D11VertexShader> shader;
    };
    // Vertex-shader texts are compared byte by byte and hashed with FNV-1a.
    struct SourceHash {
        size_t operator()(const std::string& text) const;
    };

    // The compiled code. On failure: with recoverable, the failure text and the
    // compiler's messages are logged and nothing is answered; otherwise they are shown
    // and Corran::HResultException is raised.
    ComRef<ID3DBlob> Compile(const std::string& source, const char* entry, const char* target, UINT flags,
                             const char* failure, bool recoverable = false);
    // Enters a program into the table under its shader ids and makes it current.
    ShaderProgram* StoreProgram(ShaderProgramD3D11 program);
    // The program of a shader id pair, built whole; unusable (logged) when it cannot be.
    ShaderProgramD3D11 BuildProgram(uint64_t shaderId0, uint64_t shaderId1);
    // The source of the pair's program: the templates the archives serve, or the
    // framework's own in place of a mod's refused or not tried yet.
    std::optional<std::string> ProgramSource(uint64_t shaderId0, uint64_t shaderId1, const CCFeatures& features,
                                             size_t& numFloats);
    // Hands the templates of the archives mounted since the last frame to their trials.
    void ForeseeTemplates();
    // Builds the programs whose trials passed since the last frame from their own templates.
    void ApplyVerdicts();
    void CreateConstantBuffer(UINT size, ComRef<ID3D11Buffer>& buffer, const char* failure);
    void WriteBuffer(ID3D11Buffer* buffer, const void* data, size_t size);
    void ApplyDepthAndRasterizerState();
    void BindTextures();
    void DrawPass(const float* vertices, size_t bytes, size_t vertexCount, UINT stride);
    void CreateDepthReadBuffers(size_t count);
    bool HasFramebuffer(int fbId) const;

    GfxWindowBackendDXGI* mWindowBackend;
    ShaderSourceFunction mShaderSource;
    // Whether the sources come from the shader templates (and so may be a mod's).
    bool mFromTemplates = false;
    std::string mAdapterName;
    // Null without shader trials.
    std::unique_ptr<ShaderTrialGate> mTrialGate;
    // The programs built from the framework's own templates while the trial of their
    // own runs: what they wait on.
    struct AwaitedProgram {
        ShaderTemplateOrigin origin;
        ShaderTrialRequest request;
    };
    std::map<std::pair<uint64_t, uint64_t>, AwaitedProgram> mAwaited;
    uint64_t mVerdictsSeen = 0;

    ComRef<ID3D11Device> mDevice;
    ComRef<ID3D11DeviceContext> mContext;
    D3D_FEATURE_LEVEL mFeatureLevel = D3D_FEATURE_LEVEL_11_0;
    HMODULE mD3D11Module = nullptr;
    PFN_D3D11_CREATE_DEVICE mCreateDevice = nullptr;
    HMODULE mCompilerModule = nullptr;
    pD3DCompile mCompile = nullptr;
    uint32_t mMsaaQualityLevels[32] = {};

    ComRef<ID3D11Buffer> mVertexBuffer;
    size_t mVertexBufferPos = 0;
    ComRef<ID3D11Buffer> mPerFrameBuffer;
    ComRef<ID3D11Buffer> mPerDrawBuffer;
    ComRef<ID3D11Buffer> mPrimDepthBuffer;
    ComRef<ID3D11ComputeShader> mComputeShader;
    ComRef<ID3D11ComputeShader> mComputeShaderMS;
    ComRef<ID3DBlob> mComputeShaderMSBlob;

    std::map<std::pair<uint64_t, uint64_t>, ShaderProgramD3D11> mPrograms;
    std::unordered_map<std::string, VertexShaderEntry, SourceHash> mVertexShaders;
    ShaderProgramD3D11* mCurrentProgram = nullptr;
    ShaderProgramD3D11* mLastProgram = nullptr;
    UINT mLastStride = 0;
    ComRef<ID3D11BlendState> mLastBlendState;
    D3D11_PRIMITIVE_TOPOLOGY mLastTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    FilteringMode mFilterMode = FILTER_NONE;

    std::vector<TextureData> mTextures;
    std::vector<FramebufferData> mFramebuffers;
    ComRef<ID3D11DepthStencilState> mDepthStencilState;
    // The decal mode the depth-stencil state was built for; 0xFF until the first draw.
    uint8_t mDepthStateDecal = 0xFF;
    ComRef<ID3D11RasterizerState> mRasterizerState;
    int mCurrentTile = 0;
    uint32_t mCurrentTextureIds[6] = {};
    int mCurrentFramebuffer = 0;
    uint32_t mCurrentHeight = 0;
    ComRef<ID3D11ShaderResourceView> mLastResourceViews[6];
    ComRef<ID3D11SamplerState> mLastSamplers[6];
    uint32_t mFrameCounter = 0;
    float mNoiseScale = 0.0f;
    struct PerDrawGroup {
        uint32_t width;
        uint32_t height;
        uint32_t linear_filtering;
        uint32_t padding;
    };
    PerDrawGroup mPerDraw[6] = {};

    ComRef<ID3D11Buffer> mCoordBuffer;
    ComRef<ID3D11ShaderResourceView> mCoordBufferView;
    ComRef<ID3D11Buffer> mDepthOutputBuffer;
    ComRef<ID3D11UnorderedAccessView> mDepthOutputView;
    ComRef<ID3D11Buffer> mDepthReadbackBuffer;
    size_t mDepthBufferCapacity = 0;
    ComRef<ID3D11Texture2D> mReadbackTexture;
};

} // namespace Yarro
