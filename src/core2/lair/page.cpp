// The spell book's three pages: walking up to an unfound page finds it (its text tells
// how many were found before it) and unlocks its bonus for good; a found page talks
// again when the player presses B beside it. Near a page its own music fades in over
// the main track; away from it, it fades out and is let go.
#include "core2/lair/lair.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/gc/dialog.h"
#include "core2/lair/lair_internal.h"
#include "core2/model/modelrender.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

namespace {

constexpr int32_t kFirstKind = 365;
// Ties a page's marker kind to its progress flag: kinds 365, 366 and 367 give flags 173, 174 and
// 175, so this value and the two first numbers beside it have to change together.
constexpr int32_t kFlagOffset = 192;
constexpr int32_t kFirstFoundFlag = 173;
constexpr int32_t kParadeFlag = 31;
constexpr int32_t kPageTrack = 121;
constexpr int32_t kFoundTrack = 43;
constexpr int32_t kFadeStep = 500;

struct Page {
    uint32_t parade;
    uint32_t music;
    uint32_t wasNear;
};
static_assert(sizeof(Page) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the page's block fits");

Page& PageOf(ActorRecord* actor) {
    return *reinterpret_cast<Page*>(actor->local);
}

int32_t Kind(const ActorRecord* actor) {
    return marker_kind_get(actor->marker);
}

int32_t FoundFlag(const ActorRecord* actor) {
    return Kind(actor) - kFlagOffset;
}

// The page being met still has its flag clear when its text is chosen, so the update gets 0, 1 or
// 2 here and picks text 4005, 4006 or 4007.
int32_t PagesFound() {
    int32_t found = 0;
    for (int32_t flag = kFirstFoundFlag; flag < kFirstFoundFlag + 3; flag++) {
        found += flags_progress_get(flag) ? 1 : 0;
    }
    return found;
}

void MusicOff(ActorRecord* actor) {
    Page& p = PageOf(actor);
    // The update calls this on every frame spent out of range; the early return keeps the fade
    // from starting again and the track from being released twice.
    if (p.music == 0) {
        return;
    }
    p.music = 0;
    actor_music_channel_set(actor, -1, kFadeStep);
    music_track_fade_to(kPageTrack, 0, kFadeStep);
    music_track_release(kPageTrack);
}

// Registered as the marker's free callback, so the track and the actor's channel request do not
// outlast the page.
void PageFree(ActorRecord* actor) {
    MusicOff(actor);
}

void PageClosed(ActorMarker* speaker, int32_t textId, int8_t answer) {
    (void)textId;
    (void)answer;
    // Undoes the lock pushed in the update. It comes before the actor lookup so that the player is
    // let go even when the page is gone.
    player_lock_push_or_pop(0);
    ActorRecord* actor = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    if (actor == nullptr || flags_progress_get(FoundFlag(actor))) {
        return;
    }
    // The flag is set only once the text has closed. A page already found returns above, so the
    // jingle plays once per page.
    flags_progress_set(FoundFlag(actor), 1);
    music_track_play(kFoundTrack, 28000);
}

void PageAnswer(ActorMarker*, int32_t, int8_t) {}


int32_t PageVariant(ActorMarker* speaker, int32_t, int32_t) {
    ActorRecord* actor = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    return actor != nullptr ? Kind(actor) - kFirstKind : 0;
}

bool BPressed() {
    int32_t face[6] = {};
    pad_face_buttons_get(0, face);
    return face[1] == 1;
}

} // namespace

void hub_page_update(ActorRecord* actor) {
    Page& p = PageOf(actor);
    if (lair::FirstUpdate(actor)) {
        marker_free_callback_set(actor->marker, PageFree);
        // Sampled on the first update only; a later change of the flag does not affect a page
        // already running.
        p.parade = flags_global_get(kParadeFlag) ? 1 : 0;
    }
    if (actor_player_within(actor, 1750.0f) && p.parade == 0) {
        if (p.music == 0) {
            p.music = 1;
            actor_music_channel_set(actor, 0, kFadeStep);
            music_track_play(kPageTrack, 0);
            music_track_fade_to(kPageTrack, music_track_default_volume(kPageTrack), kFadeStep);
        }
    } else {
        MusicOff(actor);
    }
    const bool found = flags_progress_get(FoundFlag(actor));
    bool near = actor_player_within(actor, 400.0f);
    if (found) {
        // A press counts for a single frame, so the lock held by the open text is what keeps near
        // true. Once the lock ends, near and wasNear drop and the next press opens the text again.
        near = near && (BPressed() || player_locked());
    }
    if (near && p.wasNear == 0) {
        player_lock_push_at(2, &actor->position);
        if (found) {
            dialog_start(Kind(actor) + 3606, 14, &actor->position.x, actor->marker, PageClosed, PageAnswer);
        } else {
            dialog_start_ex(4005 + PagesFound(), 14, &actor->position.x, actor->marker, PageClosed, PageAnswer,
                            PageVariant);
        }
    }
    p.wasNear = near ? 1 : 0;
    if (actor_anim_crossed(actor, 0.01f)) {
        sfx_play_at(241, 0.95f + 0.1f * rand_unit(), 20000, &actor->position, 200.0f, 1500.0f);
    }
    if (actor_anim_crossed(actor, 0.25f)) {
        sfx_play_at(240, 0.95f + 0.1f * rand_unit(), 20000, &actor->position, 200.0f, 1500.0f);
    }
}

void hub_page_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    model_draw_selector_set(3, 1);
    model_draw_selector_set(4, 1);
    actor_draw(marker, gfx, mtx, vtx);
}
