// The OpenGL back-end's framebuffers: creation and sizing, drawing targets, clears,
// copies, multisample resolves and colour and depth read-back.
#include "yarro/backends/gfx_opengl.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace Yarro {

bool GfxRenderingAPIOGL::HasFramebuffer(int fbId) const {
    // The sign is tested first, since a negative id cast to size_t would become a huge index.
    return fbId >= 0 && static_cast<size_t>(fbId) < mFramebuffers.size();
}

// Binds for both reading and drawing but leaves mCurrentFramebuffer alone. A method that binds
// another framebuffer for a while ends by binding mCurrentFramebuffer again.
void GfxRenderingAPIOGL::BindFramebuffer(int fbId) {
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[fbId].framebuffer_object);
}

// The window's framebuffer has a back buffer where the others have attachments, and the device
// refuses the name of one kind for the other.
void GfxRenderingAPIOGL::SelectReadBuffer(int fbId) {
    glReadBuffer(fbId == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
}

// A framebuffer's colour texture is sampled like any other (drawn from a framebuffer),
// and the shader's own filtering reads the size of level 0 from the texture's record.
void GfxRenderingAPIOGL::RecordColourTextureSize(uint32_t texture, uint32_t width, uint32_t height) {
    OglTexture& record = TextureRecord(texture);
    // Clamped because the record has 16 bits: a width of 70000 is kept as 65535, where a plain
    // cast would leave 4464.
    record.width = static_cast<uint16_t>(std::min<uint32_t>(width, UINT16_MAX));
    record.height = static_cast<uint16_t>(std::min<uint32_t>(height, UINT16_MAX));
    record.mip_levels = 1;
}

// Gives the new framebuffer its device objects with 1x1 storage and returns its index as id.
// Nothing is attached yet: UpdateFramebufferParameters attaches colour and depth when it sees the
// size, sample count or depth setting change.
int GfxRenderingAPIOGL::CreateFramebuffer() {
    OglFramebuffer framebuffer;
    glGenTextures(1, &framebuffer.color_texture);
    BindTextureForSetUp(framebuffer.color_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The set-up bind went past the shadow, so the active unit gets back the texture that the
    // shadow says it has.
    RestoreActiveUnitTexture();
    RecordColourTextureSize(framebuffer.color_texture, 1, 1);
    // Only names the renderbuffer; its storage is allocated when a multisampled size is first
    // asked for.
    glGenRenderbuffers(1, &framebuffer.color_renderbuffer);
    glGenRenderbuffers(1, &framebuffer.depth_renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, framebuffer.depth_renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
    glGenFramebuffers(1, &framebuffer.framebuffer_object);
    mFramebuffers.push_back(framebuffer);
    return static_cast<int>(mFramebuffers.size() - 1);
}

void GfxRenderingAPIOGL::UpdateFramebufferParameters(int fbId, uint32_t width, uint32_t height, uint32_t msaaLevel,
                                                     bool flipY, bool, bool withDepthBuffer, bool) {
    // A size of 0, as a minimised window may give, becomes 1 so that the attachments have valid
    // storage.
    width = std::max(width, 1u);
    height = std::max(height, 1u);
    // Asking for 8 samples on a device that offers 4 gives 4. The inner max keeps the limit at 1
    // or more even if the device reported 0.
    msaaLevel = std::min(msaaLevel, static_cast<uint32_t>(std::max(mMaxMsaaLevel, 1)));
    OglFramebuffer& framebuffer = mFramebuffers[fbId];
    BindFramebuffer(fbId);

    // The window's framebuffer has no attachments of its own to size, so for id 0 only the record
    // below changes.
    if (fbId != 0) {
        // Compared with the old record, so the fields must not be updated before the storage has
        // been dealt with. A change of the sample count alone also needs new storage.
        const bool resized =
            width != framebuffer.width || height != framebuffer.height || msaaLevel != framebuffer.msaa_level;
        const GLsizei w = static_cast<GLsizei>(width);
        const GLsizei h = static_cast<GLsizei>(height);
        const GLsizei samples = static_cast<GLsizei>(msaaLevel);
        if (resized) {
            // A single-sampled framebuffer draws straight into its colour texture, which can then
            // be sampled. A multisampled one draws into a renderbuffer and has to be resolved to
            // another framebuffer first.
            if (msaaLevel <= 1) {
                BindTextureForSetUp(framebuffer.color_texture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
                RestoreActiveUnitTexture();
                RecordColourTextureSize(framebuffer.color_texture, width, height);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                       framebuffer.color_texture, 0);
            } else {
                glBindRenderbuffer(GL_RENDERBUFFER, framebuffer.color_renderbuffer);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGB8, w, h);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                          framebuffer.color_renderbuffer);
            }
        }
        // Depth must have the size and sample count of the colour, or the framebuffer is
        // incomplete. Storage is also renewed when depth is switched on, because the size may have
        // changed while it was off and the renderbuffer was left alone.
        if (withDepthBuffer && (resized || !framebuffer.with_depth_buffer)) {
            glBindRenderbuffer(GL_RENDERBUFFER, framebuffer.depth_renderbuffer);
            if (msaaLevel > 1) {
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
            } else {
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            }
        }
        // Attaching is needed only when depth is switched on or off: an attached renderbuffer
        // stays attached when its storage is replaced. Name 0 detaches it.
        if (withDepthBuffer != framebuffer.with_depth_buffer) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      withDepthBuffer ? framebuffer.depth_renderbuffer : 0);
        }
    }

    // The later copies, flips and depth reads work from this record and do not ask the device.
    framebuffer.flip_y = flipY;
    framebuffer.width = width;
    framebuffer.height = height;
    framebuffer.with_depth_buffer = withDepthBuffer;
    framebuffer.msaa_level = msaaLevel;
    // Draws keep going to the framebuffer they went to.
    BindFramebuffer(mCurrentFramebuffer);
}

void GfxRenderingAPIOGL::StartDrawToFramebuffer(int fbId, float noiseScale) {
    // The shader gets the reciprocal, so 4 becomes 0.25. A scale of 0 keeps the previous value and
    // avoids the division.
    if (noiseScale != 0.0f) {
        mNoiseScale = 1.0f / noiseScale;
    }
    BindFramebuffer(fbId);
    mCurrentFramebuffer = fbId;
}

void* GfxRenderingAPIOGL::GetFramebufferTextureId(int fbId) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(mFramebuffers[fbId].color_texture));
}

void GfxRenderingAPIOGL::ClearFramebuffer(bool color, bool depth) {
    // The device applies the scissor box to clears, so the test is off while the whole framebuffer
    // is cleared. It is on afterwards, whatever it was before.
    SetScissorTest(false);
    // A clear leaves depth untouched while depth writes are masked off. The requested mask is put
    // back below.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    glDepthMask(requested_depth_mask ? GL_TRUE : GL_FALSE);
    SetScissorTest(true);
}

void GfxRenderingAPIOGL::ClearDepthRegion(int x, int y, int width, int height) {
    // The scissor state is read from the device and put back by direct calls. mScissorTest
    // therefore stays right without being written, and the caller's box survives.
    const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(requested_depth_mask ? GL_TRUE : GL_FALSE);
    glScissor(box[0], box[1], box[2], box[3]);
    if (scissorWasOn == GL_FALSE) {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Turns rows counted from the top into the device's rows for the source. In an unflipped source of
// height 240, rows 0 to 100 become 140 to 240. If source and target differ in flip, the ends are
// swapped to 240 and 140, which makes the blit mirror the image.
std::pair<int, int> GfxRenderingAPIOGL::CopySourceRows(const OglFramebuffer& src, const OglFramebuffer& dst,
                                                       int srcY0, int srcY1) const {
    int y0 = srcY0;
    int y1 = srcY1;
    if (!src.flip_y) {
        y0 = static_cast<int>(src.height) - srcY1;
        y1 = static_cast<int>(src.height) - srcY0;
    }
    if (src.flip_y != dst.flip_y) {
        std::swap(y0, y1);
    }
    return { y0, y1 };
}

void GfxRenderingAPIOGL::CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1,
                                         int dstX0, int dstY0, int dstX1, int dstY1) {
    // An unknown id makes the copy do nothing, and the scissor test keeps its state.
    if (!HasFramebuffer(fbDstId) || !HasFramebuffer(fbSrcId)) {
        return;
    }
    const OglFramebuffer& src = mFramebuffers[fbSrcId];
    const OglFramebuffer& dst = mFramebuffers[fbDstId];
    const auto [y0, y1] = CopySourceRows(src, dst, srcY0, srcY1);
    // The scissor test also cuts off blits, so it must be off for the resolve and the copy.
    SetScissorTest(false);

    int readId = fbSrcId;
    // A multisampled source is resolved at its own size before it is copied to a
    // framebuffer whose width or height differs: a multisampled blit must keep both,
    // so a difference in either one alone needs the resolve.
    if (src.msaa_level > 1 && (src.width != dst.width || src.height != dst.height)) {
        const OglFramebuffer& fb0 = mFramebuffers[0];
        // The resolve needs a framebuffer to land in: the window's when its size equals the
        // source's, otherwise framebuffer 2. Whatever that framebuffer held in this area is
        // overwritten.
        readId = fb0.width == src.width && fb0.height == src.height ? 0 : 2;
        if (!HasFramebuffer(readId)) {
            readId = fbSrcId;
        } else {
            const OglFramebuffer& resolve = mFramebuffers[readId];
            glBindFramebuffer(GL_READ_FRAMEBUFFER, src.framebuffer_object);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.framebuffer_object);
            // Resolves at the source's size from corner to corner, so the rows worked out for the
            // source also fit the resolved image read below.
            glBlitFramebuffer(0, 0, static_cast<GLint>(src.width), static_cast<GLint>(src.height), 0, 0,
                              static_cast<GLint>(src.width), static_cast<GLint>(src.height), GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
    }

    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffers[readId].framebuffer_object);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.framebuffer_object);
    SelectReadBuffer(readId);
    glBlitFramebuffer(srcX0, y0, srcX1, y1, dstX0, dstY0, dstX1, dstY1, GL_COLOR_BUFFER_BIT, GL_NEAREST);

    BindFramebuffer(mCurrentFramebuffer);
    // Puts the read buffer back to suit the framebuffer that is current again.
    SelectReadBuffer(mCurrentFramebuffer);
    SetScissorTest(true);
}

// Averages the source's samples into the target by a blit over the full sizes. Both ids must
// exist, as they are not checked here.
void GfxRenderingAPIOGL::ResolveMSAAColorBuffer(int fbIdTarget, int fbIdSource) {
    const OglFramebuffer& target = mFramebuffers[fbIdTarget];
    const OglFramebuffer& source = mFramebuffers[fbIdSource];
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer_object);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer_object);
    // Without this the last scissor box would limit which part of the target is written.
    SetScissorTest(false);
    glBlitFramebuffer(0, 0, static_cast<GLint>(source.width), static_cast<GLint>(source.height), 0, 0,
                      static_cast<GLint>(target.width), static_cast<GLint>(target.height), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    BindFramebuffer(mCurrentFramebuffer);
    SetScissorTest(true);
}

// Reads from the device's row 0 upwards, without regard to flip_y. The caller's buffer must have
// room for width * height pixels.
void GfxRenderingAPIOGL::ReadFramebufferToCPU(int fbId, uint32_t width, uint32_t height, uint16_t* rgba16Buf) {
    if (!HasFramebuffer(fbId)) {
        return;
    }
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint8_t> rgba(count * 4);
    BindFramebuffer(fbId);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    for (size_t i = 0; i < count; i++) {
        const uint8_t* p = &rgba[i * 4];
        // Packs 5 bits each of red, green and blue and 1 bit of alpha, from the top down. The
        // bytes 255, 128, 8, 255 become 31, 16, 1 and 1, which gives 0xFC03. Any alpha other than
        // 0 sets the bit.
        rgba16Buf[i] = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 3) << 6 | (p[2] >> 3) << 1 |
                                             (p[3] != 0 ? 1 : 0));
    }
    BindFramebuffer(mCurrentFramebuffer);
}

// Answers one depth for each position asked for, and an empty map for an empty set. One pixel of a
// single-sampled framebuffer is read directly; otherwise the pixels are gathered in the scratch
// framebuffer, so that many positions cost one read-back. The framebuffer id must exist.
std::map<GfxPixelPosition, uint16_t> GfxRenderingAPIOGL::GetPixelDepth(int fbId,
                                                                     const std::set<GfxPixelPosition>& coordinates) {
    std::map<GfxPixelPosition, uint16_t> depths;
    const OglFramebuffer& framebuffer = mFramebuffers[fbId];
    const auto pixelOf = [&](const GfxPixelPosition& position) {
        const GLint x = static_cast<GLint>(position.first);
        GLint y = static_cast<GLint>(position.second);
        if (framebuffer.flip_y) {
            y = static_cast<GLint>(framebuffer.height) - y;
        }
        return std::make_pair(x, y);
    };
    // The device packs 24 bits of depth above 8 bits of stencil. The shift keeps the top 16 bits
    // of depth and the mask clears the lowest two: 0x8003FF00 gives 0x8003 and then 0x8000.
    const auto depthOf = [](GLuint word) { return static_cast<uint16_t>((word >> 16) & 0xFFFC); };

    // A multisampled framebuffer cannot be read with glReadPixels, so even a single position takes
    // the other way there.
    if (coordinates.size() == 1 && framebuffer.msaa_level <= 1) {
        BindFramebuffer(fbId);
        const auto [x, y] = pixelOf(*coordinates.begin());
        GLuint word = 0;
        glReadPixels(x, y, 1, 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, &word);
        depths[*coordinates.begin()] = depthOf(word);
    } else if (!coordinates.empty()) {
        const auto count = static_cast<uint32_t>(coordinates.size());
        // The scratch storage only grows, so repeated reads of the same number of positions
        // allocate nothing.
        if (mDepthScratchWidth < count) {
            glBindRenderbuffer(GL_RENDERBUFFER, mDepthScratchRenderbuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(count), 1);
            glBindFramebuffer(GL_FRAMEBUFFER, mDepthScratchFramebuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      mDepthScratchRenderbuffer);
            mDepthScratchWidth = count;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.framebuffer_object);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mDepthScratchFramebuffer);
        // The pixels land in row 0 of the scratch target, where a scissor box left from drawing
        // could cut them off.
        SetScissorTest(false);
        GLint i = 0;
        for (const auto& position : coordinates) {
            const auto [x, y] = pixelOf(position);
            // Each position goes to its own column: three positions fill columns 0, 1 and 2. Depth
            // and stencil go together because the read below takes the packed format, and such a
            // blit has to use GL_NEAREST.
            glBlitFramebuffer(x, y, x + 1, y + 1, i, 0, i + 1, 1, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                              GL_NEAREST);
            i++;
        }
        // The scratch framebuffer was bound for drawing so far; it has to become the read source
        // before its row is fetched.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mDepthScratchFramebuffer);
        std::vector<GLuint> words(count);
        glReadPixels(0, 0, static_cast<GLsizei>(count), 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, words.data());
        i = 0;
        // A set is walked in the same order each time, so column i belongs to the same position as
        // in the blit loop.
        for (const auto& position : coordinates) {
            depths[position] = depthOf(words[static_cast<size_t>(i++)]);
        }
        SetScissorTest(true);
    }
    BindFramebuffer(mCurrentFramebuffer);
    return depths;
}

} // namespace Yarro
