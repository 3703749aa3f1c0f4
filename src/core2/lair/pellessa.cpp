// Pellessa, the hint-giver: ten appearances in the hub, each telling three secrets about
// the villain that answer the quiz board's villain questions, with the same answer
// variants; after the third she offers to fill the player's health, once per appearance.
#include "core2/lair/lair.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/fx/collect_sparkles.h"
#include "core2/gc/dialog.h"
#include "core2/lair/lair_internal.h"
#include "core2/quiz/quiz.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kPatternSetFlag = 92;
constexpr int32_t kPatternFlags = 211;
constexpr int32_t kPatternBits = 8;
// Two bits per villain question, from flag 38 on. Ten appearances with three secrets each use
// flags 38 to 97, right below the ready flag 98.
constexpr int32_t kVariantFlags = 38;
constexpr int32_t kVariantsReadyFlag = 98;
constexpr int32_t kMetFlag = 150;
// Appearances count from 1, so the flags in use are 233 for the first and 242 for the tenth.
constexpr int32_t kHealedFlagBase = 232;
constexpr int32_t kParadeFlag = 31;
constexpr int32_t kTextBase = 4224;
constexpr int32_t kGreeting = 4257;
constexpr int32_t kHealOffer = 4258;
constexpr int32_t kNoHealing = 3384;
constexpr int32_t kNearTrack = 129;
constexpr int32_t kFarTrack = 139;
constexpr int32_t kOwnTrack = 122;
constexpr int32_t kFaintAlpha = 64;
constexpr int32_t kAlphaStep = 12;
constexpr float kNear = 500.0f;
constexpr float kMusicRange = 600.0f;
constexpr float kTalkRange = 300.0f;
// Returned by Distance when the height is out of bounds; it has to stay above the talk, fade and
// music ranges so that all three treat the player as away.
constexpr float kFar = 2000.0f;
constexpr int32_t kVanillaHealOffer = 113;

enum State {
    kWaiting = 1,
    kSpeaking = 2,
    kSpeakingOn = 3,
};

struct Pellessa {
    int32_t textBase;
    uint8_t cycle;
    uint8_t near;
    uint8_t far;
    uint8_t music;
    uint8_t mainRequest;
    uint16_t frames;
};
static_assert(sizeof(Pellessa) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "her block fits");

Pellessa& Her(ActorRecord* actor) {
    return *reinterpret_cast<Pellessa*>(actor->local);
}

int32_t Appearance(const ActorRecord* actor) {
    return lair::SpawnNumber(actor);
}

// The player's level distance while he is from 100 below to 350 above her, else far.
float Distance(const ActorRecord* actor) {
    Vec3f player;
    player_pos_get(&player);
    const float dy = player.y - actor->position.y;
    if (dy < -100.0f || dy > 350.0f) {
        return kFar;
    }
    return std::hypot(player.x - actor->position.x, player.z - actor->position.z);
}

// The -1 takes back the request OwnMusic made on the main track. Both calls must pass the same
// mainRequest field, which lives in the actor's own block.
void MusicOff(ActorRecord* actor, int32_t step) {
    Pellessa& p = Her(actor);
    music_track_fade_to(kOwnTrack, 0, step);
    music_track_release(kOwnTrack);
    music_main_fade_handle(-1, step, &p.mainRequest);
    p.music = 0;
}

// Called as the marker is freed. Without it the main track would stay faded down by a request
// whose owner no longer exists.
void Freed(ActorRecord* actor) {
    if (Her(actor).music != 0) {
        MusicOff(actor, 10000);
    }
}

void OnClose(ActorMarker* speaker, int32_t textId, int8_t answer);

// The last callback of the heal offer. The flag it sets is what makes OnClose choose the
// no-healing text for this appearance from then on.
void Heal(ActorMarker* speaker, int32_t, int8_t) {
    ActorRecord* actor = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    if (actor == nullptr) {
        return;
    }
    gamestate_item_set(ITEM_HEALTH, gamestate_item_get(ITEM_HEALTH_MAX));
    flags_progress_set(kHealedFlagBase + Appearance(actor), 1);
}

int32_t HintVariant(ActorMarker* speaker, int32_t, int32_t) {
    ActorRecord* actor = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    if (actor == nullptr) {
        return 0;
    }
    // The same bits that hub_villain_answers_prepare writes for question 3 * (n - 1) + cycle.
    // Appearance 2 with cycle 1 reads at 12 + 2 + 32 = 46, which is question 4 at 38 + 8.
    return static_cast<int32_t>(flags_global_read_bits(6 * Appearance(actor) + 2 * Her(actor).cycle + 32, 2));
}

void OnClose(ActorMarker* speaker, int32_t textId, int8_t answer) {
    ActorRecord* actor = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    if (actor == nullptr) {
        return;
    }
    const int32_t n = Appearance(actor);
    // Only the third secret leads on to the healing texts. Those close through this method too,
    // but their ids differ from textBase + 2, so the second pass ends in kWaiting and the chain
    // stops. Until then the speaking state keeps Talk from running.
    if (textId != Her(actor).textBase + 2 ||
        !PortEnhancements_VanillaBehavior(kVanillaHealOffer, true, textId, answer)) {
        actor_state_set(actor, kWaiting);
        return;
    }
    if (!flags_progress_get(kHealedFlagBase + n) &&
        gamestate_item_get(ITEM_HEALTH) < gamestate_item_get(ITEM_HEALTH_MAX)) {
        dialog_start(kHealOffer, 15, nullptr, speaker, OnClose, Heal);
    } else {
        dialog_start(kNoHealing, 12, &actor->position.x, speaker, OnClose, nullptr);
    }
}

// Moves alpha by 12 per update between 64 and 255, so a full fade in takes 16 updates. The near
// and far marks let each sound play once per change of direction. She starts at 64, so being far
// away at load plays no sound.
void Fade(ActorRecord* actor, float distance) {
    Pellessa& p = Her(actor);
    const int32_t alpha = static_cast<int32_t>(actor_alpha_get(actor));
    if (distance < kNear && alpha < 255) {
        actor_alpha_set(actor, static_cast<uint32_t>(std::min(alpha + kAlphaStep, 255)));
        if (p.near == 0) {
            music_track_play_default(kNearTrack);
            delay_music_stop(1.0f, kNearTrack);
            p.near = 1;
            p.far = 0;
        }
    } else if (distance > kNear && alpha > kFaintAlpha) {
        actor_alpha_set(actor, static_cast<uint32_t>(std::max(alpha - kAlphaStep, kFaintAlpha)));
        if (p.far == 0) {
            music_track_play_default(kFarTrack);
            delay_music_stop(1.0f, kFarTrack);
            p.far = 1;
            p.near = 0;
        }
    }
}

void OwnMusic(ActorRecord* actor, float distance) {
    Pellessa& p = Her(actor);
    if (flags_global_get(kParadeFlag)) {
        return;
    }
    // The music field pairs each start with one MusicOff. At exactly 600 neither branch runs and
    // the music stays as it is.
    if (distance < kMusicRange && p.music == 0) {
        music_track_play(kOwnTrack, 0);
        music_track_fade_to(kOwnTrack, music_track_default_volume(kOwnTrack), 500);
        music_main_fade_handle(0, 500, &p.mainRequest);
        p.music = 1;
    } else if (distance > kMusicRange && p.music != 0) {
        MusicOff(actor, 500);
    }
}

bool BPressed() {
    int32_t face[6] = {};
    pad_face_buttons_get(0, face);
    return face[1] == 1;
}

void Talk(ActorRecord* actor, float distance) {
    Pellessa& p = Her(actor);
    if (distance >= kTalkRange || player_movement_class() != 0 || !player_landed_fwd() || dialog_is_open()) {
        return;
    }
    // The met flag is shared by all appearances: the greeting comes unasked and once in total, and
    // from then on each secret needs a press of B.
    if (flags_progress_get(kMetFlag)) {
        if (!player_request9_test() || !BPressed()) {
            return;
        }
        // The cycle starts at 2, so the first talk gives secret 0, then 1, then 2, then 0 again.
        // It must move before the dialog starts, because HintVariant reads it to choose the
        // variant.
        p.cycle = static_cast<uint8_t>((p.cycle + 1) % 3);
        dialog_start_ex(p.textBase + p.cycle, 11, &actor->position.x, actor->marker, OnClose, nullptr, HintVariant);
    } else {
        dialog_start(kGreeting, 10, &actor->position.x, actor->marker, OnClose, nullptr);
        flags_progress_set(kMetFlag, 1);
    }
    actor_state_set(actor, kSpeaking);
}

void FirstUpdate(ActorRecord* actor) {
    Pellessa& p = Her(actor);
    marker_free_callback_set(actor->marker, Freed);
    marker_collidable_clear(actor);
    p.cycle = 2;
    if (!flags_progress_get(kPatternSetFlag)) {
        // The random seed is drawn once and kept in the progress flags. It must be stored before
        // the prepare call below, which does nothing while kPatternSetFlag is clear.
        flags_progress_write_bits(kPatternFlags, static_cast<uint32_t>(rand_int_range(0, 256)), kPatternBits);
        flags_progress_set(kPatternSetFlag, 1);
    }
    hub_villain_answers_prepare();
    actor_alpha_set(actor, kFaintAlpha);
    // Appearance 1 uses texts 4227 to 4229 and appearance 10 uses 4254 to 4256, just below the
    // greeting at 4257.
    p.textBase = 3 * Appearance(actor) + kTextBase;
}

} // namespace

void hub_pellessa_update(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        FirstUpdate(actor);
    }
    Pellessa& p = Her(actor);
    player_push_from(&actor->position, 280.0f, -40.0f, 160.0f);
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, 3.0f);
    const float distance = Distance(actor);
    if (distance < kNear && (p.frames & 1) == 0) {
        Vec3f node;
        if (marker_node_position(actor->marker, 31, &node)) {
            const Vec3s at = { static_cast<int16_t>(node.x), static_cast<int16_t>(node.y), static_cast<int16_t>(node.z) };
            collect_effect_hub_item(&at);
        }
    }
    // Wraps after 1023, an odd number, to 0, so the every-other-frame test above keeps its rhythm
    // across the wrap.
    p.frames = static_cast<uint16_t>((p.frames + 1) & 0x3FF);
    switch (actor_state_get(actor)) {
    case kWaiting:
        Fade(actor, distance);
        OwnMusic(actor, distance);
        Talk(actor, distance);
        break;
    case kSpeaking:
    case kSpeakingOn:
        if (actor_anim_crossed(actor, 0.999f)) {
            // Swaps the two speaking states each time the animation nears its end. Only OnClose
            // leads back to kWaiting, so fading and music stand still while she talks.
            actor_state_set(actor, actor_state_get(actor) == kSpeaking ? kSpeakingOn : kSpeaking);
        }
        break;
    default: break;
    }
}

void hub_villain_answers_prepare(void) {
    if (!flags_progress_get(kPatternSetFlag) || flags_global_get(kVariantsReadyFlag)) {
        return;
    }
    // Restarts the random sequence from the stored seed, so the same answers come out whenever the
    // ready flag has been cleared. Each question takes one draw in order; another draw in this
    // loop, or another order, would change the answers that belong to an existing seed.
    rand_seed_reset_skip(static_cast<int32_t>(flags_progress_read_bits(kPatternFlags, kPatternBits)));
    for (int32_t q = 0; q < quiz_bank_size(QUIZ_BANK_VILLAIN); q++) {
        flags_global_write_bits(kVariantFlags + 2 * q, static_cast<uint32_t>(rand_int_range(0, 3)), 2);
    }
    flags_global_set(kVariantsReadyFlag, 1);
}
