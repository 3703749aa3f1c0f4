#pragma once
// The OpenGL 3 rendering back-end. The SDL2 window back-end owns the context; this
// class issues OpenGL calls on the main thread, where that context is current.
// Entry points beyond OpenGL 1.1 come through GLEW, which Init starts.
//
// The back-end keeps shadow copies of the device state it changes (active texture
// unit, texture bound per unit, blending, scissor test, program and its vertex
// inputs, depth state and decal offset), so a request for the state the device
// already has costs no call. OpenGL errors are not queried.
//
// A shader program that cannot be built (template, compile or link failure) is
// logged with the driver's message and the template's name, kept in the program
// table as unusable, and every draw with it is skipped.
//
// With shader trials (gfx_shader_trial_gate.h), a program whose templates a mod or a
// language pack brings reaches the driver only once its trial passed: until then it is
// built from the framework's own templates, and built again from the mod's at the start
// of the frame after the verdict. The templates of each archive mounted later are tried
// with sample features at the start of the next frame, before any pair needs them.
#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/backends/gfx_shader_trials.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Yarro {

// One entry per OpenGL texture name.
struct OglTexture {
    // Size of level 0.
    uint16_t width = 0;
    uint16_t height = 0;
    // 1 when the texture's tile was last set up without linear filtering.
    uint16_t filtering = 0;
    // Levels uploaded; 0 or 1 for a plain texture.
    uint8_t mip_levels = 0;
};

struct OglFramebuffer {
    uint32_t width = 0;
    uint32_t height = 0;
    bool with_depth_buffer = false;
    // Sample count; 0 or 1 single-sampled.
    uint32_t msaa_level = 0;
    // Stored upside down.
    bool flip_y = false;
    // 0 for the window's own framebuffer.
    uint32_t framebuffer_object = 0;
    uint32_t color_texture = 0;
    uint32_t color_renderbuffer = 0;
    uint32_t depth_renderbuffer = 0;
};

class ShaderTrialGate;

// The sources of a program built from templates: both stages, the floats per vertex
// its vertex template declares, and the paths the templates were read from.
struct OglProgramSources {
    std::string fragment;
    std::string vertex;
    int32_t floats = 0;
    std::vector<std::string> read;
};

struct ShaderProgramOGL : ShaderProgram {
    // The uniform locations kept per program.
    enum Uniform {
        FRAME_COUNT,
        NOISE_SCALE,
        PRIM_DEPTH,
        LOD_PARAMS,
        LOD_MAX,
        TEXTURE_WIDTH,
        TEXTURE_HEIGHT,
        TEXTURE_FILTERING,
        UNIFORM_COUNT,
    };

    uint32_t program_object = 0;
    // False when the program could not be built: draws with it are skipped.
    bool usable = false;
    uint8_t input_count = 0;
    bool uses_texture[2] = {};
    bool uses_mask[2] = {};
    bool uses_blend[2] = {};
    // Floats per vertex.
    uint8_t float_count = 0;
    // -1 where the linked program has no such attribute.
    int32_t attribute_locations[16] = {};
    uint8_t attribute_sizes[16] = {};
    uint8_t attribute_count = 0;
    int32_t uniform_locations[UNIFORM_COUNT] = {};
};

class GfxRenderingAPIOGL : public GfxRenderingAPI {
  public:
    // Reads shader templates and their includes; the default reads the resources.
    using TemplateReader = std::optional<std::string> (*)(const std::string& path);

    // templateReader null: the templates come from the resource manager, and a program
    // they fail to build is built again from the framework's own. Otherwise
    // ownTemplateReader, when given, reads the templates of that second try.
    explicit GfxRenderingAPIOGL(TemplateReader templateReader = nullptr, TemplateReader ownTemplateReader = nullptr);
    // Frees the tables; the device objects go with the context.
    ~GfxRenderingAPIOGL() override;

    const char* GetName() override;
    int GetMaxTextureSize() override;
    GfxClipParameters GetClipParameters() override;
    void UnloadShader(ShaderProgram* program) override;
    void LoadShader(ShaderProgram* program) override;
    void ClearShaderCache() override;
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

    // Off: every state request reaches the device, for measuring what the shadow
    // copies save. On by default.
    void SetStateShadowing(bool on);

  private:
    // The record of a texture name, the table grown to cover it.
    OglTexture& TextureRecord(uint32_t name);
    // Keeps a framebuffer colour texture's record at the size it was given.
    void RecordColourTextureSize(uint32_t texture, uint32_t width, uint32_t height);
    void ActivateUnit(int unit);
    void BindOnActiveUnit(uint32_t texture);
    // Binds texture on the active unit for setting it up, out of the shadow copy's
    // sight; RestoreActiveUnitTexture binds back what the shadow copy says is there.
    void BindTextureForSetUp(uint32_t texture);
    void RestoreActiveUnitTexture();
    void SetScissorTest(bool on);
    void EnableProgramInputs(ShaderProgramOGL& program);
    void DisableProgramInputs(ShaderProgramOGL& program);
    void UseProgram(ShaderProgramOGL& program);
    using ProgramKey = std::pair<uint64_t, uint64_t>;
    enum class Built : uint8_t { Built, Failed, Waiting };
    // A program built from the framework's own templates while the trial of its own runs.
    struct AwaitedProgram {
        CCFeatures features;
        ShaderTemplateOrigin origin;
        OglProgramSources sources;
        std::string name;
    };

    // Builds, compiles and links the program of a shader id pair into record. When
    // the templates the archives serve fail (to process, compile or link, or declare
    // another vertex size), are refused or wait on their trial, it is built from the
    // framework's own templates.
    void BuildProgram(uint64_t shaderId0, uint64_t shaderId1, ShaderProgramOGL& record);
    // The try of BuildProgram with the templates the archives serve, read by reader
    // (failures logged).
    Built BuildFromArchives(const ProgramKey& key, const CCFeatures& features,
                            const std::optional<std::string>& customName, const std::string& name,
                            TemplateReader reader, ShaderProgramOGL& record);
    // Both stages' sources of a program; nothing (logged) when a template fails.
    std::optional<OglProgramSources> MakeSources(const CCFeatures& features,
                                                 const std::optional<std::string>& customName, const std::string& name,
                                                 TemplateReader reader);
    // Compiles and links sources into record; false (logged) on failure, or when their
    // vertex template declares another vertex size.
    bool CompileProgram(const CCFeatures& features, const OglProgramSources& sources, const std::string& name,
                        ShaderProgramOGL& record);
    // Gives the used samplers of the program current on the device their units.
    void BindSamplers(ShaderProgramOGL& record);
    // Hands the templates of the archives mounted since the last frame to their trials.
    void ForeseeTemplates();
    // Builds the programs whose trials passed since the last frame from their own templates.
    void ApplyVerdicts();
    void ReplaceProgram(ShaderProgramOGL& record, const AwaitedProgram& program);
    void ApplyDepthState();
    void BindFramebuffer(int fbId);
    // The read buffer of the framebuffer at fbId: the back buffer or colour attachment 0.
    void SelectReadBuffer(int fbId);
    bool HasFramebuffer(int fbId) const;
    // The source row range of a copy out of src into dst (y0, y1).
    std::pair<int, int> CopySourceRows(const OglFramebuffer& src, const OglFramebuffer& dst, int srcY0,
                                       int srcY1) const;

    TemplateReader mTemplateReader;
    TemplateReader mOwnTemplateReader;
    bool mShadowing = true;
    // Null without shader trials.
    std::unique_ptr<ShaderTrialGate> mTrialGate;
    std::map<ProgramKey, AwaitedProgram> mAwaited;
    uint64_t mVerdictsSeen = 0;

    std::vector<OglTexture> mTextures;
    uint32_t mCurrentTextures[6] = {};
    uint32_t mBoundTextures[6] = {};
    int mCurrentTile = 0;
    // -1 until the first unit is made active.
    int mActiveUnit = -1;
    // Unknown until first set.
    std::optional<bool> mBlending;
    std::optional<bool> mScissorTest;

    std::map<std::pair<uint64_t, uint64_t>, ShaderProgramOGL> mPrograms;
    ShaderProgramOGL* mCurrentProgram = nullptr;
    // The program whose vertex inputs are enabled (and which the device uses).
    ShaderProgramOGL* mEnabledProgram = nullptr;
    uint32_t mVertexBuffer = 0;
    uint32_t mFrameCount = 0;

    std::vector<OglFramebuffer> mFramebuffers;
    int mCurrentFramebuffer = 0;
    float mNoiseScale = 0.0f;
    FilteringMode mFilter = FILTER_THREE_POINT;
    int32_t mMaxMsaaLevel = 1;

    // The depth read-back's scratch framebuffer, one row as wide as the most
    // positions read at once.
    uint32_t mDepthScratchFramebuffer = 0;
    uint32_t mDepthScratchRenderbuffer = 0;
    uint32_t mDepthScratchWidth = 0;
};

} // namespace Yarro
