// Frames reused as pictures: the held full-screen capture, the small grabbed frame of
// the bonus and mini-game modes, and the frame cut into a model's textures.
#include "core2/gc/framebuffer_grab.h"

#include "core1/dlist.h"
#include "core1/framebuffer.h"
#include "core1/gfxbuf.h"
#include "core1/heap.h"
#include "core1/screen.h"
#include "core1/vimgr.h"
#include "core1/zbuffer.h"
#include "core2/actor/actors.h"
#include "core2/ch/dorrelsbonus.h"
#include "core2/state/gameloop.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"
#include "port/EngineHelpers.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/Game.h"
#include "port/Patches/FramebufferPatches.h"
#include "port/RetiredTextures.h"
#include "yarro/interpreter.h"

#include <spdlog/spdlog.h>

#include <memory>

#include <cstring>

namespace {

// Keeps finished frames and shows them again in three ways. framebuffer_copy_draw writes
// display-list commands that take a new capture when given the address from zbuffer_get and
// otherwise redraw the held one; its first, held and end functions belong in that order, as the
// first turns world drawing off and the end turns it back on. The grab block is a small image
// whose memory is kept after release until frames in flight are done. framebuffer_transition_build
// copies the current frame's pixels into a model's textures in place.
constexpr size_t kGrabBlockBytes = 41024;
constexpr uintptr_t kGrabAlign = 64;
constexpr int16_t kGrabWidth = 160;
constexpr int16_t kGrabHeight = 128;
constexpr int32_t kHoldFrames = 2;
constexpr int32_t kUntrimmedMap = 144;
constexpr int32_t kEvictOld = 2;

constexpr uint32_t kCallList = 0x06000000;
constexpr uint32_t kCopyFrame = 0x3B000000;
constexpr uint32_t kFrameTexture = 0x23100000;
constexpr uint32_t kImageRect = 0x3C000000;
constexpr uint32_t kColourImage = 0xFF100000;

constexpr Gfx kEnd = { 0xB8000000, 0 };
constexpr Gfx kPipeSync = { 0xE7000000, 0 };
constexpr Gfx kCopyBegin[] = {
    kPipeSync,
    { 0xB6000000, 0x001F3205 },
    { 0xB7000000, 0x00080204 },
    { 0xBB000001, 0xFFFFFFFF },
    { 0xB900031D, 0x0F0A4000 },
    { 0xBA001402, 0 },
    { 0xFC157E2A, 0xFFFFF3F9 },
    { 0xBA000C02, 0 },
    { 0xBA001301, 0 },
    { 0xFA000000, 0x000000FF },
    { 0xBA000602, 0xC0 },
    kEnd,
};
constexpr Gfx kCopyFinish[] = {
    kPipeSync, { 0xBA000C02, 0x2000 }, { 0xBA001301, 0x80000 }, { 0xBA000602, 0 }, kEnd,
};

// The transition picture: 10 by 8 textures of 32 by 32 texels from the frame's centre.
constexpr int32_t kTileSize = 32;
constexpr int32_t kTileColumns = 10;
constexpr int32_t kTileRows = 8;
// 32 by 32 texels of 2 bytes each.
constexpr int32_t kTextureStride = 2048;
constexpr int32_t kTextureEntryBytes = 16;
constexpr int32_t kTextureBlockHeader = 8;
constexpr uint16_t kOpaqueBit = 0x0001;

// grabBlock is the heap block to free and grab the aligned address inside it; they are set and
// cleared together. mirrorState is the mirror setting noted at the last capture.
struct GrabState {
    int32_t hold;
    int32_t mirrorState;
    void* grabBlock;
    void* grab;
};

GrabState sGrab = {};

void Emit(Gfx** gfx, uint32_t w0, uint64_t w1) {
    GfxWrite((*gfx)++, w0, w1);
}

// Each half is cut to 16 bits, so a negative low half does not spill into the high one: Pair(2,
// -4) gives 0x0002FFFC.
uint32_t Pair(int32_t high, int32_t low) {
    return (static_cast<uint32_t>(high) & 0xFFFF) << 16 | (static_cast<uint32_t>(low) & 0xFFFF);
}

void TextureCacheClear(void*) {
    Yarro::gfx_texture_cache_clear();
}

} // namespace

void framebuffer_copy_draw(Gfx** gfx, Mtx**, const void* image) {
    // The most one call emits, with the copy command included. Too little room leaves the list
    // untouched.
    constexpr int32_t kCommands = 8;
    if (!gfxbuf_gfx_reserve(*gfx, kCommands)) {
        return;
    }
    const int32_t width = screen_width();
    const int32_t height = screen_height();
    // The port's framebuffer that holds the capture. A new grab takes the one made for
    // the current render size before copying, so that the copy lands where the held
    // frames are drawn from.
    int32_t capture = FramebufferPatches_BeginCapture();
    Emit(gfx, kCallList, GfxPointerWord(kCopyBegin));
    // image is only compared, not read: the address from zbuffer_get is the sign for a new
    // capture, and then the screen framebuffer's id goes into both commands below.
    if (image != nullptr && image == zbuffer_get()) {
        capture = FramebufferPatches_GetScreenFramebuffer();
        Emit(gfx, kCopyFrame | (static_cast<uint32_t>(capture) & 0x7FF) << 11, 0);
    }
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    FramebufferPatches_GetCaptureSize(&imageWidth, &imageHeight);
    Emit(gfx, kFrameTexture | (static_cast<uint32_t>(width - 1) & 0xFFF), static_cast<uint32_t>(capture));

    // A mirror switched on or off since the capture shows the picture the other way round.
    const bool flipped = MirroredWorld_GetState() != sGrab.mirrorState;
    // Swapping the two ends of the texture range draws the picture from right to left.
    const int32_t firstS = flipped ? imageWidth : 0;
    const int32_t lastS = flipped ? 0 : imageWidth;
    Emit(gfx, kImageRect, Pair(imageWidth, imageHeight));
    // Rectangle corners count quarter pixels, hence the factor 4: an edge at 320 gives 1280.
    Emit(gfx, Pair(GameEngine_AdjustLeftX(0.0f) * 4, 0), Pair(firstS, 0));
    Emit(gfx, Pair(GameEngine_AdjustRightX(static_cast<float>(width)) * 4, height * 4), Pair(lastS, imageHeight));
    Emit(gfx, kCallList, GfxPointerWord(kCopyFinish));
    Emit(gfx, kColourImage | (static_cast<uint32_t>(width - 1) & 0xFFF),
         GfxPointerWord(framebuffer_pixels(vimgr_fb_index())));
}

void framebuffer_copy_draw_first(Gfx** gfx, Mtx** mtx) {
    gsworld_draw_enable(false);
    sGrab.hold = kHoldFrames;
    framebuffer_copy_draw(gfx, mtx, zbuffer_get());
    sGrab.mirrorState = MirroredWorld_GetState();
}

// The first two held frames after a capture only count down. From the third on, cached models and
// unused actors are trimmed with each draw, except on map 144.
void framebuffer_copy_draw_held(Gfx** gfx, Mtx** mtx) {
    if (sGrab.hold > 0) {
        sGrab.hold--;
    } else if (map_current_id() != kUntrimmedMap) {
        model_cache_evict(kEvictOld);
        actor_array_trim_unused(kEvictOld);
    }
    framebuffer_copy_draw(gfx, mtx, framebuffer_pixels(vimgr_fb_index()));
}

void framebuffer_copy_end(void) {
    gsworld_draw_enable(true);
}

int32_t framebuffer_copy_hold_get(void) {
    return sGrab.hold;
}

void* framebuffer_grab_get(void) {
    return sGrab.grab;
}

void framebuffer_grab_viewport(void) {
    screen_set_rect(0, kGrabWidth, 0, kGrabHeight);
}

void framebuffer_grab_alloc(void) {
    if (sGrab.grabBlock != nullptr) {
        return;
    }
    sGrab.grabBlock = heap_calloc(kGrabBlockBytes);
    if (sGrab.grabBlock == nullptr) {
        SPDLOG_ERROR("[framebuffer] no memory for the grabbed frame");
        return;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(sGrab.grabBlock);
    // Rounds up to a multiple of 64. The block has room for this: 160 by 128 texels of 2 bytes
    // take 40960 of its 41024 bytes, and the shift is at most 63.
    sGrab.grab = reinterpret_cast<void*>((start + kGrabAlign - 1) & ~(kGrabAlign - 1));
}

// Without a block this does nothing, so the mode's actor is removed only along with one. The
// release is given grabBlock for heap_free, as grab may point past the block's start.
void framebuffer_grab_free(void) {
    if (sGrab.grabBlock == nullptr) {
        return;
    }
    // The mini-game's frames drew the image as a texture: freed once those in flight are shown.
    RetiredTextures_Keep(std::shared_ptr<const void>(sGrab.grabBlock, heap_free), sGrab.grab);
    sGrab.grabBlock = nullptr;
    sGrab.grab = nullptr;
    const int32_t mode = gameloop_mode_get();
    if (mode == GAME_MODE_BONUS_DEMO) {
        bonus_actor_remove();
    } else if (mode == GAME_MODE_INTRO) {
        minigame_actor_remove();
    }
}

// Undoes the small rectangle of framebuffer_grab_viewport before the frame begins on the current
// framebuffer.
void framebuffer_grab_draw(Gfx** gfx, Mtx**, Vtx**) {
    screen_reset_rect();
    dlist_begin_frame(gfx, framebuffer_pixels(vimgr_fb_index()));
}

void framebuffer_minigame_update(void) {
    const int32_t mode = gameloop_mode_get();
    if (mode == GAME_MODE_BONUS_DEMO) {
        bonus_actor_spawn();
    } else if (mode == GAME_MODE_INTRO) {
        minigame_actor_spawn();
    }
}

void framebuffer_wait(void) {
    // The frame buffer is read once the game thread's graphics work has drained.
    Game_WaitGfxIdleIfGameThread(nullptr);
}

void framebuffer_transition_build(void* model) {
    Game_WaitGfxIdleIfGameThread(nullptr);
    auto* block = static_cast<uint8_t*>(model != nullptr ? model_texture_block_get(model) : nullptr);
    if (block == nullptr) {
        return;
    }
    int16_t count;
    std::memcpy(&count, block + 4, sizeof(count));
    if (count < kTileColumns * kTileRows) {
        SPDLOG_ERROR("[framebuffer] a transition model needs {} textures, it has {}", kTileColumns * kTileRows, count);
        return;
    }
    // Pixels follow an 8-byte header and 16 bytes for each of the count entries, so with 80
    // textures they begin at byte 1288 of the block.
    uint8_t* textures = block + kTextureBlockHeader + kTextureEntryBytes * count;
    const int32_t width = SCREEN_WIDTH;
    const int32_t height = SCREEN_HEIGHT;
    const uint16_t* frame = framebuffer_pixels(vimgr_fb_index());
    // Negative when the frame is narrower than 320: a width of 300 would give -10, and the texels
    // outside the frame become opaque black.
    const int32_t left = (width - kTileColumns * kTileSize) / 2;
    const int32_t top = (height - kTileRows * kTileSize) / 2;
    for (int32_t row = 0; row < kTileRows; row++) {
        for (int32_t column = 0; column < kTileColumns; column++) {
            // Textures run row by row: row 1, column 2 is texture 12, at byte 24576.
            uint8_t* texture = textures + (row * kTileColumns + column) * kTextureStride;
            for (int32_t y = 0; y < kTileSize; y++) {
                for (int32_t x = 0; x < kTileSize; x++) {
                    const int32_t fx = left + column * kTileSize + x;
                    const int32_t fy = top + row * kTileSize + y;
                    const bool inside = fx >= 0 && fx < width && fy >= 0 && fy < height;
                    const uint16_t texel = (inside ? frame[fy * width + fx] : 0) | kOpaqueBit;
                    // Texture data is in the console's byte order, high byte first.
                    uint8_t* at = texture + (y * kTileSize + x) * 2;
                    at[0] = static_cast<uint8_t>(texel >> 8);
                    at[1] = static_cast<uint8_t>(texel & 0xFF);
                }
            }
        }
    }
    // The pixels changed under unchanged addresses, so cached copies could still show the old
    // picture. The clearing runs on the render thread.
    port_runOnRenderThread(TextureCacheClear, nullptr);
}
