// The honeycomb-piece ring (counter 19): six piece slots around a centre that turn to
// place each new piece; the sixth piece spins the ring away and turns it into one more
// point of health capacity.
#include "core1/init.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/model/assetfetch.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/scorequeue/hudfamily.h"
#include "core2/scorequeue/hudquad.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Patches/GraphicsPatches.h"

#include <algorithm>
#include <cmath>

namespace {

// Update follows the displayed piece count, and Draw places the icons from the angles, radius and
// alphas kept in sRing. Once the sixth piece is in place the ring goes from idle to spinning,
// where it shrinks as it turns, and then to bursting, where a piece fades into one full icon
// before ResetRing returns it to idle. These steps advance only while the item is fully shown. The
// growth in health runs apart from them, in delayed calls that Complete queues.
constexpr int32_t kPieceSprite = 2012;
// The same sprite number as the health meter's segments, so the burst ends in the icon that meter
// gains.
constexpr int32_t kFullSprite = 2013;
constexpr int32_t kPiecesPerRing = 6;
constexpr float kSlotDegrees = 60.0f;
constexpr float kStartAngle = -272.0f;
constexpr float kSnapDegrees = 2.0f;
constexpr int32_t kDimAlpha = 80;
// Drawing order only: later quads cover earlier ones, while the position comes from the slot
// number.
constexpr int32_t kSlotOrder[kPiecesPerRing] = { 2, 1, 0, 3, 4, 5 };
constexpr float kRadius = 24.5f;
constexpr const char* kIconScope = "honey_icon";
constexpr int32_t kPlaceSound = 144;
constexpr int32_t kCapacitySound = 1002;
constexpr int32_t kCompleteJingle = 24;
constexpr int32_t kHealthJingle = 43;
constexpr int32_t kJingleVolume = 28000;
constexpr int32_t kUnblockPause = 1;

enum RingState { kIdle = 0, kSpinning = 1, kBursting = 2 };

struct HoneycombRing {
    HudItem item;
    void* piece;
    SpriteDrawState* pieceState;
    void* full;
    SpriteDrawState* fullState;
    float shownPieces;
    float arc;
    bool arcReached;
    bool countsMatch;
    int32_t newestAlpha;
    int32_t ring;
    float ringAngle;
    float radiusFactor;
    float extraRotation;
    float burstScale;
    int32_t fullAlpha;
    float iconScale;
    int32_t frameStamp;
};

HoneycombRing sRing;

void ReleaseSprites() {
    asset_sprite_release(&sRing.piece, &sRing.pieceState);
    asset_sprite_release(&sRing.full, &sRing.fullState);
}

// The turn that brings the newest piece to the top: 0 degrees for the first, 120 for the third,
// 300 for the sixth. With no pieces it is -60, and UpdateShown then leaves the arc alone.
float TargetArc() {
    return (sRing.shownPieces - 1.0f) * kSlotDegrees;
}

// Puts the arc at the target of the pieces already held, so a ring created with three pieces
// starts at 120 degrees and needs no turn. It reads the stored count, so after a burst it relies
// on Complete having taken the six pieces off first.
void ResetRing() {
    const int32_t pieces = gamestate_item_get(ITEM_BONUS_PIECES_MOD_6);
    sRing.ring = kIdle;
    sRing.ringAngle = kStartAngle;
    sRing.radiusFactor = 1.0f;
    sRing.arc = pieces > 0 ? static_cast<float>(pieces - 1) * kSlotDegrees : 0.0f;
    sRing.extraRotation = 0.0f;
    sRing.burstScale = 1.0f;
    sRing.newestAlpha = kDimAlpha;
}

void PlayHealthJingle(uint64_t) {
    music_track_play(kHealthJingle, kJingleVolume);
}

// Uses the capacity captured when the ring completed: with 5 before, the maximum gains one and the
// health is set to 6, a full meter.
void GrowCapacity(uint64_t capacityBefore) {
    gamestate_item_add(ITEM_HEALTH_MAX, 1);
    sfx_play_id_pitch(kCapacitySound, 1.0f);
    gamestate_item_set(ITEM_HEALTH, static_cast<int32_t>(capacityBefore) + 1);
}

void ReleasePauseBlock(uint64_t) {
    pausemenu_block_adjust(kUnblockPause);
}

// The full ring has spun away: the pieces become a point of health capacity.
void Complete() {
    sRing.ring = kBursting;
    if (sRing.full == nullptr) {
        sRing.full = asset_fetch_sprite(kFullSprite, &sRing.fullState);
    }
    sRing.frameStamp = game_frame_count();
    sRing.fullAlpha = 0;
    // Has to start below 1, because the burst multiplies the scale by its own square root, which
    // would leave exactly 1 unchanged.
    sRing.burstScale = 0.9999f;
    gamestate_item_add(ITEM_BONUS_PIECES_MOD_6, -kPiecesPerRing);
    // The three delays order the ending: the jingle, then the growth, then the pause block.
    delay_call_1(0.25f, PlayHealthJingle, 0);
    gamestate_item_add(ITEM_HEALTH, 0);
    delay_call_1(1.25f, GrowCapacity, static_cast<uint64_t>(gamestate_item_get(ITEM_HEALTH_MAX)));
    delay_call_1(1.5f, ReleasePauseBlock, 0);
}

void UpdateShown() {
    const float dt = frametime_delta();
    switch (sRing.ring) {
        case kIdle:
            // All conditions together hold the spin back until the display has caught up with the
            // stored count and the sixth piece is seen in place at full alpha.
            if (sRing.countsMatch && sRing.shownPieces >= kPiecesPerRing && sRing.arcReached &&
                sRing.newestAlpha == 255) {
                sRing.ring = kSpinning;
                sRing.extraRotation = 20.0f;
                music_track_play(kCompleteJingle, kJingleVolume);
            } else if (sRing.shownPieces > 1.0f && !sRing.arcReached) {
                // Toward the target, at least two degrees a frame.
                const float gap = TargetArc() - sRing.arc;
                // The turn slows as it closes in: at 30 frames a second a gap of 60 gives a step
                // of 6, and below a gap of 20 the minimum takes over. Update has already snapped
                // gaps under 2, so the minimum step does not carry past the target.
                const float step = std::max(kSnapDegrees, std::fabs(gap) * dt * 3.0f);
                sRing.arc += gap >= 0.0f ? step : -step;
            }
            break;
        case kSpinning:
            sRing.ringAngle += 240.0f * dt;
            // Falls from 1 to 0 in 2.5 seconds, in which the ring turns 600 degrees.
            sRing.radiusFactor -= 0.4f * dt;
            if (sRing.radiusFactor >= 0.0f) {
                gamestate_item_add(ITEM_BONUS_PIECES_MOD_6, 0);
            } else {
                Complete();
            }
            break;
        case kBursting:
            // Raises the scale to the power 1.5 each frame, so it barely moves at first and then
            // collapses: from 0.9999 it takes about 25 frames to drop under 0.1.
            sRing.burstScale *= std::sqrt(sRing.burstScale);
            sRing.extraRotation *= 1.1f;
            sRing.fullAlpha = std::min(255, static_cast<int32_t>(static_cast<float>(sRing.fullAlpha) + dt * 400.0f));
            if (sRing.burstScale < 0.1f) {
                ResetRing();
                ReleaseSprites();
            }
            break;
        default:
            break;
    }
}

HudItem* Create(int32_t counter) {
    ResetRing();
    sRing.iconScale = 1.0f;
    sRing.item.counterIndex = counter;
    return &sRing.item;
}

void Release(int32_t, HudItem*) {
    ReleaseSprites();
}

void Update(int32_t counter, HudItem* item) {
    if (item->state == HUD_HIDDEN) {
        ReleaseSprites();
        sRing.newestAlpha = kDimAlpha;
        return;
    }
    sRing.shownPieces = static_cast<float>(hud_counter_displayed(counter));
    const float target = TargetArc();
    // The snap makes the arc exactly equal to the target, which the equality test below depends
    // on.
    if (std::fabs(sRing.arc - target) < kSnapDegrees) {
        sRing.arc = target;
    }
    const bool arrivedBefore = sRing.arcReached;
    sRing.arcReached = sRing.arc == target;
    // Sounds only on the frame of arrival. The first piece is left out, as its target is the angle
    // an empty ring already has.
    if (sRing.arcReached && !arrivedBefore && sRing.shownPieces != 1.0f) {
        sfx_play_id_pitch_volume(kPlaceSound, 1.3f, 32760);
    }
    sRing.countsMatch = sRing.shownPieces == static_cast<float>(gamestate_item_get(counter));
    if (sRing.countsMatch && sRing.arcReached) {
        // Goes from 80 to 255 in eleven frames.
        sRing.newestAlpha = std::min(255, sRing.newestAlpha + 16);
    }
    if (item->state == HUD_SHOWING && sRing.piece == nullptr) {
        sRing.piece = asset_fetch_sprite(kPieceSprite, &sRing.pieceState);
    }
    if (item->state == HUD_SHOWN) {
        UpdateShown();
    }
}

// With three pieces and matching counts, slots 0 and 1 are opaque, slot 2 fades in and slots 3 to
// 5 stay dim.
int32_t SlotAlpha(int32_t slot) {
    const auto pieces = static_cast<int32_t>(sRing.shownPieces);
    if (slot >= pieces) {
        return kDimAlpha;
    }
    return slot == pieces - 1 && sRing.countsMatch ? sRing.newestAlpha : 255;
}

void Draw(int32_t, HudItem* item, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const float cx = 244.0f + GraphicsPatches_WidenCullX(244.0f);
    const float cy = 246.0f - hud_item_get_scaled_offset(item);
    const float placed = TargetArc();
    const float turned = sRing.arc + sRing.extraRotation;
    const float rotation = std::fabs(placed - turned) < kSnapDegrees ? placed : turned;
    const bool bursting = sRing.ring == kBursting;
    // With the full sprite loaded, a burst draws two icons at the centre: the full one fading in
    // and, over it, a piece fading out.
    const int32_t icons = !bursting ? kPiecesPerRing : sRing.full != nullptr ? 2 : 1;
    // The radius factor is just below 0 when the spin ends; without the clamp the icons would
    // reappear on the opposite side of the centre.
    const float distance = kRadius * std::clamp(sRing.radiusFactor, 0.0f, 1.0f) * sRing.iconScale * sRing.burstScale;
    hud_quad_begin(gfx, mtx);
    for (int32_t i = 0; i < icons; i++) {
        const int32_t slot = kSlotOrder[i];
        // The slot's own angle cancels the target turn of the newest piece: with three pieces,
        // -120 - 272 + 120 leaves -272, which is 88 degrees, almost straight up.
        const float angle = (-kSlotDegrees * static_cast<float>(slot) + sRing.ringAngle + rotation) * 3.14159265f / 180;
        const void* sprite = sRing.piece;
        int32_t alpha = SlotAlpha(slot);
        if (bursting && i == 0 && sRing.full != nullptr) {
            sprite = sRing.full;
            alpha = sRing.fullAlpha;
        } else if (bursting) {
            alpha = 255 - sRing.fullAlpha;
        }
        FrameInterpolation_RecordOpenChild(kIconScope, static_cast<uint64_t>(i));
        hud_quad_draw(gfx, vtx, sprite, 0, cx + distance * std::cos(angle), cy - distance * std::sin(angle),
                      sRing.iconScale * sRing.burstScale, hud_quad_alpha(alpha));
        FrameInterpolation_RecordCloseChild();
    }
}

} // namespace

const HudFamily kHoneycombRingFamily = { Create, Update, Draw, Release };
