/*
 * Takes the place of the renderer and the window so that a test can drive the interpreter and read
 * back what it asked for. Both back-ends hold a reference to one GfxCallLog, so rendering and
 * window calls fall into a single sequence whose order can be checked across the two. A test sets
 * the answer fields first, runs the interpreter, then compares the log or looks in draws and
 * uploads for the bulk data.
 */
#pragma once
// Rendering and window back-ends that record every call the interpreter makes, with
// its arguments, into one shared log ("Name(arg, arg, ...)": numbers as fmt prints
// them, booleans as true and false). Draws keep a copy of their vertex floats and
// uploads a copy of their pixels. Answers come from plain fields the test sets.
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/backends/gfx_window_backend.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qztest {

class GfxCallLog {
  public:
    // The name and the argument text come in separately and are stored as a pair, which lets an
    // operation be picked by its name without cutting up the printed text.
    void Add(const std::string& name, const std::string& args);
    // Every call, in order.
    std::vector<std::string> Calls() const;
    // The calls of the named operations only, in order.
    std::vector<std::string> Calls(std::initializer_list<std::string> names) const;
    size_t Count(const std::string& name) const;
    // The ids (10 and above) of the G_SETFB probes drawn to, in order.
    std::vector<int> ProbeIds() const;
    // Reaches the log alone: draws and uploads belong to the rendering back-end, so a test that
    // starts a second phase has to empty those itself.
    void Clear();

  private:
    std::vector<std::pair<std::string, std::string>> mCalls;
};

// The floats per vertex are Buffer.size() / (3 * NumTris): 48 floats for 2 triangles make 8 per
// vertex. Rule out a NumTris of 0 before dividing.
struct RecordedDraw {
    std::vector<float> Buffer;
    size_t NumTris;
};

// The upload calls carry neither a tile nor a texture id, so Tile and TextureId have to come from
// the selection the back-end keeps in mCurrentTile and mBoundTextures; they mean something only
// when SelectTexture came before the upload.
struct RecordedUpload {
    int Tile;
    uint32_t TextureId;
    int Width;
    int Height;
    // -1 for UploadTexture.
    int Level;
    int NumLevels;
    // RGBA32 takes four bytes a pixel, so a 32 x 16 image is 32 * 16 * 4 = 2048 bytes.
    std::vector<uint8_t> Pixels;
};

// A program the recording back-end "compiled".
struct RecordedProgram : Yarro::ShaderProgram {
    uint64_t ShaderId0;
    uint64_t ShaderId1;
};

class RecordingRenderingApi : public Yarro::GfxRenderingAPI {
  public:
    // Only a reference is kept, so the log has to outlive the back-end.
    explicit RecordingRenderingApi(GfxCallLog& log) : mLog(log) {}

    // The handle GetFramebufferTextureId answers for a framebuffer.
    static uintptr_t FramebufferTexture(int fbId) { return 0x10000 + static_cast<uintptr_t>(fbId) * 16; }

    const char* GetName() override;
    int GetMaxTextureSize() override;
    Yarro::GfxClipParameters GetClipParameters() override;
    void UnloadShader(Yarro::ShaderProgram* program) override;
    void LoadShader(Yarro::ShaderProgram* program) override;
    void ClearShaderCache() override;
    Yarro::ShaderProgram* CreateAndLoadNewShader(uint64_t shaderId0, uint64_t shaderId1) override;
    Yarro::ShaderProgram* LookupShader(uint64_t shaderId0, uint64_t shaderId1) override;
    void ShaderGetInfo(Yarro::ShaderProgram* program, uint8_t* numInputs, bool usedTextures[2]) override;
    uint32_t NewTexture() override;
    void SelectTexture(int tile, uint32_t textureId) override;
    void UploadTexture(const uint8_t* rgba32Buf, int width, int height) override;
    void UploadTextureMipLevel(const uint8_t* rgba32Buf, int width, int height, int level, int numLevels) override;
    bool SupportsMipmaps() override;
    void SetSamplerParameters(int tile, bool linearFilter, uint32_t cms, uint32_t cmt) override;
    void SetDepthTestAndMask(bool depthTest, bool depthMask) override;
    void SetZmodeDecal(bool decal) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissor(int x, int y, int width, int height) override;
    void SetUseAlpha(bool useAlpha) override;
    // The buffer is the caller's and may be refilled for the next draw, so a draw can be examined
    // later only through a copy.
    void DrawTriangles(float buffer[], size_t bufferLength, size_t numTris) override;
    void Init() override;
    void OnResize() override;
    void StartFrame() override;
    void EndFrame() override;
    void FinishRender() override;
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
    std::map<Yarro::GfxPixelPosition, uint16_t>
    GetPixelDepth(int fbId, const std::set<Yarro::GfxPixelPosition>& coordinates) override;
    void* GetFramebufferTextureId(int fbId) override;
    void SelectTextureFb(int fbId) override;
    void DeleteTexture(uint32_t texId) override;
    void SetTextureFilter(Yarro::FilteringMode mode) override;
    Yarro::FilteringMode GetTextureFilter() override;
    void SetSrgbMode() override;
    void* GetTextureIdFromHandle(int id) override;
    void SetPrimitiveDepthParameter(float depth) override;
    void SetParameterBlock(const float params[4], float lodMax) override;

    // Answers.
    std::string name = "Recording";
    int maxTextureSize = 256;
    Yarro::GfxClipParameters clip { false, false };
    // This and shaderTextures match the out-parameters of ShaderGetInfo, numInputs and
    // usedTextures[2]. There is one set for the whole back-end, not one per program.
    uint8_t shaderInputs = 1;
    bool shaderTextures[2] = { false, false };
    // The depth GetPixelDepth answers at a position; unlisted positions read as depthElsewhere.
    std::map<Yarro::GfxPixelPosition, uint16_t> depths;
    uint16_t depthElsewhere = 0;
    // The pixels ReadFramebufferToCPU copies out (zeros past their end).
    std::vector<uint16_t> framebufferPixels;

    // Copies of what the interpreter handed over.
    std::vector<RecordedDraw> draws;
    std::vector<RecordedUpload> uploads;

  private:
    GfxCallLog& mLog;
    int mNextFramebuffer = 1;
    uint32_t mNextTexture = 1;
    int mCurrentTile = 0;
    // Indexed by tile, so a tile has to be 0 to 5; every slot starts at 0.
    uint32_t mBoundTextures[6] = {};
    Yarro::FilteringMode mFilter = Yarro::FILTER_THREE_POINT;
    // Owns the programs. The interpreter deals in raw ShaderProgram pointers, and since each
    // program is a heap object of its own, adding further entries does not move it; erasing its
    // entry ends it.
    std::map<std::pair<uint64_t, uint32_t>, std::unique_ptr<RecordedProgram>> mPrograms;
};

class RecordingWindowBackend : public Yarro::GfxWindowBackend {
  public:
    explicit RecordingWindowBackend(GfxCallLog& log) : mLog(log) {}

    void Init(const char* title, const char* apiName, bool startFullscreen, uint32_t width, uint32_t height,
              int32_t posX, int32_t posY) override;
    void Close() override;
    void SetKeyboardCallbacks(Yarro::KeyCallback onKeyDown, Yarro::KeyCallback onKeyUp,
                              Yarro::AllKeysUpCallback onAllKeysUp) override;
    void SetMouseCallbacks(Yarro::MouseButtonCallback onMouseButtonDown,
                           Yarro::MouseButtonCallback onMouseButtonUp) override;
    void SetFullscreenChangedCallback(Yarro::FullscreenChangedCallback onFullscreenChanged) override;
    void SetFullscreen(bool fullscreen) override;
    void GetActiveWindowRefreshRate(uint32_t& refreshRate) override;
    void SetCursorVisibility(bool visible) override;
    void SetMousePos(int32_t x, int32_t y) override;
    void GetMousePos(int32_t& x, int32_t& y) override;
    void GetMouseDelta(int32_t& x, int32_t& y) override;
    void GetMouseWheel(float& x, float& y) override;
    bool GetMouseState(uint32_t button) override;
    void SetMouseCapture(bool capture) override;
    bool IsMouseCaptured() override;
    // These parameters bear the names of the answer fields below and hide them, so a definition
    // that keeps the names reaches the fields through this->. The same goes for
    // GetActiveWindowRefreshRate.
    void GetDimensions(uint32_t& width, uint32_t& height, int32_t& posX, int32_t& posY) override;
    void SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) override;
    Corran::WindowRect GetPrimaryMonitorRect() override;
    void HandleEvents() override;
    bool StartFrame() override;
    void SwapBuffersBegin() override;
    void SwapBuffersEnd() override;
    double GetTime() override;
    int32_t GetTargetFps() override;
    void SetTargetFps(int32_t fps) override;
    void SetMaxFrameLatency(int32_t latency) override;
    const char* GetKeyName(int32_t scancode) override;
    bool CanDisableVsync() override;
    bool IsRunning() override;
    void Destroy() override;
    bool IsFullscreen() override;

    // Answers: the client area and position, the refresh rate and the clock.
    uint32_t width = 640;
    uint32_t height = 480;
    int32_t posX = 0;
    int32_t posY = 0;
    uint32_t refreshRate = 60;
    double time = 0.0;

  private:
    GfxCallLog& mLog;
};

// Both back-ends over one call log.
struct RecordingGfxBackend {
    // Declared first because members are built in declaration order and destroyed in reverse: the
    // log exists before the back-ends take their references and goes after them. The references
    // bind to this very object's log, so the whole has to stay where it was built.
    GfxCallLog log;
    RecordingRenderingApi api { log };
    RecordingWindowBackend window { log };
};

} // namespace qztest
