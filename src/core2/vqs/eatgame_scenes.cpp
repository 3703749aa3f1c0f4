// The contest's texts and the scenes that follow a bout: Drasp's offer and the
// answers to it, the lost and won bouts told at a static camera on Drasp, piece 40 for
// the third bout and the three extra lives for catching him.
#include "core2/vqs/eatgame_internal.h"

#include "core1/math_trig.h"
#include "core1/music.h"
#include "core1/vec3.h"
#include "core2/actor/actor_array.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <cmath>
#include <initializer_list>

using namespace swamp;

namespace swamp::contest {

namespace {

// The contest's texts by the bout value r.
int32_t LostText(int32_t r) {
    // Index 0 is filler, so the bout value indexes the table directly: r = 4 gives 3218. A value
    // outside 1 to 6 gives 0, which Say takes as nothing to say.
    constexpr int32_t kTexts[] = { 0, 3174, 3176, 3178, 3218, 3219, 3220 };
    return r >= 1 && r <= 6 ? kTexts[r] : 0;
}

// firstTime picks between two tables that differ only at bouts 1 and 2: a won bout 1 gives 3175
// the first time and 3182 on a replay. Bout 3 is 0 in both, since its own scene,
// FirstChallengeFollowUp, brings text 3179.
int32_t WonText(int32_t r, bool firstTime) {
    constexpr int32_t kFirst[] = { 0, 3175, 3177, 0, 3221, 3222, 3223 };
    constexpr int32_t kReplay[] = { 0, 3182, 3183, 0, 3221, 3222, 3223 };
    return r >= 1 && r <= 6 ? (firstTime ? kFirst[r] : kReplay[r]) : 0;
}

int32_t DeclinedText(int32_t r) {
    return r == 3 ? 3215 : 3173;
}

// Bout 3 is tested first, so it gives 3214 even when it is also the highest bout. After that a
// bout equal to highest gives 3172, and a lower one is looked up in kBelow: r = 1 with highest = 2
// gives 3184. A value past that table, such as 4 with highest 5, falls back to 3181.
int32_t AcceptedText(int32_t r, int32_t highest) {
    if (r == 3) {
        return 3214;
    }
    if (r == highest) {
        return 3172;
    }
    constexpr int32_t kBelow[] = { 3181, 3184, 3185 };
    return r >= 0 && r <= 2 ? kBelow[r] : 3181;
}

// Bout 3 has three offers by how far the contest has come: 3216 below 3, 3213 at exactly 3 and
// 3217 from 4 on. The other bouts only distinguish the highest bout from a lower one.
int32_t OfferText(int32_t r, int32_t highest) {
    if (r == 3) {
        return highest >= 4 ? 3217 : highest == 3 ? 3213 : 3216;
    }
    return r == highest ? 3171 : 3180;
}

// With text 0 no dialog starts and onClose is not passed on. The callbacks here carry the state
// change that follows a text, so a caller that relies on one needs a text other than 0.
void Say(ActorRecord* actor, int32_t text, int32_t flags, DialogCloseCallback onClose) {
    if (text == 0) {
        return;
    }
    const Vec3f at = DraspAt(Of(actor));
    dialog_start(text, flags, &at.x, actor->marker, onClose, nullptr);
}

// Every text's close hands the camera and the player's control back first.
void HandBack() {
    delay_camera_release(0.0f);
    player_lock_push_or_pop(0);
}

// Only an answer of exactly 1 accepts; every other value declines.
void OfferAnswered(ActorMarker* speaker, int32_t, int8_t answer) {
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, answer == 1 ? kAccepted : kDeclined);
    }
}

// This close and AcceptedClosed do not call HandBack, because the texts before them are said
// without CameraAtDrasp.
void DeclinedClosed(ActorMarker* speaker, int32_t, int8_t) {
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, kWaiting);
    }
}

void AcceptedClosed(ActorMarker* speaker, int32_t, int8_t) {
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, kBout);
    }
}

// HandBack comes before the controller is looked up, so the camera and control return even when
// the controller can no longer be found.
void LostClosed(ActorMarker* speaker, int32_t, int8_t) {
    HandBack();
    if (ActorRecord* actor = ControllerOf(speaker)) {
        Contest& c = Of(actor);
        // A loss steps the contest back one bout but not below 0: bout 4 becomes 3, and 0 stays 0.
        // The text was chosen by LostFollowUp before this step, so it still belongs to the bout
        // that was lost.
        if (c.bout > 0) {
            c.bout--;
        }
        SetState(actor, kBiting);
    }
}

// The bout value is left alone here; the state alone leads straight on to kBout, without a new
// offer.
void WonClosed(ActorMarker* speaker, int32_t, int8_t) {
    HandBack();
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, kBout);
    }
}

void BackToWaiting(ActorMarker* speaker, int32_t, int8_t) {
    HandBack();
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, kWaiting);
    }
}

void CaughtClosed(ActorMarker* speaker, int32_t, int8_t) {
    HandBack();
    if (ActorRecord* actor = ControllerOf(speaker)) {
        // The bout is set before the state, so whatever entering kWaiting reads already sees 3.
        Of(actor).bout = 3;
        SetState(actor, kWaiting);
    }
}

// Piece 40 in front of Drasp, or between him and the world's middle when he is far
// out.
void SpawnRewardPiece(ActorRecord* actor) {
    Contest& c = Of(actor);
    const Vec3f drasp = DraspAt(c);
    const float yaw = DraspYaw(c);
    Vec3f at;
    // The test takes the controller record's own position, not Drasp's, and leaves height out: x =
    // 600 and z = 500 give about 781 and take the first branch.
    if (std::hypot(actor->position.x, actor->position.z) <= 800.0f) {
        const Vec3f offset = { 0.0f, 150.0f, 300.0f };
        // The offset is given in Drasp's frame, so it is turned by his yaw first and only then
        // moved to his position.
        vec3f_rotate_y_deg(&at, &offset, yaw);
        at = { drasp.x + at.x, drasp.y + at.y, drasp.z + at.z };
        bundle_set_angle(yaw);
    } else {
        // The vector from Drasp to the origin is his position negated, so the piece lands 150
        // closer to the middle and 75 above him.
        const float toMiddle = vec2f_yaw(-drasp.x, -drasp.z);
        Vec3f step;
        vec3f_from_yaw(&step, toMiddle, 150.0f);
        at = { drasp.x + step.x, drasp.y + 75.0f, drasp.z + step.z };
        bundle_set_angle(toMiddle);
    }
    fx_piece_spawn(kPiece, &at);
}

// A static camera looking at Drasp from behind and above, turned aside until it lies
// within 1000 of the world's vertical axis.
void CameraAtDrasp(ActorRecord* actor, bool payPiece) {
    if (payPiece) {
        SpawnRewardPiece(actor);
    }
    Contest& c = Of(actor);
    const Vec3f drasp = DraspAt(c);
    const float yaw = DraspYaw(c);
    const Vec3f behind = { 0.0f, 600.0f, 1200.0f };
    Vec3f position = drasp;
    float offset = 0.0f;
    // The tries alternate between the two sides and widen in steps of 10 degrees: n = 2 gives +10,
    // n = 3 gives -10, n = 4 gives +20, up to n = 59 with -290. The unturned view is not tried. If
    // no try lies within 1000, the loop runs out and the last position and offset stand.
    for (int32_t n = 2; n <= 59; n++) {
        offset = 10.0f * static_cast<float>(n / 2) * ((n % 2) != 0 ? -1.0f : 1.0f);
        Vec3f turned;
        vec3f_rotate_y_deg(&turned, &behind, yaw + offset);
        position = { drasp.x + turned.x, drasp.y + turned.y, drasp.z + turned.z };
        if (std::hypot(position.x, position.z) <= 1000.0f) {
            break;
        }
    }
    // The view's yaw carries the same offset as the position, so the camera keeps facing Drasp
    // whichever turn was chosen.
    const Vec3f rotation = { -30.0f, yaw + offset, 0.0f };
    camera_static_set(&position, &rotation);
}

} // namespace

void SayOffer(ActorRecord* actor) {
    const Contest& c = Of(actor);
    Say(actor, OfferText(c.bout, c.highestBout), 14, OfferAnswered);
}

void SayDeclined(ActorRecord* actor) {
    Say(actor, DeclinedText(Of(actor).bout), 4, DeclinedClosed);
}

void SayAccepted(ActorRecord* actor) {
    const Contest& c = Of(actor);
    const int32_t text = AcceptedText(c.bout, c.highestBout);
    // The flags follow the text: 3172 comes up only when the bout equals highestBout and is not 3.
    Say(actor, text, text == 3172 ? 14 : 15, AcceptedClosed);
}

void LostFollowUp(uint64_t word) {
    if (ActorRecord* actor = ControllerFromWord(word)) {
        CameraAtDrasp(actor, false);
        Say(actor, LostText(Of(actor).bout), 15, LostClosed);
    }
}

void WonFollowUp(uint64_t word) {
    if (ActorRecord* actor = ControllerFromWord(word)) {
        Contest& c = Of(actor);
        CameraAtDrasp(actor, false);
        LockRaise(c);
        // A bout equal to highestBout counts as won for the first time; a lower one is a replay.
        Say(actor, WonText(c.bout, c.bout == c.highestBout), 15, WonClosed);
    }
}

// The one scene that has CameraAtDrasp pay the piece. Its text closes into kWaiting, so going on
// takes a new offer, unlike WonClosed, which leads into the next bout.
void FirstChallengeFollowUp(uint64_t word) {
    if (ActorRecord* actor = ControllerFromWord(word)) {
        CameraAtDrasp(actor, true);
        Say(actor, 3179, 15, BackToWaiting);
    }
}

// Three extra-life bundles around Drasp, or the lives themselves once three are out.
void FinalAward(uint64_t word) {
    ActorRecord* actor = ControllerFromWord(word);
    if (actor == nullptr) {
        return;
    }
    CameraAtDrasp(actor, false);
    // The marker is what is kept across the spawns. The record is looked up from it on every pass
    // and once more after the loop, so no record pointer from before a bundle_spawn_at is used
    // after it.
    const ActorMarker* marker = actor->marker;
    int32_t lifeActors = actor_count_by_id(73);
    if (lifeActors > 0) {
        music_track_play(kLifeTrack, 32760);
    }
    for (float angle : { 0.0f, 30.0f, 60.0f }) {
        actor = marker_get_actor(const_cast<ActorMarker*>(marker));
        Contest& c = Of(actor);
        // The count includes life actors already out before the award. With 2 out, the first pass
        // spawns a bundle and makes it 3, and the other two passes add a life each directly. With
        // none out, three bundles are spawned at Drasp's yaw plus 0, 30 and 60.
        if (lifeActors < 3) {
            const Vec3f at = DraspAt(c);
            bundle_set_angle(DraspYaw(c) + angle);
            bundle_spawn_at(6, &at);
            lifeActors++;
        } else {
            gamestate_item_add(kLivesItem, 1);
        }
    }
    actor = marker_get_actor(const_cast<ActorMarker*>(marker));
    Say(actor, 3224, 15, CaughtClosed);
}

} // namespace swamp::contest
