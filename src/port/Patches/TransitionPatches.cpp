// The screen transitions in a wide picture: the transition models are widened to the
// picture's aspect, and the picture transition's state tells the frame builder when
// to copy the frame into the transition's picture.
#include "port/Patches/FramebufferPatches.h"

#include "port/EngineHelpers.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/gfxbuf.h"
#include "core1/mtx.h"

namespace {

// Transitions are told apart by the transitionId of the update event, which RecordState keeps as
// the model.
constexpr int32_t kPictureTransitionModel = 1127;
constexpr int32_t kPictureType = 16;
constexpr int32_t kWideningTypes[] = { 16, 17 };
constexpr float kGameAspect = 1.3333334f;
// Pictures up to 1 % wider than 4:3 are left unwidened.
constexpr float kWideThreshold = 1.01f;

struct TransitionState {
    int32_t model = 0;
    int32_t type = 0;
    int32_t frame = 0;
};
TransitionState sState;

void RecordState(void* event) {
    const auto* args = static_cast<const TransitionStateUpdateArgs*>(event);
    // Filled by position, so the order must follow the struct's fields: model, type, frame.
    sState = { args->transitionId, args->value, args->frame };
}

bool WidensByMatrix(int32_t type) {
    for (const int32_t widening : kWideningTypes) {
        if (type == widening) {
            return true;
        }
    }
    return false;
}

void WideScale(void* event) {
    auto* args = static_cast<TransitionModelScaleArgs*>(event);
    if (args->scale == nullptr) {
        return;
    }
    // At 16:9 the ratio is about 1.333: types 16 and 17 keep the scale 1.0 and are stretched
    // across by a matrix, and another type gets the scale 1.433.
    const float ratio = GameEngine_GetAspectRatio() / kGameAspect;
    *args->scale = 1.0f;
    if (ratio <= kWideThreshold) {
        return;
    }
    if (!WidensByMatrix(args->transition)) {
        *args->scale = ratio + 0.1f;
        return;
    }
    Gfx** gfx = reinterpret_cast<Gfx**>(args->gfx);
    Mtx** mtx = reinterpret_cast<Mtx**>(args->mtx);
    // Room in both buffers is settled before either cursor moves, so a refusal leaves no half-made
    // command; the scale is already 1.0 and the model is drawn unwidened.
    if (gfx == nullptr || *gfx == nullptr || mtx == nullptr || *mtx == nullptr || !gfxbuf_gfx_reserve(*gfx, 1) ||
        !gfxbuf_mtx_reserve(*mtx, 1)) {
        return;
    }
    Mtx* widen = (*mtx)++;
    mtx_scale(widen, ratio, 1.0f, 1.0f);
    // Without G_MTX_LOAD the matrix multiplies into the current projection instead of replacing
    // it.
    GfxMatrix((*gfx)++, G_MTX_PROJECTION, widen);
}

ListenerID sStateUpdate = LISTENER_ID_NONE;
ListenerID sModelScale = LISTENER_ID_NONE;
void TransitionPatches_Init() {
    PortFeature_Switch(&sStateUpdate, PortEventIds::OnTransitionStateUpdate, RecordState, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sModelScale, PortEventIds::OnTransitionModelScale, WideScale, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}
RegisterInitFunc sTransitionPatchesInit(TransitionPatches_Init, {});

} // namespace

bool TransitionPatches_IsSpecialTransition(void) {
    if (sState.model != kPictureTransitionModel) {
        return false;
    }
    // Type 16 answers true while the frame is below 3, another type on frame 2 alone. Before the
    // first update event the model is 0 and the answer false.
    return sState.type == kPictureType ? sState.frame < 3 : sState.frame == 2;
}
