#pragma once
// The display-list interpreter: runs the console's display lists into draw calls of
// a rendering back-end. One interpreter exists; the game window owns it and stores
// the process-wide reference (SetInstance) that every command handler reaches it
// through. Everything here runs on the main thread; nothing is locked.
#include "yarro/Gfx.h"
#include "yarro/interpreter_combiner.h"
#include "yarro/interpreter_state.h"
#include "yarro/sprite_records.h"
#include "yarro/texture_cache.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Yarro {

class GfxRenderingAPI;
class GfxWindowBackend;
class GfxDebugger;
class Texture;
struct TextureUnitSizes;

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
    // Releases an offscreen framebuffer made by CreateFrameBuffer: its storage shrinks to
    // one pixel, the texture addresses bound to it are forgotten and its id is given to
    // the next CreateFrameBuffer. Nothing for an id it did not make.
    void ReleaseFrameBuffer(int fbId);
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
    void ClearTextureCache();
    void ReserveTextureCache(size_t entries);
    void ReleaseTmemTextures();
    void ClearTexturePathCache();

    // Texture images, tiles and texture-memory loads. Loads copy no texels: they
    // record where the bytes lie; only palettes are copied.
    // format and path are accepted and ignored.
    void GfxDpSetTextureImage(uint8_t format, uint8_t size, uint32_t width, const char* path, uint32_t flags,
                              const TextureImageInfo& info, const uint8_t* address);
    void GfxDpSetTile(uint8_t format, uint32_t size, uint32_t line, uint32_t tmem, uint8_t tile, uint32_t palette,
                      uint32_t cmt, uint32_t maskt, uint32_t shiftt, uint32_t cms, uint32_t masks, uint32_t shifts);
    void GfxDpSetTileSize(uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt);
    // Only tile and lrs are used.
    void GfxDpLoadBlock(uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t dxt);
    void GfxDpLoadTile(uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt);
    void GfxDpLoadTlut(uint8_t tile, uint32_t highIndex);
    void RecordTmemLoad(uint16_t tmem, uint32_t bytes, const uint8_t* address, bool wholeLines);
    // The newest load record whose words cover tmem, or null.
    const TmemLoadRecord* FindTmemLoad(uint32_t tmem) const;
    // The texture resource at path (through the path cache when it is on), or null.
    std::shared_ptr<Texture> GetTextureByPath(const char* path);

    // Texture import: converts the texels a tile reads into an RGBA texture of the
    // rendering back-end, through the texture cache, and binds it to a unit (0-5, as
    // in texture_cache.h). replacement imports the tile's blended replacement image;
    // mipLevels: extra levels to build (unit 0 only).
    void ImportTexture(int unit, int tile, bool replacement, uint32_t mipLevels = 0);
    // Imports the blended-texture mask of a tile for a mask unit (2 or 3).
    void ImportTextureMask(int unit, int tile);
    void ImportTextureRgba16(uint8_t tile, bool replacement);
    void ImportTextureRgba32(uint8_t tile, bool replacement);
    void ImportTextureIA4(uint8_t tile, bool replacement);
    void ImportTextureIA8(uint8_t tile, bool replacement);
    void ImportTextureIA16(uint8_t tile, bool replacement);
    void ImportTextureI4(uint8_t tile, bool replacement);
    void ImportTextureI8(uint8_t tile, bool replacement);
    void ImportTextureCi4(uint8_t tile, bool replacement);
    void ImportTextureCi8(uint8_t tile, bool replacement);
    void ImportTextureImg(uint8_t tile, bool replacement);
    void ImportTextureRaw(uint8_t tile, bool replacement);
    // Whether a loaded image is larger than its tile but less than 1.625 times its area.
    static bool IsTextureSizeMismatch(uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileHeight,
                                      float lineScale, float rowScale);
    void UploadTextureMip(const uint8_t* pixels, uint32_t width, uint32_t height);
    void ImportTextureMipmaps(uint8_t tile, uint32_t width, uint32_t height);

    // Rectangles: screen positions in quarter pixels, texture coordinates in 1/32 texel,
    // steps in 1/1024 texel per pixel. Each draws two triangles through the reserved
    // vertices 64-67 and restores what it changed for its draw.
    void GfxDrawRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry);
    void GfxDpTextureRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, uint8_t tile, int16_t uls,
                               int16_t ult, int16_t dsdx, int16_t dtdy, bool flip);
    // With the depth image as colour image: clears the depth of the area.
    void GfxDpFillRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry);
    // A whole image loaded into the tile's slot, shown with explicit texel coordinates.
    void GfxDpImageRectangle(uint8_t tile, int16_t imageWidth, int16_t imageHeight, int16_t ulx, int16_t uly,
                             int16_t s0, int16_t t0, int16_t lrx, int16_t lry, int16_t s1, int16_t t1);
    void GfxSpObjectRectangle(const SpriteObjectRecord& object);
    // A background whose image resource does not load is skipped (logged).
    void GfxSpBgCopy(const BackgroundRecord& background);
    void GfxSpBg1Cyc(const BackgroundRecord& background);

    // Texture cache. A lookup binds the key's texture to the unit; on a miss the new
    // texture is empty and the caller uploads into it. Returns true on a hit.
    bool TextureCacheLookup(int unit, const TextureKey& key);
    // Drops every entry whose key has the address.
    void InvalidateTextureCacheEntry(const uint8_t* address);
    // replacement: null, RGBA pixels, or a resource path whose texture's image is used.
    void RegisterBlendedTexture(const std::string& name, const uint8_t* mask, const uint8_t* replacement);
    void UnregisterBlendedTexture(const std::string& name);
    // The entry of a texture resource (its path without a leading "alt/"), or null.
    const BlendedTextureEntry* FindBlendedTexture(const std::shared_ptr<Texture>& texture) const;
    void ClearColorCombiners();
    void ClearCustomShaderStack();

    // Triangle stage.
    // Draws the triangle of three loaded vertices (indices below kLoadedVertexCount):
    // culled and rejected triangles leave no trace; state changes draw the buffered
    // triangles first. isRect: a screen rectangle (no half-texel offset).
    void GfxSpTri1(uint8_t index1, uint8_t index2, uint8_t index3, bool isRect);
    // The number of mip levels below the texture in tile (0: no mip-mapping).
    uint32_t DetectMipLevels(int tile);
    // Imports (when changed) and sizes the texture of unit 0 or 1 and sets its sampler;
    // returns the unit's shader-clamp bits (s at bit 2 * unit, t at bit 2 * unit + 1).
    uint32_t PrepareTextureUnit(int unit, uint32_t mipLevels, bool linear, TextureUnitSizes* sizes);

    // Colour combiner stage.
    // The combiner for a key, generated on first use (which first draws the buffered
    // triangles). Never null; the pointer stays valid until ResetShaders.
    ColorCombiner* LookupOrCreateColorCombiner(const ColorCombinerKey& key);
    // Fills a combiner for a key: shader ids, textures sampled and input mapping.
    void GenerateColorCombiner(ColorCombiner* combiner, const ColorCombinerKey& key);
    // Pushes the custom shader of a resource path ("__VRK__" prefix) onto the shader
    // stack, registering the name on first use. False when path is not one.
    bool PushCustomShader(const char* path);
    void PopCustomShader();
    // The name registered under a custom shader id, or null.
    const std::string* CustomShaderName(int64_t id) const;

    QspState Qsp {};
    QdpState Qdp {};

    // Rendering state last sent to the back-end; zeroed so that the next draw sends it again.
    GfxRect SentViewport {};
    GfxRect SentScissor {};
    // The shader program last loaded, or null.
    ShaderProgram* CurrentShaderProgram = nullptr;
    // Bit 0 depth test, bit 1 depth update.
    uint8_t SentDepthSwitches = 0;
    bool SentDecal = false;
    bool SentUseAlpha = false;
    float SentParameterBlock[4] {};
    float SentLodMax = 0.0f;
    // The mip-level count last detected and what it was detected for.
    MipLevelCache MipLevels {};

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
    // Mip levels: a level converted at its own size and the level resampled.
    std::vector<uint8_t> MipConvertBuffer;
    std::vector<uint8_t> MipResampleBuffer;
    // The tile, TMEM slot and mip-level count of the import running.
    uint8_t CurrentImportTile = 0;
    uint8_t CurrentImportSlot = 0;
    uint8_t CurrentImportMipLevels = 0;

    // Converted textures, least recently used first, and the ids of dropped ones
    // (reused last in, first out).
    TextureCacheMap TextureCache;
    TextureRecencyList TextureRecency;
    std::vector<uint32_t> FreeTextureIds;
    // The entry each unit bound last through the cache, or null.
    CachedTexture* CurrentTexture[kTextureUnitCount] {};
    BlendedTextureMap BlendedTextures;
    // Texture resources by the address of their path string.
    std::unordered_map<const char*, std::shared_ptr<Texture>> TexturePathCache;

    uint64_t Segments[kSegmentCount] {};

    std::map<ColorCombinerKey, ColorCombiner> ColorCombiners;
    // The entry found or made last, or null.
    std::pair<const ColorCombinerKey, ColorCombiner>* LastCombiner = nullptr;
    // Custom shader names by id; only added to, ids numbered from 0 in order of first use.
    std::unordered_map<int64_t, std::string> CustomShaders;
    int64_t NextShaderId = 0;
    // Ids of pushed custom shaders; the last one is active. Emptied at every frame start.
    std::deque<int64_t> ShaderStack;

    bool CustomFramebufferActive = false;
    bool RenderingOffscreen = false;
    // The registered framebuffer G_SETFB bound, or null.
    const FramebufferRecord* CurrentFramebuffer = nullptr;
    std::map<int, FramebufferRecord> Framebuffers;
    // Ids of released framebuffers, reused before the back-end makes new ones.
    std::vector<int> ReleasedFramebuffers;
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
    // Rectangle helpers: the cycle type, the size rectangles are mapped against and the
    // widescreen factor of their x values.
    uint32_t CycleType() const;
    uint32_t RectangleReferenceWidth() const;
    uint32_t RectangleReferenceHeight() const;
    float RectangleWidescreenFactor() const;
    // Draws with tile as the texture tile, marking both units changed around the draw
    // when it differs.
    void DrawRectangleWithTile(uint8_t tile, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry);
    bool SetBackgroundImage(const BackgroundRecord& background, uint8_t format, uint8_t size, uint32_t width);
    void SetBackgroundTiles(const BackgroundRecord& background, uint8_t loadFormat, uint8_t size, uint32_t lineWords);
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
// Releases an offscreen framebuffer of gfx_create_framebuffer (render thread).
void gfx_release_framebuffer(int fbId);

} // namespace Yarro
