// The framebuffer pictures of the picture modes and transitions: the small grab
// picture the picture modes render into, the picture the transition shows, the frames
// read back for the game, the broken first frames of the picture modes that are not
// shown, and the models that sample the pictures.
#include "port/Patches/FramebufferPatches.h"

#include "port/EngineHelpers.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Game.h"
#include "port/InitRegistry.h"
#include "yarro/interpreter.h"

#include "core1/gfxbuf.h"
#include "core2/state/gameloop.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t kFrameWidth = 292;
constexpr int32_t kFrameHeight = 216;
constexpr int32_t kGrabWidth = 160;
constexpr int32_t kGrabHeight = 128;
constexpr int32_t kReadBackFrames = 2;
// The first frames after a map load of a picture mode, and the smallest frame that is
// shown at all.
constexpr int32_t kDroppedFrames = 3;
constexpr int32_t kMinimumCommands = 100;
constexpr uint8_t kPatchedMark = 0xBA;
constexpr uint32_t kSetFramebuffer = 0x21000000;
constexpr uint32_t kCopyFramebuffer = 0x3B000000;

enum : int32_t {
    kBehaviourGrabRedirect = 60,
    kBehaviourSubmitFrame = 61,
};

// Two bytes whose addresses stand for the grab and the picture framebuffer in the
// texture images of the game's display lists.
uint8_t sGrabPicture;
uint8_t sScreenPicture;

struct GrabFramebuffer {
    int32_t id = -1;
    int32_t width = 0;
    int32_t height = 0;
};
GrabFramebuffer sGrab;
int32_t sPicture = -1;
int32_t sReadBack = 0;
bool sReadBackBlocked = false;
int32_t sDroppedFrames = 0;

struct CaptureRect {
    float a0, a1, b0, b1;
    int32_t orientation;
};
CaptureRect sRect {};

bool IsPictureMode() {
    const int32_t mode = GameServices_Get()->gameMode();
    return mode == GAME_MODE_BONUS_DEMO || mode == GAME_MODE_INTRO;
}

VanillaBehaviorArgs* AskedAbout(void* event, int32_t id) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    return args->behaviourId == id ? args : nullptr;
}

// On the render thread: the grab framebuffer for the remembered render size, the one
// it replaces released.
void CreateGrab(void*) {
    if (sGrab.id > 0) {
        Yarro::gfx_release_framebuffer(sGrab.id);
    }
    const int32_t k = std::clamp(sGrab.width / 640, 1, 2);
    const auto nativeWidth = static_cast<uint32_t>(std::max(sGrab.width / k, 1));
    const auto nativeHeight = static_cast<uint32_t>(std::max(sGrab.height / k, 1));
    sGrab.id = Yarro::gfx_create_framebuffer(kGrabWidth, kGrabHeight, nativeWidth, nativeHeight, true, true);
    if (sGrab.id > 0) {
        Yarro::gfx_locked_call(reinterpret_cast<uintptr_t>(&sGrabPicture), sGrab.id);
    } else {
        sGrab.id = -1;
    }
}

// Behaviour 60: the picture modes render their frame into the grab framebuffer.
void GrabRedirect(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourGrabRedirect);
    if (args == nullptr) {
        return;
    }
    int32_t width = GameEngine_GetRenderWidth();
    int32_t height = GameEngine_GetRenderHeight();
    width = width > 0 ? width : kFrameWidth;
    height = height > 0 ? height : kFrameHeight;
    if (sGrab.id < 0 || width != sGrab.width || height != sGrab.height) {
        sGrab.width = width;
        sGrab.height = height;
        port_runOnRenderThread(CreateGrab, nullptr);
    }
    auto** gfx = static_cast<Gfx**>(PortEnhancements_ExtraPointer(args, 0));
    if (gfx != nullptr && *gfx != nullptr && sGrab.id > 0 && gfxbuf_gfx_reserve(*gfx, 1)) {
        GfxWrite((*gfx)++, kSetFramebuffer, static_cast<uint64_t>(sGrab.id));
    }
}

void ResetDroppedFrames(void*) {
    sDroppedFrames = 0;
}

// Behaviour 61: the first frames of a picture mode after a map load, and its nearly
// empty frames, are not shown.
void DropBrokenFrames(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourSubmitFrame);
    if (args == nullptr || !IsPictureMode()) {
        return;
    }
    sDroppedFrames++;
    const int32_t commands = PortEnhancements_ExtraInt(args, 0);
    if (sDroppedFrames <= kDroppedFrames || commands < kMinimumCommands) {
        *args->result = false;
        SPDLOG_INFO("[pictureDiag] dropped frame (sinceLoad={}, gfxCount={})", sDroppedFrames, commands);
    }
}

ListenerID sGrabRedirect = LISTENER_ID_NONE;
ListenerID sMapLoad = LISTENER_ID_NONE;
ListenerID sSubmitFrame = LISTENER_ID_NONE;
void FramebufferPatches_Init() {
    PortFeature_Switch(&sGrabRedirect, PortEventIds::VanillaBehavior, GrabRedirect, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, ResetDroppedFrames, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sSubmitFrame, PortEventIds::VanillaBehavior, DropBrokenFrames, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}
RegisterInitFunc sFramebufferPatchesInit(FramebufferPatches_Init, {});

void CreatePicture(void*) {
    const int32_t id = Yarro::gfx_create_framebuffer(kFrameWidth, kFrameHeight, kFrameWidth, kFrameHeight, true, false);
    if (id > 0) {
        sPicture = id;
        Yarro::gfx_locked_call(reinterpret_cast<uintptr_t>(&sScreenPicture), id);
    }
}

// Truncated to a 16-bit texture coordinate; a degenerate rectangle gives 0.
int16_t Coordinate(float texels) {
    if (!std::isfinite(texels)) {
        return 0;
    }
    const float clamped = std::clamp(texels, -2147483648.0f, 2147483520.0f);
    return static_cast<int16_t>(static_cast<int32_t>(clamped));
}

struct VertexView {
    float x, y, z;
    int16_t flag;
    int16_t s, t;
};

VertexView Read(const void* vertex) {
    VertexView view;
    std::memcpy(&view, vertex, sizeof view);
    return view;
}

void WriteUv(void* vertex, int16_t s, int16_t t) {
    auto* bytes = static_cast<uint8_t*>(vertex);
    std::memcpy(bytes + offsetof(VertexView, s), &s, sizeof s);
    std::memcpy(bytes + offsetof(VertexView, t), &t, sizeof t);
}

// The grab picture spread over the capture rectangle.
void CaptureRectUv(void* vertex) {
    const VertexView v = Read(vertex);
    const CaptureRect& r = sRect;
    float across = 0.0f;
    float down = 0.0f;
    if (r.orientation == 1) {
        across = (v.z - r.b0) / (r.b1 - r.b0);
        down = 1.0f - (v.y - r.a0) / (r.a1 - r.a0);
    } else {
        across = (v.x - r.a0) / (r.a1 - r.a0);
        down = 1.0f - (v.z - r.b0) / (r.b1 - r.b0);
    }
    WriteUv(vertex, Coordinate(across * kGrabWidth * 64.0f), Coordinate(down * kGrabHeight * 64.0f));
}

// The transition model's vertices sample the picture where they show on screen.
void ScreenUv(void* vertex) {
    const VertexView v = Read(vertex);
    WriteUv(vertex, Coordinate(((v.x + 700.0f) * 320.0f / 1400.0f - 14.0f) * 64.0f),
            Coordinate(((700.0f - v.y) * 320.0f / 1400.0f - 52.0f) * 64.0f));
}

// Marks the model patched; false when it already was.
bool MarkPatched(void* model) {
    auto* first = static_cast<uint8_t*>(model);
    if (first == nullptr || *first == kPatchedMark) {
        return false;
    }
    *first = kPatchedMark;
    return true;
}

} // namespace

void FramebufferPatches_OnPictureRequest(Gfx** gfx) {
    if (sPicture < 0) {
        port_runOnRenderThread(CreatePicture, nullptr);
    }
    if (sPicture < 0 || gfx == nullptr || *gfx == nullptr || !gfxbuf_gfx_reserve(*gfx, 1)) {
        return;
    }
    GfxWrite((*gfx)++, kCopyFramebuffer | static_cast<uint32_t>(sPicture & 0x7FF) << 11, 0);
}

void FramebufferPatches_RequestCapture(void) {
    sReadBack = kReadBackFrames;
}

bool FramebufferPatches_ConsumeCaptureFrame(void) {
    if (sReadBackBlocked || sReadBack <= 0) {
        return false;
    }
    sReadBack--;
    return true;
}

void FramebufferPatches_SetCaptureBlocked(bool blocked) {
    sReadBackBlocked = blocked;
}

void FramebufferPatches_SetCaptureRect(void* model, int32_t a0, int32_t a1, int32_t b0, int32_t b1,
                                       int32_t orientation) {
    if (!MarkPatched(model)) {
        return;
    }
    sRect = { static_cast<float>(a0), static_cast<float>(a1), static_cast<float>(b0), static_cast<float>(b1),
              orientation };
    FramebufferPatches_RetargetModelTextures(model, 0x04000000, 0x04100000, &sGrabPicture, kGrabWidth, kGrabHeight,
                                             CaptureRectUv, true);
}

void FramebufferPatches_StartPictureCapture(void* model) {
    if (!MarkPatched(model)) {
        return;
    }
    FramebufferPatches_RetargetModelTextures(model, 0x02000000, 0x02028000, &sScreenPicture, kFrameWidth,
                                             kFrameHeight, ScreenUv, false);
}
