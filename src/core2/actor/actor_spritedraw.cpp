// Sprite actors: the actor's sprite drawn as a quad turned with the view, or facing
// the viewport, in the actor's colours and fade.
#include "core2/actor/actor_draw.h"

#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actors.h"
#include "core2/actor/markers.h"
#include "core2/sprite/spritedraw.h"

namespace {

constexpr float kPartnerRaise = 16.0f;
// Five bits, so a prop can select frames 0 to 31.
constexpr uint32_t kFrameMask = 0x1F;
constexpr uint16_t kMirrorBit = 0x400;
constexpr int32_t kFramedBits = 0xB00;
constexpr int32_t kSpriteTypeFaded = 12;
constexpr int32_t kSpriteTypeFramed = 11;
constexpr int32_t kSpriteTypePlain = 14;

// Draws the actor's sprite; rotation null faces the viewport.
void DrawSprite(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx, bool turned) {
    ActorRecord* actor = marker_get_actor(marker);
    SpriteDrawState* state = marker_sprite_state_get(marker);
    // Leaves before the position or any sprite setting is changed, so there is nothing to undo.
    if (actor == nullptr || state == nullptr) {
        return;
    }
    const Vec3f size = { actor->scale, actor->scale, actor->scale };
    const Vec3f position = actor->position;
    // The draw calls take a pointer to the actor's position, so the raise is written into the
    // record for the draw alone: y 100 becomes 116 and is 100 again at the end. A return added in
    // between would leave the actor 16 higher.
    if (actor->partnerMarker != nullptr) {
        actor->position.y += kPartnerRaise;
    }
    sprite_colour_set(255, 255, 255);
    // Any fade mode but 0 takes the alpha from bits 12-19. A fadeWord of 0x00180000 gives mode 1
    // and alpha 128.
    if ((actor->fadeWord >> ACTOR_FADE_MODE_SHIFT) & ACTOR_FADE_MODE_MASK) {
        sprite_type_set(kSpriteTypeFaded);
        sprite_alpha_set(static_cast<int32_t>((actor->fadeWord >> ACTOR_ALPHA_SHIFT) & ACTOR_ALPHA_MASK));
    } else {
        sprite_type_set((sprite_format_flags(state) & kFramedBits) ? kSpriteTypeFramed : kSpriteTypePlain);
    }
    sprite_set_cull_callback(marker_seen_set, marker);
    sprite_render_mode_begin(gfx);
    const int32_t frame = static_cast<int32_t>(marker->prop->flags & kFrameMask);
    const bool mirror = (marker->prop->flags & kMirrorBit) != 0;
    if (turned) {
        Vec3f rotation;
        viewport_rotation_get(&rotation);
        // The roll is added to the view's own, so the sprite turns within the plane of the
        // picture. The other branch takes no rotation and ignores the roll.
        rotation.z += actor->roll;
        sprite_quad_draw_3d(gfx, mtx, vtx, state, frame, mirror, &actor->position, &rotation, &size);
    } else {
        sprite_viewport_draw(gfx, mtx, vtx, state, frame, mirror, &actor->position, &size);
    }
    sprite_render_mode_end(gfx);
    actor->position = position;
}

} // namespace

void actor_sprite_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    DrawSprite(marker, gfx, mtx, vtx, true);
}

void actor_sprite_draw_alt(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    DrawSprite(marker, gfx, mtx, vtx, false);
}
