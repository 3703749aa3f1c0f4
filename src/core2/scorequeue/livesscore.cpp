// The lives display (counter 22): the number of lives beside the player's face, whose
// expression follows the health (counter 20), turning through four frames from one
// expression to the next.
#include "core2/model/assetfetch.h"
#include "core2/font/print.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/scorequeue/hudfamily.h"
#include "core2/scorequeue/hudquad.h"
#include "core2/scorequeue/scoretext.h"
#include "port/Patches/GraphicsPatches.h"

#include <algorithm>

namespace {

constexpr int32_t kFaces[] = { 2016, 2017, 2018, 2019, 2020 };
constexpr int32_t kFaceHealth = 5;
// Face positions per point of health; the position steps half a unit a frame.
constexpr float kPositionsPerPoint = 4.0f;
constexpr float kPositionStep = 0.5f;
constexpr int32_t kMaxLives = 9;

struct LivesScore {
    HudItem item;
    // 0 (full health) to 20.
    float position;
    int32_t faceId;
    int32_t slot;
    void* faces[2];
    SpriteDrawState* faceStates[2];
    float iconScale;
    char text[SCORE_TEXT_SIZE];
};

LivesScore sLives;

int32_t FaceOf(float position) {
    const int32_t index = position < 20.0f ? static_cast<int32_t>(position) / 4 : 4;
    return kFaces[std::clamp(index, 0, 4)];
}

float TargetPosition() {
    return static_cast<float>(kFaceHealth - std::min(kFaceHealth, hud_counter_displayed(ITEM_HEALTH))) *
           kPositionsPerPoint;
}

void ReleaseFaces() {
    for (int32_t i = 0; i < 2; i++) {
        asset_sprite_release(&sLives.faces[i], &sLives.faceStates[i]);
    }
}

HudItem* Create(int32_t counter) {
    sLives.iconScale = 1.0f;
    sLives.position = TargetPosition();
    sLives.slot = 0;
    sLives.faceId = FaceOf(sLives.position);
    sLives.item.counterIndex = counter;
    return &sLives.item;
}

void Release(int32_t, HudItem*) {
    ReleaseFaces();
}

void Update(int32_t, HudItem* item) {
    const int32_t slot = sLives.slot;
    switch (item->state) {
        case HUD_HIDDEN:
            ReleaseFaces();
            break;
        case HUD_SHOWING:
            if (sLives.faces[slot] == nullptr) {
                // Shown afresh: the face of the health now.
                sLives.position = TargetPosition();
                sLives.faceId = FaceOf(sLives.position);
                sLives.faces[slot] = asset_fetch_sprite(sLives.faceId, &sLives.faceStates[slot]);
            }
            break;
        case HUD_SHOWN: {
            // Half steps all the way: a whole-number gap would stop half a step short
            // of a higher target, on the face before it.
            const float gap = TargetPosition() - sLives.position;
            if (gap != 0.0f) {
                sLives.position += gap > 0.0f ? kPositionStep : -kPositionStep;
            }
            const int32_t face = FaceOf(sLives.position);
            if (face != sLives.faceId) {
                const int32_t next = 1 - slot;
                asset_sprite_release(&sLives.faces[next], &sLives.faceStates[next]);
                sLives.faces[next] = asset_fetch_sprite(face, &sLives.faceStates[next]);
                sLives.slot = next;
                sLives.faceId = face;
            }
            break;
        }
        default:
            break;
    }
}

void Draw(int32_t counter, HudItem* item, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const float slide = hud_item_get_scaled_offset(item);
    score_text_set(sLives.text, std::min(kMaxLives, hud_counter_displayed(counter)));
    font_print_add_small(static_cast<int32_t>(78.0f + GraphicsPatches_WidenCullX(78.0f)),
                         static_cast<int32_t>(slide - 12.0f), sLives.text);
    const void* face = sLives.faces[sLives.slot];
    if (face == nullptr) {
        return;
    }
    hud_quad_begin(gfx, mtx);
    hud_quad_draw(gfx, vtx, face, static_cast<int32_t>(sLives.position) % 4, 40.0f + GraphicsPatches_WidenCullX(40.0f),
                  slide - 16.0f, sLives.iconScale, hud_quad_alpha(255));
}

} // namespace

const HudFamily kLivesScoreFamily = { Create, Update, Draw, Release };
