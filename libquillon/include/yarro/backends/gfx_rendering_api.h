#pragma once
// The boundary between the display-list interpreter and a graphics device. Every
// draw, texture, framebuffer and shader program the interpreter needs goes through
// one implementation of GfxRenderingAPI (OpenGL 3 or Direct3D 11) that the game
// window creates. Main thread only; nothing is locked.
//
// Texture tiles (slots): 0 and 1 the two textures a combiner samples, 2 and 3 their
// masks, 4 and 5 their blended replacements. Framebuffer 0 is the window's back
// buffer; the others come from CreateFramebuffer. Coordinates are framebuffer
// pixels with the origin at the bottom left. Only CopyFramebuffer and
// ReadFramebufferToCPU check ids; every other operation expects ids the back-end gave.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace Yarro {

// A compiled program, owned by the back-end's program table; it lives until
// ClearShaderCache or the back-end's destruction. Each back-end derives its own
// record from it, so that both can live in one program.
struct ShaderProgram {};

// The texture filter the user chose; the same names and values reach the shader templates.
enum FilteringMode {
    FILTER_THREE_POINT = 0,
    FILTER_LINEAR = 1,
    FILTER_NONE = 2,
};

struct GfxClipParameters {
    // The device's clip depth runs 0..1 rather than -1..1.
    bool depth_zero_to_one;
    // The current framebuffer is stored upside down.
    bool flip_y;
};

// A screen position in framebuffer pixels, ordered by x, then y.
using GfxPixelPosition = std::pair<float, float>;

class GfxRenderingAPI {
  public:
    virtual ~GfxRenderingAPI();

    // "OpenGL" or "DirectX 11".
    virtual const char* GetName() = 0;
    // The largest texture edge the device accepts.
    virtual int GetMaxTextureSize() = 0;
    virtual GfxClipParameters GetClipParameters() = 0;
    // Stops feeding the program's vertex inputs.
    virtual void UnloadShader(ShaderProgram* program) = 0;
    // Makes the program current for the following draws.
    virtual void LoadShader(ShaderProgram* program) = 0;
    // Destroys every program.
    virtual void ClearShaderCache() = 0;
    // Generates, compiles and registers the program for a shader id pair and makes it current.
    virtual ShaderProgram* CreateAndLoadNewShader(uint64_t shaderId0, uint64_t shaderId1) = 0;
    // The registered program for shader id 0 and the low 32 bits of shader id 1, or null.
    virtual ShaderProgram* LookupShader(uint64_t shaderId0, uint64_t shaderId1) = 0;
    // How many combiner inputs the program reads and which of the two textures it samples.
    virtual void ShaderGetInfo(ShaderProgram* program, uint8_t* numInputs, bool usedTextures[2]) = 0;
    // A new, empty texture.
    virtual uint32_t NewTexture() = 0;
    // Binds the texture to tile slot tile (0..5) and makes that tile current.
    virtual void SelectTexture(int tile, uint32_t textureId) = 0;
    // Replaces the current tile's texture by width x height RGBA8 texels, one level;
    // nothing when either size is 0.
    virtual void UploadTexture(const uint8_t* rgba32Buf, int width, int height) = 0;
    // Fills one mip level of the current tile's texture, level 0 first; nothing when
    // either size is 0.
    virtual void UploadTextureMipLevel(const uint8_t* rgba32Buf, int width, int height, int level, int numLevels) = 0;
    virtual bool SupportsMipmaps();
    // Filter and wrap modes of a tile; cms and cmt: bit 0 mirror, bit 1 clamp.
    virtual void SetSamplerParameters(int tile, bool linearFilter, uint32_t cms, uint32_t cmt) = 0;
    // Stored here and applied by the next DrawTriangles.
    virtual void SetDepthTestAndMask(bool depthTest, bool depthMask);
    virtual void SetZmodeDecal(bool decal);
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void SetScissor(int x, int y, int width, int height) = 0;
    // Blending on or off.
    virtual void SetUseAlpha(bool useAlpha) = 0;
    // Applies the pending state and draws numTris triangles of the current program's vertex layout.
    virtual void DrawTriangles(float buffer[], size_t bufferLength, size_t numTris) = 0;
    // Creates the device objects; called once after the window exists.
    virtual void Init() = 0;
    virtual void OnResize();
    virtual void StartFrame() = 0;
    // Submits the frame's work.
    virtual void EndFrame() = 0;
    virtual void FinishRender();
    // An offscreen framebuffer of size 0.
    virtual int CreateFramebuffer() = 0;
    // (Re)sizes and reconfigures a framebuffer.
    virtual void UpdateFramebufferParameters(int fbId, uint32_t width, uint32_t height, uint32_t msaaLevel, bool flipY,
                                             bool renderTarget, bool withDepthBuffer, bool depthReadable) = 0;
    // Draws into fbId from now on; noiseScale 0 keeps the previous noise scale.
    virtual void StartDrawToFramebuffer(int fbId, float noiseScale) = 0;
    // Copies a rectangle of colour; nothing when either id is unknown.
    virtual void CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1, int dstX0,
                                 int dstY0, int dstX1, int dstY1) = 0;
    // Clears the current framebuffer to opaque black and/or depth 1.0.
    virtual void ClearFramebuffer(bool color, bool depth) = 0;
    virtual void ClearDepthRegion(int x, int y, int width, int height) = 0;
    // Reads the colour back as 16-bit RGBA 5-5-5-1 words; nothing when the id is unknown.
    virtual void ReadFramebufferToCPU(int fbId, uint32_t width, uint32_t height, uint16_t* rgba16Buf) = 0;
    virtual void ResolveMSAAColorBuffer(int fbIdTarget, int fbIdSource) = 0;
    // The 16-bit depth at each position.
    virtual std::map<GfxPixelPosition, uint16_t> GetPixelDepth(int fbId,
                                                               const std::set<GfxPixelPosition>& coordinates) = 0;
    // The framebuffer's colour texture as the GUI library draws it.
    virtual void* GetFramebufferTextureId(int fbId) = 0;
    // Binds the framebuffer's colour texture to tile 0.
    virtual void SelectTextureFb(int fbId) = 0;
    virtual void DeleteTexture(uint32_t texId) = 0;
    // Changes the filter mode; the interpreter's texture cache is emptied.
    virtual void SetTextureFilter(FilteringMode mode) = 0;
    virtual FilteringMode GetTextureFilter() = 0;
    // Generated fragment shaders convert their output for an sRGB target from now on.
    virtual void SetSrgbMode();
    // A texture as the GUI library draws it.
    virtual void* GetTextureIdFromHandle(int id) = 0;
    // The primitive depth (0..1) fed to shaders that use it.
    virtual void SetPrimitiveDepthParameter(float depth);
    // The level-of-detail parameters fed to shaders: texture width and height times
    // the render scale, minimum level / 256, detail mode; and the highest level.
    virtual void SetParameterBlock(const float params[4], float lodMax);

  protected:
    bool requested_depth_test = false;
    bool requested_depth_mask = false;
    bool requested_decal = false;
    // What the device was last given; 0xFF until the first draw applies it.
    uint8_t applied_depth_test = 0xFF;
    uint8_t applied_depth_mask = 0xFF;
    uint8_t applied_decal = 0xFF;
    bool srgb_mode = false;
    float prim_depth = 0.0f;
    bool prim_depth_changed = true;
    float lod_params[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    float lod_max = 0.0f;
    bool lod_changed = true;
};

} // namespace Yarro
