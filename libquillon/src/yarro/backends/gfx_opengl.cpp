// The OpenGL back-end's device set-up, textures, state and drawing. Programs are in
// gfx_opengl_programs.cpp, framebuffers in gfx_opengl_framebuffers.cpp.
#include "yarro/backends/gfx_opengl.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "yarro/backends/gfx_shader_template.h"
#include "yarro/backends/gfx_shader_trial_gate.h"
#include "yarro/interpreter.h"

#include <GL/glew.h>
#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

// Only the low two bits count: bit 0 mirrors and bit 1 clamps, so 3 mirrors once and then clamps.
// A mode of 6 gives 6 & 3 = 2, a plain clamp to the edge.
GLint WrapMode(uint32_t mode) {
    switch (mode & 3) {
        case 1:
            return GL_MIRRORED_REPEAT;
        case 2:
            return GL_CLAMP_TO_EDGE;
        case 3:
            return GL_MIRROR_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

// The polygon offset factor of the decal depth mode for "gSettings.ZFightingMode".
float DecalOffsetFactor(int32_t mode, const OglFramebuffer* framebuffer) {
    // Modes 1 and 2 scale the factor with the framebuffer's height: at 480 rows mode 1 gives -4
    // and mode 2 gives -4.8. Any other mode, or no framebuffer, gets the fixed -2.
    if (framebuffer != nullptr && (mode == 1 || mode == 2)) {
        return -static_cast<float>(framebuffer->height) / (mode == 1 ? 120.0f : 100.0f);
    }
    return -2.0f;
}

std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString answers null on an error, and a std::string must not be made from a null
    // pointer.
    return text != nullptr ? text : "";
}

int32_t ZFightingMode() {
    Corran::Context* context = Corran::Context::GetInstance();
    const auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    return cvars != nullptr ? cvars->GetInteger("gSettings.ZFightingMode", 0) : 0;
}

} // namespace

// With no templateReader, BuildProgram reads through LoadShaderInclude and falls back on the
// framework's own templates; ownTemplateReader is then ignored. With a templateReader,
// ownTemplateReader is the fallback, and null there means that there is none.
GfxRenderingAPIOGL::GfxRenderingAPIOGL(TemplateReader templateReader, TemplateReader ownTemplateReader)
    : mTemplateReader(templateReader),
      mOwnTemplateReader(templateReader == nullptr ? &LoadFrameworkShaderInclude : ownTemplateReader) {}

GfxRenderingAPIOGL::~GfxRenderingAPIOGL() = default;

const char* GfxRenderingAPIOGL::GetName() {
    return "OpenGL";
}

int GfxRenderingAPIOGL::GetMaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

GfxClipParameters GfxRenderingAPIOGL::GetClipParameters() {
    // The flip belongs to the framebuffer being drawn to, so the answer can change with each
    // StartDrawToFramebuffer. The id is checked because the list is filled only in Init.
    const bool flipY = HasFramebuffer(mCurrentFramebuffer) && mFramebuffers[mCurrentFramebuffer].flip_y;
    return { false, flipY };
}

// While shadowing is off the setters still record what they send to the device, so it can be
// turned on again without the recorded state being stale.
void GfxRenderingAPIOGL::SetStateShadowing(bool on) {
    mShadowing = on;
}

void GfxRenderingAPIOGL::Init() {
    // Makes GLEW load entry points that the driver does not list as extensions. It is read by
    // glewInit, so it must be set before that call.
    glewExperimental = GL_TRUE;
    if (const GLenum status = glewInit(); status != GLEW_OK) {
        SPDLOG_ERROR("OpenGL: GLEW could not start: {}", reinterpret_cast<const char*>(glewGetErrorString(status)));
    }
    glGenBuffers(1, &mVertexBuffer);
    // This buffer stays bound: EnableProgramInputs points the attributes into it and DrawTriangles
    // refills it, and neither binds it again.
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    // Geometry beyond the near or far plane is kept with its depth clamped instead of being
    // clipped away.
    glEnable(GL_DEPTH_CLAMP);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Id 0 stands for the window's own framebuffer, so CreateFramebuffer hands out ids from 1.
    // Init must therefore run before any framebuffer is created.
    mFramebuffers.assign(1, OglFramebuffer {});

    // The scratch target in which GetPixelDepth gathers single depth pixels. It starts at 1x1 and
    // is widened there when more pixels are asked for at once.
    glGenRenderbuffers(1, &mDepthScratchRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepthScratchRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
    glGenFramebuffers(1, &mDepthScratchFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mDepthScratchFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              mDepthScratchRenderbuffer);
    // Depth only: no colour buffer is drawn or read.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Must match the storage allocated above, since GetPixelDepth compares against it to decide
    // whether to grow.
    mDepthScratchWidth = 1;

    glGetIntegerv(GL_MAX_SAMPLES, &mMaxMsaaLevel);

    // The templates a mod brings are tried on this driver first; those of a reader the
    // back-end was made with are the caller's own.
    if (mTemplateReader == nullptr) {
        // The gate stays null when the caller brought a reader, and then no template is tried. The
        // driver's name is made of vendor, renderer and version together.
        mTrialGate = ShaderTrialGate::Open(
            ShaderTrialDriverName({ GlText(GL_VENDOR), GlText(GL_RENDERER), GlText(GL_VERSION) }));
    }
}

// Programs whose trial has ended are swapped here, before the frame's draws. The frame count
// reaches the shaders through UseProgram.
void GfxRenderingAPIOGL::StartFrame() {
    mFrameCount++;
    if (mTrialGate != nullptr) {
        ForeseeTemplates();
        ApplyVerdicts();
    }
}

void GfxRenderingAPIOGL::EndFrame() {
    glFlush();
}

// Records are indexed by the device's texture name, and the list grows to fit: name 9 in a list of
// 4 makes it 10 long. Growing moves the records, so a returned reference must not be kept across
// another call.
OglTexture& GfxRenderingAPIOGL::TextureRecord(uint32_t name) {
    if (name >= mTextures.size()) {
        mTextures.resize(static_cast<size_t>(name) + 1);
    }
    return mTextures[name];
}

// mActiveUnit is negative until a unit is first made active, so the first call always reaches the
// device.
void GfxRenderingAPIOGL::ActivateUnit(int unit) {
    if (!mShadowing || mActiveUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        mActiveUnit = unit;
    }
}

void GfxRenderingAPIOGL::BindOnActiveUnit(uint32_t texture) {
    const int unit = mActiveUnit < 0 ? 0 : mActiveUnit;
    if (!mShadowing || mBoundTextures[unit] != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        mBoundTextures[unit] = texture;
    }
}

// Binds past the shadow, leaving mBoundTextures as it was. Follow it with
// RestoreActiveUnitTexture, or a later SelectTexture may skip a bind that the device needs.
void GfxRenderingAPIOGL::BindTextureForSetUp(uint32_t texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GfxRenderingAPIOGL::RestoreActiveUnitTexture() {
    // Before any unit was made active the device's active unit is its first.
    glBindTexture(GL_TEXTURE_2D, mBoundTextures[mActiveUnit < 0 ? 0 : mActiveUnit]);
}

uint32_t GfxRenderingAPIOGL::NewTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    // Makes the record exist from the start, so that later lookups of this name need not grow the
    // list.
    TextureRecord(name);
    return name;
}

// The upload methods take no texture id: they write to the texture bound here and to the record
// found through mCurrentTile. Select the texture before uploading to it or setting its sampler.
void GfxRenderingAPIOGL::SelectTexture(int tile, uint32_t textureId) {
    ActivateUnit(tile);
    BindOnActiveUnit(textureId);
    mCurrentTextures[tile] = textureId;
    mCurrentTile = tile;
}

void GfxRenderingAPIOGL::SelectTextureFb(int fbId) {
    const uint32_t texture = mFramebuffers[fbId].color_texture;
    // Makes sure that the framebuffer's texture has a record, because DrawTriangles sends the
    // record's size to the shader.
    TextureRecord(texture);
    SelectTexture(0, texture);
}

void GfxRenderingAPIOGL::UploadTexture(const uint8_t* rgba32Buf, int width, int height) {
    if (width == 0 || height == 0) {
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba32Buf);
    OglTexture& texture = TextureRecord(mCurrentTextures[mCurrentTile]);
    texture.width = static_cast<uint16_t>(width);
    texture.height = static_cast<uint16_t>(height);
    // The texture held a mipmap chain before. Only level 0 is new, so sampling is limited to it
    // and the old smaller levels are not used.
    if (texture.mip_levels > 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    texture.mip_levels = 1;
}

// Level 0 carries the bookkeeping for the whole chain; the other levels only upload their pixels.
// An empty level is skipped without touching the record.
void GfxRenderingAPIOGL::UploadTextureMipLevel(const uint8_t* rgba32Buf, int width, int height, int level,
                                               int numLevels) {
    if (width == 0 || height == 0) {
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba32Buf);
    if (level == 0) {
        OglTexture& texture = TextureRecord(mCurrentTextures[mCurrentTile]);
        texture.mip_levels = static_cast<uint8_t>(numLevels);
        texture.width = static_cast<uint16_t>(width);
        texture.height = static_cast<uint16_t>(height);
        // With 4 levels the last index is 3. Without this limit the device expects a chain down to
        // 1x1 and treats a shorter one as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, numLevels - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    }
}

void GfxRenderingAPIOGL::DeleteTexture(uint32_t texId) {
    GLuint name = texId;
    glDeleteTextures(1, &name);
    // The device unbinds a deleted texture everywhere.
    for (uint32_t& bound : mBoundTextures) {
        // The device may give a deleted name to a new texture. If the shadow still held it,
        // BindOnActiveUnit would skip the bind and the unit would sample nothing.
        if (bound == texId) {
            bound = 0;
        }
    }
}

// Filter and wrap are stored in the texture object bound to the unit, not in the unit, so the
// texture must have been selected on this tile first.
void GfxRenderingAPIOGL::SetSamplerParameters(int tile, bool linearFilter, uint32_t cms, uint32_t cmt) {
    ActivateUnit(tile);
    // Both the caller and the global mode must ask for linear filtering; otherwise the device
    // samples the nearest texel.
    const bool linear = linearFilter && mFilter == FILTER_LINEAR;
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    OglTexture& texture = TextureRecord(mCurrentTextures[tile]);
    GLint minFilter = filter;
    // A mipmapped texture needs a mipmap filter for minifying, or its smaller levels would not be
    // used. Magnifying has no such variant.
    if (texture.mip_levels > 1) {
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Keeps the caller's wish without regard to mFilter, 0 for linear and 1 for nearest.
    // DrawTriangles passes it on to the shader.
    texture.filtering = linearFilter ? 0 : 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(cms));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(cmt));
}

void GfxRenderingAPIOGL::SetTextureFilter(FilteringMode mode) {
    // Sampler settings are worked out from mFilter when they are set, so textures set up under the
    // old mode would keep it.
    gfx_texture_cache_clear();
    mFilter = mode;
}

FilteringMode GfxRenderingAPIOGL::GetTextureFilter() {
    return mFilter;
}

void* GfxRenderingAPIOGL::GetTextureIdFromHandle(int id) {
    // The step through uint32_t stops a negative id from being sign-extended into the upper half
    // of a 64-bit pointer.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(id)));
}

void GfxRenderingAPIOGL::SetViewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
}

void GfxRenderingAPIOGL::SetScissor(int x, int y, int width, int height) {
    glScissor(x, y, width, height);
}

// Clears and blits switch the scissor test through this method as well, which keeps mScissorTest
// equal to the device's state.
void GfxRenderingAPIOGL::SetScissorTest(bool on) {
    if (!mShadowing || mScissorTest != on) {
        on ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        mScissorTest = on;
    }
}

void GfxRenderingAPIOGL::SetUseAlpha(bool useAlpha) {
    if (!mShadowing || mBlending != useAlpha) {
        useAlpha ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        mBlending = useAlpha;
    }
}

// Depth and decal wishes are only noted in the requested_ fields and reach the device here, just
// before a draw. Several changes between two draws thus cost one update.
void GfxRenderingAPIOGL::ApplyDepthState() {
    // The comparison follows the decal mode too, so a decal switch alone sets it again.
    const bool decalChanged = requested_decal != applied_decal;
    if (!mShadowing || requested_depth_test != applied_depth_test || requested_depth_mask != applied_depth_mask ||
        decalChanged) {
        applied_depth_test = requested_depth_test;
        applied_depth_mask = requested_depth_mask;
        // The device writes depth only while the depth test is enabled. A draw that writes without
        // testing therefore enables it too and compares with GL_ALWAYS.
        if (requested_depth_test || requested_depth_mask) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(requested_depth_mask ? GL_TRUE : GL_FALSE);
            // A decal lies on a surface that is already drawn, so equal depth must pass; other
            // draws must be strictly nearer.
            glDepthFunc(requested_depth_test ? (requested_decal ? GL_LEQUAL : GL_LESS) : GL_ALWAYS);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    // applied_decal is updated here and not in the block above, which uses the same decalChanged.
    if (!mShadowing || decalChanged) {
        applied_decal = requested_decal;
        if (requested_decal) {
            const OglFramebuffer* current = HasFramebuffer(mCurrentFramebuffer)
                                                ? &mFramebuffers[mCurrentFramebuffer]
                                                : nullptr;
            // Negative offsets pull the decal towards the viewer. The console variable is read
            // when the decal state is applied, and not for each draw.
            glPolygonOffset(DecalOffsetFactor(ZFightingMode(), current), -2.0f);
            glEnable(GL_POLYGON_OFFSET_FILL);
        } else {
            glPolygonOffset(0.0f, 0.0f);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
}

// Draws with the program made current by LoadShader, which has also set up the attributes. The
// buffer must hold float_count floats for each vertex, in the order of VertexLayout.
void GfxRenderingAPIOGL::DrawTriangles(float buffer[], size_t bufferLength, size_t numTris) {
    ShaderProgramOGL* program = mCurrentProgram;
    // A program that could not be built draws nothing (its failure was logged).
    if (program == nullptr || !program->usable) {
        return;
    }
    ApplyDepthState();

    const int32_t* uniforms = program->uniform_locations;
    glUniform1f(uniforms[ShaderProgramOGL::PRIM_DEPTH], prim_depth);
    // A location of -1 means that the shader has no such uniform. The device ignores writes to -1,
    // so this test only saves calls.
    if (uniforms[ShaderProgramOGL::LOD_PARAMS] >= 0) {
        glUniform4fv(uniforms[ShaderProgramOGL::LOD_PARAMS], 1, lod_params);
        glUniform1f(uniforms[ShaderProgramOGL::LOD_MAX], lod_max);
    }
    // Sizes and filtering are sent as arrays of two even when one texture is used, since each
    // uniform covers both texture slots.
    if (program->uses_texture[0] || program->uses_texture[1]) {
        GLint filtering[2];
        GLint widths[2];
        GLint heights[2];
        for (int i = 0; i < 2; i++) {
            const OglTexture& texture = TextureRecord(mCurrentTextures[i]);
            filtering[i] = texture.filtering;
            widths[i] = texture.width;
            heights[i] = texture.height;
        }
        glUniform1iv(uniforms[ShaderProgramOGL::TEXTURE_FILTERING], 2, filtering);
        glUniform1iv(uniforms[ShaderProgramOGL::TEXTURE_WIDTH], 2, widths);
        glUniform1iv(uniforms[ShaderProgramOGL::TEXTURE_HEIGHT], 2, heights);
    }

    // Replaces the whole storage for each draw, so the driver need not wait for an earlier draw
    // still reading the old data. The attribute pointers stay valid because the buffer object is
    // the same.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferLength * sizeof(float)), buffer, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(3 * numTris));
}

} // namespace Yarro
