#pragma once
// The display-list interpreter: runs the console's display lists into draw calls of
// a rendering back-end. One interpreter exists; the game window owns it and stores
// the process-wide reference (SetInstance) that every command handler reaches it
// through. Everything here runs on the main thread; nothing is locked.
#include "yarro/Gfx.h"
#include "yarro/interpreter_state.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

namespace Yarro {

class GfxRenderingAPI;
class GfxWindowBackend;
class GfxDebugger;

// Matrices that stand in for a display list's own during one run, keyed by the
// address of the matrix the list names.
using MtxReplacementMap = std::unordered_map<const Mtx*, MtxF>;
// A screen position in framebuffer pixels.
using GfxPixelPosition = std::pair<float, float>;

class Interpreter {
  public:
    Interpreter();
    virtual ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // The process-wide reference the command handlers use; the window stores it right
    // after creating the interpreter.
    static void SetInstance(std::weak_ptr<Interpreter> instance);
    // The interpreter of that reference, or null.
    static std::shared_ptr<Interpreter> GetInstance();

    // Opens the window through the window back-end and sets up the rendering back-end,
    // the framebuffers and the sizes; reads "gSettings.InternalResolution" and
    // "gSettings.MSAAValue". Both back-ends stay owned by the caller. When the window
    // does not open, the rendering back-end is left unstarted.
    void Init(GfxWindowBackend* windowBackend, GfxRenderingAPI* renderingApi, const char* title, bool startFullscreen,
              uint32_t width, uint32_t height, int32_t posX, int32_t posY);
    // Releases the upload buffer, the window and the converted textures.
    void Destroy();

    // Per-frame set-up of sizes and framebuffers. Nothing before Init.
    virtual void StartFrame();
    // Runs one display list to its end; a matrix whose address is a key of
    // replacements is replaced by the mapped matrix. replacements may be null.
    virtual void Run(Gfx* commands, const MtxReplacementMap* replacements);
    // A frame drawn without a display list.
    void RenderClearedFrame();
    // Ends the frame and presents it.
    virtual void EndFrame();
    // The rendering back-end; null before Init.
    virtual GfxRenderingAPI* GetCurrentRenderingAPI();

    void SetResolutionMultiplier(float multiplier);
    void SetMsaaLevel(uint32_t level);
    // Both are truncated to whole pixels.
    void SetNativeDimensions(float width, float height);
    // A change empties the converted-texture cache and counts a new state generation.
    void SetMipmaps(uint8_t enabled);
    // Switching it off empties the texture path cache.
    void SetHashLookupCaching(bool enabled);
    void SetGfxDebugger(std::shared_ptr<GfxDebugger> debugger);
    void SetTargetFps(int32_t fps);
    void SetMaxFrameLatency(int32_t latency);
    int32_t GetTargetFps();
    // The game render size.
    std::pair<uint32_t, uint32_t> GetDimensions() const;
    // Forgets every colour combiner and shader program.
    void ResetShaders();

    // Registers an offscreen framebuffer; returns its id.
    int CreateFrameBuffer(uint32_t width, uint32_t height, uint32_t nativeWidth, uint32_t nativeHeight, bool resize,
                          bool noAspectCorrection);
    // Depth read-back at a native screen position: Prepare queues it for the next
    // batched read, GetPixelDepth answers it (reading every queued position at once).
    void GetPixelDepthPrepare(float x, float y);
    uint16_t GetPixelDepth(float x, float y);

    // Resolves an address word: an even word is a host pointer, an odd one a segmented
    // address (base + offset when the segment's base is set, else the word itself).
    // A segment number above 15 is logged and answers 0.
    uintptr_t SegAddr(uint64_t word);
    // The same for words a handler dereferences: 0 as well for a segmented address
    // whose segment has no base.
    uintptr_t SegPointer(uint64_t word);

    // Vertex stage. Parameter bits are those of the loaded dialect.
    void GfxSpMatrix(uint8_t parameters, const Mtx* matrix);
    void GfxSpPopMatrix(uint32_t count);
    void GfxSpVertex(size_t count, size_t firstIndex, const Vtx* vertices);
    void GfxSpMovemem(uint8_t index, const void* data);
    void GfxSpMovememY3dex2(uint8_t index, uint8_t offset, const void* data);
    void GfxSpMoveWord(uint8_t index, uint16_t offset, uint64_t value, bool y3dex2);
    void GfxSpModifyVertex(uint16_t index, int16_t u, int16_t v);
    void GfxSpTexture(uint16_t scaleS, uint16_t scaleT, uint8_t tile, uint8_t level);
    void CalculateNormalDir(const LightRecord& light, float out[3]);
    // The start of every run: matrix depth, light count, look-at directions.
    void ResetFrameState();

    // Framebuffer and screen commands.
    void SetFramebuffer(int fbId);
    void ResetFramebuffer();
    void CopyFramebuffer(int dstId, int srcId, bool once, uint8_t* copied);
    void ReadFramebuffer(int fbId, bool swapBytes, uint16_t* destination, uint32_t width, uint32_t height);
    void SetScissor(uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry);
    void CalcAndSetViewport(const Vp* viewport);
    // Maps a rectangle in console coordinates (y the lower edge) into framebuffer pixels.
    void AdjustViewportOrScissor(GfxRect* rect);
    // Records the directory part of a resource path.
    void PushCd(const char* path);

    // Kept by the triangle, texture and combiner stages.
    // Draws and empties the triangle buffer.
    void Flush();
    void TextureCacheClear();
    void ReserveTextureCache(size_t entries);
    void ReleaseTmemTextures();
    void ClearTexturePathCache();
    void ClearColorCombiners();
    void ClearCustomShaderStack();

    QspState Qsp {};
    QdpState Qdp {};

    // Rendering state last sent to the back-end; zeroed so that the next draw sends it again.
    GfxRect SentViewport {};
    GfxRect SentScissor {};

    uint8_t Mipmaps = 1;
    uint32_t StateGeneration = 0;
    bool HashLookupCaching = true;

    // As the window back-end last reported them.
    uint32_t WindowWidth = 0;
    uint32_t WindowHeight = 0;
    int32_t WindowX = 0;
    int32_t WindowY = 0;

    GameDimensions CurDimensions { 1.0f, 0, 0, 0.0f };
    GameDimensions PrevDimensions { 1.0f, 0, 0, 0.0f };
    GameWindowViewport GameViewport {};
    NativeDimensions Native { 320, 240 };
    NativeDimensions PrevNative { 0, 0 };

    // Texture handle of the finished game picture shown by the GUI; 0 for none.
    uintptr_t GameFramebufferTexture = 0;
    uint32_t MsaaLevel = 1;

    // Triangle buffer of the triangle stage.
    static constexpr size_t kTriangleBufferFloats = 24576;
    std::unique_ptr<float[]> TriangleBuffer;
    size_t TriangleBufferLength = 0;
    size_t TriangleCount = 0;

    // Texture upload buffer: min(the back-end's largest texture, 8192) squared, 4 bytes a texel.
    std::unique_ptr<uint8_t[]> TextureUploadBuffer;
    size_t TextureUploadBufferSize = 0;

    uint64_t Segments[kSegmentCount] {};

    bool CustomFramebufferActive = false;
    bool RenderingOffscreen = false;
    // The registered framebuffer G_SETFB bound, or null.
    const FramebufferRecord* CurrentFramebuffer = nullptr;
    std::map<int, FramebufferRecord> Framebuffers;
    int GameFramebufferId = 0;
    int MsaaResolveFramebufferId = 0;

    std::set<GfxPixelPosition> PendingDepthReads;
    std::map<GfxPixelPosition, uint16_t> DepthResults;

    // Console addresses whose texture images sample a framebuffer (gfx_locked_call).
    std::unordered_map<uintptr_t, int> FramebufferTextureAddresses;

    const MtxReplacementMap* MatrixReplacements = nullptr;
    // G_MARKER sets it, G_ENDDL clears it.
    bool MarkerOn = false;

    // The sub-frame being drawn of the current game frame: commands meant for one
    // sub-frame act only when their number equals it. The frame presenter sets it.
    uint32_t CurrentInterpIndex = 0;
    uint32_t TargetInterpIndex = 0;
    float InterpFactor = 1.0f;

    GfxWindowBackend* WindowBackend = nullptr;
    GfxRenderingAPI* RenderingApi = nullptr;
    std::shared_ptr<GfxDebugger> Debugger;

  private:
    // The game render size scaled to the framebuffer it is drawn in, and the offset
    // of the game picture in the window.
    double ScaleX(double value) const;
    double ScaleY(double value) const;
    bool AddsViewportOffset() const;
    bool RenderSizeIsViewportSize() const;
    // Game render height / native height (1 without a native height).
    float RenderScale() const;
    // Where the game picture is drawn: the game framebuffer offscreen, else the window.
    int ScreenFramebuffer() const;
    void ApplyFramebufferSizes();
    void StartDrawing();
    void FinishDrawing();
    GfxPixelPosition AdjustPixelDepthCoordinates(float x, float y) const;
    MtxF& Top();
};

// Empties the converted-texture cache of the interpreter, if one exists.
void gfx_texture_cache_clear();
// Registers an offscreen framebuffer with the interpreter; 0 when there is none.
int gfx_create_framebuffer(uint32_t width, uint32_t height, uint32_t nativeWidth, uint32_t nativeHeight, bool resize,
                           bool noAspectCorrection);
// Texture images at address sample framebuffer fbId from now on.
void gfx_locked_call(uintptr_t address, int fbId);

} // namespace Yarro
