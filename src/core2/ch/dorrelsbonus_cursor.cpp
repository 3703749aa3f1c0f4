// The bonus game's hand cursor: moved with the stick, it picks pieces from the tray or
// the board, turns them with the camera buttons and puts them into the board's slots;
// and the board's pose hook that moves each piece toward where its state puts it.
#include "core2/ch/dorrelsbonus_internal.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core2/fx/quaternion.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/state/delaycall.h"
#include "core2/sprite/frame_index.h"
#include "core2/state/gamefile.h"
#include "core2/state/gamestate.h"
#include "core2/gc/fileselect.h"
#include "core2/map/warp.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "port/Interpolation/FrameInterpolation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dbonus {

namespace {

// Cursor input becomes piece states, and the board's pose hook turns those states into bone
// transforms. Both work on gGame: the cursor update changes a piece's state, slot and rotation and
// zeroes its timers, while the hook advances the timers and eases the piece along. The hook also
// projects tray, board and placed positions to screen points, which the next update compares with
// the hotspot left by the cursor's draw. Home transforms are captured before the tray ones, and no
// piece is posed until both exist. One piece at most is in the hand, by index in gGame.held, with
// -1 for none.
constexpr int32_t kPieceBones[kPieceCount] = {
    60, 61, 63, 64, 66, 65, 67, 58, 50, 48, 46, 62, 42, 51, 47, 49, 45, 52, 59, 57,
};
constexpr float kHeldOffset[3] = { -11.28f, 3.92f, -52.96f };
// Stick movement shifts y and z from here while x stays at 570, so the clamps in Move keep y
// within 228.9 to 438.9 and z within -321.4 to -6.4.
constexpr Vec3f kCursorHome = { 570.0f, 328.9f, -186.4f };
constexpr float kPi = 3.14159265f;

constexpr int32_t kTrackPlaying = 148;
constexpr int32_t kSoundTurn = 301;
constexpr int32_t kSoundFromBoard = 274;
constexpr int32_t kSoundCorrect = 108;
constexpr int32_t kJinglePick = 150;
constexpr int32_t kJingleReturn = 151;
constexpr int32_t kJingleRight = 43;
constexpr int32_t kJingleWrong = 44;
constexpr int32_t kJingleDone = 45;

// A squared distance: a point must lie within about 31.6 screen units of the hotspot to be chosen.
constexpr float kNearestStart = 1000.0f;
constexpr float kStickStep = 150.0f;

float sTime = 0.0f;

// A quarter sine wave, fast at first and settling at 1: 0.2 s into a 0.4 s move gives sin(45
// degrees), about 0.71. The clamp lets the piece timers run on past the end of a move.
float Ease(float t, float duration) {
    const float x = std::clamp(t / duration, 0.0f, 1.0f);
    return std::sin(x * kPi / 2.0f);
}

void Lerp3(float out[3], const float a[3], const float b[3], float t) {
    for (int32_t k = 0; k < 3; k++) {
        out[k] = a[k] + (b[k] - a[k]) * t;
    }
}

void Identity(float q[4]) {
    q[0] = q[1] = q[2] = 0.0f;
    q[3] = 1.0f;
}

// The rotation about x by degrees.
void AboutX(float q[4], float degrees) {
    // Degrees times pi over 360 is half the angle in radians, as a quaternion needs: 90 degrees
    // gives x and w of about 0.707.
    const float half = degrees * kPi / 360.0f;
    q[0] = std::sin(half);
    q[1] = q[2] = 0.0f;
    q[3] = std::cos(half);
}

PieceTransform* Set(int32_t set, int32_t piece) {
    return gGame.transforms[set] != nullptr ? &gGame.transforms[set][piece] : nullptr;
}

// Where the piece is now becomes where its next move starts.
void MoveStarts(int32_t piece) {
    // Must run before the state changes hands to a move that eases from kLast; otherwise the piece
    // would jump back to where an earlier move began.
    PieceTransform* last = Set(kLast, piece);
    const PieceTransform* current = Set(kCurrent, piece);
    if (last != nullptr && current != nullptr) {
        *last = *current;
    }
}

void TimersReset(int32_t piece) {
    gGame.positionTimer[piece] = 0.0f;
    gGame.rotationTimer[piece] = 0.0f;
}

void Project(int32_t point, const float position[3]) {
    const Vec3f p = { position[0], position[1], position[2] };
    float x = 0.0f;
    float y = 0.0f;
    // A point that can't be projected is parked at 0, 0, the same place PosePiece gives a piece
    // lifted off the board.
    if (!viewport_project_to_screen(&p, &x, &y)) {
        x = y = 0.0f;
    }
    gGame.screen[point][0] = x;
    gGame.screen[point][1] = y;
}

void ReadBone(const BonePose* pose, int32_t piece, PieceTransform* out) {
    bone_pose_bone_get(pose, kPieceBones[piece], out->rotation, out->scale, out->position);
}

ActorRecord* Cursor() {
    return gGame.cursor != nullptr ? marker_get_actor(gGame.cursor) : nullptr;
}

void HeldPosition(float out[3]) {
    const ActorRecord* cursor = Cursor();
    const Vec3f at = cursor != nullptr ? cursor->position : kCursorHome;
    out[0] = at.x + kHeldOffset[0];
    out[1] = at.y + kHeldOffset[1];
    out[2] = at.z + kHeldOffset[2];
}

// The piece's own rotation: its turn (eased from the previous one) over its assembled
// orientation.
void Turned(float out[4], const BonusPiece& piece, int32_t i, float t) {
    float turn[4];
    quat_slerp_shortest(turn, piece.previous, piece.rotation, t);
    // The home rotation is that of piece i, not of the slot it lies in, so an identity turn shows
    // the piece as it lies in the finished picture.
    quat_multiply(out, turn, Set(kHome, i)->rotation);
}

void PosePiece(BonePose* pose, int32_t i, float dt) {
    BonusPiece& piece = gGame.pieces[i];
    PieceTransform* current = Set(kCurrent, i);
    const PieceTransform* last = Set(kLast, i);
    const PieceTransform* tray = Set(kTray, i);
    // Slot is the board place, so a misplaced piece eases to the home position of another piece.
    // The clamp keeps the index valid whatever slot holds.
    const PieceTransform* home = Set(kHome, std::clamp(piece.slot, 0, kPieceCount - 1));
    const float tPos = gGame.positionTimer[i];
    const float tRot = gGame.rotationTimer[i];
    switch (piece.state) {
        case kInTray:
            Lerp3(current->position, last->position, tray->position, Ease(tPos, 0.4f));
            Lerp3(current->scale, last->scale, tray->scale, Ease(tPos, 0.4f));
            quat_slerp_shortest(current->rotation, last->rotation, tray->rotation, Ease(tRot, 0.4f));
            break;
        case kFromTray:
        case kFromBoard: {
            const PieceTransform* from = piece.state == kFromTray ? tray : home;
            float held[3];
            HeldPosition(held);
            player_anim_wave3(current->scale, sTime, 1.0f, 0.2f);
            // The end point is read from the cursor afresh on each call. Once 0.2 s have passed
            // the ease stays at 1, so the piece then follows the hand without lag.
            Lerp3(current->position, from->position, held, Ease(tPos, 0.2f));
            Turned(current->rotation, piece, i, Ease(tRot, 0.2f));
            if (piece.state == kFromBoard) {
                // While the piece is in the hand, its old place must not compete for the hotspot
                // as a placed piece.
                gGame.screen[kPlacedPoints + i][0] = gGame.screen[kPlacedPoints + i][1] = 0.0f;
            }
            break;
        }
        case kOnBoard:
            Lerp3(current->position, last->position, home->position, Ease(tPos, 0.4f));
            std::memcpy(current->scale, home->scale, sizeof(current->scale));
            Turned(current->rotation, piece, i, Ease(tRot, 0.2f));
            Project(kPlacedPoints + i, current->position);
            break;
        default:
            break;
    }
    bone_pose_scale_set(pose, kPieceBones[i], current->scale);
    bone_pose_translation_set(pose, kPieceBones[i], current->position);
    bone_pose_rotation_set(pose, kPieceBones[i], current->rotation);
    // Advanced after use, so the first pose after a reset is drawn at time 0, exactly at the start
    // of the move.
    gGame.positionTimer[i] += dt;
    gGame.rotationTimer[i] += dt;
}

// This and the next four functions take no arguments so that delay_call can run them later.
void RestoreMusic() {
    player_music_restore();
}

void FadePlaying() {
    music_track_fade_to(kTrackPlaying, 0, 2000);
}

void JingleDone() {
    music_track_play(kJingleDone, 22000);
}

void JingleRight() {
    music_track_play(kJingleRight, 26000);
}

void JingleWrong() {
    music_track_play(kJingleWrong, 26000);
}

void StartPlayingTrack() {
    music_track_play(kTrackPlaying, 24000);
    music_track_release(kTrackPlaying);
}

// Runs when the cursor's marker is freed. The save slot is loaded after the new-game reset, so
// that the reset can't wipe what was loaded. Clearing the handle makes the next cursor go through
// its set up.
void CursorFreed(ActorRecord*) {
    map_reset_transient_state();
    gamestate_new_game_reset();
    fileselect_slot_load(fileselect_state_get());
    gamestate_restore();
    gGame.cursor = nullptr;
}

void PlayLoop(ActorRecord* actor, int32_t state) {
    actor_state_play_loop(actor, state);
}

void PlayOnce(ActorRecord* actor, int32_t state) {
    actor_anim_mode_once(actor);
    actor_state_play_from_start(actor, state);
}

// True in the first update that sees the button down. It relies on previousButtons being stored
// once the update has finished with the buttons, so a button kept down acts once.
bool Pressed(uint16_t buttons, uint16_t bit) {
    return (buttons & bit) != 0 && (gGame.previousButtons & bit) == 0;
}

// One stick axis: the acceleration restarts when the axis rests or turns round.
float AxisStep(int32_t axis, float value, float previous) {
    if (value == 0.0f || (previous != 0.0f && (value > 0.0f) != (previous > 0.0f))) {
        gGame.accel[axis] = 1.0f;
    } else {
        // Grows by compounding while the axis keeps its direction: a value of 0.5 gives 1.05 after
        // one update and 1.1025 after two. Rest or a reversal puts it back to 1, so small taps
        // stay precise.
        gGame.accel[axis] *= 1.0f + 0.1f * std::fabs(value);
    }
    return value * frame_time_seconds() * kStickStep * gGame.accel[axis];
}

float sPreviousStick[2] = { 0.0f, 0.0f };

void Move(ActorRecord* actor, const PadRawState* raw) {
    const float x = pad_stick_axis_scale(raw->stickX, 7, 59);
    const float y = pad_stick_axis_scale(raw->stickY, 7, 61);
    // Offset 1 is the vertical axis and offset 0 the horizontal one, which runs along world z.
    // Clamping the stored offset, not just the position, means a reversal at the edge takes effect
    // at once.
    gGame.offset[1] = std::clamp(gGame.offset[1] + AxisStep(1, y, sPreviousStick[1]), -100.0f, 110.0f);
    gGame.offset[0] = std::clamp(gGame.offset[0] + AxisStep(0, x, sPreviousStick[0]), -135.0f, 180.0f);
    sPreviousStick[0] = x;
    sPreviousStick[1] = y;
    actor->position = { kCursorHome.x, kCursorHome.y + gGame.offset[1], kCursorHome.z + gGame.offset[0] };
}

void Turn(ActorRecord* actor, uint16_t buttons) {
    if (Pressed(buttons, PAD_BIT_C_LEFT)) {
        TurnHeld(-90.0f);
        sfx_play_id_pitch(kSoundTurn, 0.9f);
        PlayOnce(actor, kCursorTurnLeft);
    } else if (Pressed(buttons, PAD_BIT_C_RIGHT)) {
        TurnHeld(90.0f);
        sfx_play_id_pitch(kSoundTurn, 1.0f);
        PlayOnce(actor, kCursorTurnRight);
    }
}

void Place(ActorRecord* actor, int32_t slot) {
    if (PlaceHeld(slot)) {
        PlayOnce(actor, kCursorCorrect);
        delay_call(0.25f, JingleRight);
    } else {
        PlayLoop(actor, kCursorOpen);
        delay_call(0.25f, JingleWrong);
    }
    // A wrong placement always stops here, since the piece just placed is then not right.
    if (!AllPiecesRight()) {
        return;
    }
    gGame.completed = true;
    gamestate_item_set(ITEM_TIMER_RUNNING_0, 0);
    // The delays, not the line order, set the sequence: fade at 0.25 s, jingle at 0.3 s, Complete
    // at 1 s, music restored at 1.5 s. The success state replaces the correct one, and
    // dbonus_cursor_update ignores input from then on.
    delay_call(0.25f, FadePlaying);
    delay_call(0.3f, JingleDone);
    delay_call(1.5f, RestoreMusic);
    delay_call(1.0f, Complete);
    PlayOnce(actor, kCursorSuccess);
}

void Act(ActorRecord* actor, uint16_t buttons, int32_t point) {
    const bool a = Pressed(buttons, PAD_BIT_A);
    // Read again rather than passed in, because Turn may have changed it in this same update; a
    // press of A or B together with a turn is therefore ignored.
    switch (actor_state_get(actor)) {
        case kCursorOpen:
            // An empty hand reacts to tray points 0 to 19 and placed points 40 to 59, so point 43
            // means piece 3 on the board. Board points 20 to 39 do nothing until a piece is held.
            if (a && point >= kTrayPoints && point < kBoardPoints) {
                if (PickFromTray(point - kTrayPoints)) {
                    music_track_play_default(kJinglePick);
                    PlayLoop(actor, kCursorHolding);
                }
            } else if (a && point >= kPlacedPoints && point < kScreenPoints) {
                if (PickFromBoard(point - kPlacedPoints)) {
                    sfx_play_id(kSoundFromBoard);
                    PlayLoop(actor, kCursorHolding);
                }
            }
            break;
        case kCursorHolding:
            if (Pressed(buttons, PAD_BIT_B)) {
                ReturnToTray();
                PlayOnce(actor, kCursorDrop);
                music_track_play_default(kJingleReturn);
            } else if (a && point >= kBoardPoints && point < kPlacedPoints) {
                Place(actor, point - kBoardPoints);
            }
            break;
        case kCursorDrop:
            PlayLoop(actor, kCursorOpen);
            break;
        case kCursorCorrect:
            if (actor_anim_crossed(actor, 0.5f)) {
                sfx_play_id_volume(kSoundCorrect, 24000);
            }
            // A missing animator counts as a finished animation, so the hand can't get stuck in
            // this state.
            if (actor->animator == nullptr || anim_controller_stopped(actor->animator)) {
                PlayLoop(actor, kCursorOpen);
            }
            break;
        case kCursorTurnLeft:
        case kCursorTurnRight:
        case kCursorRegrip:
            if (actor->animator == nullptr || anim_controller_stopped(actor->animator)) {
                PlayLoop(actor, kCursorHolding);
            }
            break;
        default:
            break;
    }
}

} // namespace

void PieceReset(int32_t piece) {
    BonusPiece& p = gGame.pieces[piece];
    // Zeroing also sets the state to kInTray and the slot to 0. The two quaternions need the
    // identity afterwards, as all zeros is not a rotation.
    p = {};
    Identity(p.rotation);
    Identity(p.previous);
    TimersReset(piece);
}

bool PickFromTray(int32_t piece) {
    if (piece < 0 || piece >= kPieceCount || gGame.pieces[piece].state != kInTray) {
        return false;
    }
    // The reset has to come first, as it would put the state back to kInTray.
    PieceReset(piece);
    gGame.pieces[piece].state = kFromTray;
    gGame.held = piece;
    return true;
}

bool PickFromBoard(int32_t piece) {
    // A piece that lies right is locked in place. One that can be lifted keeps its angle, so the
    // player goes on turning it from where it was.
    if (piece < 0 || piece >= kPieceCount || gGame.pieces[piece].state != kOnBoard || PieceRight(piece)) {
        return false;
    }
    TimersReset(piece);
    gGame.pieces[piece].state = kFromBoard;
    gGame.held = piece;
    return true;
}

void ReturnToTray() {
    if (gGame.held < 0) {
        return;
    }
    BonusPiece& piece = gGame.pieces[gGame.held];
    MoveStarts(gGame.held);
    piece.state = kInTray;
    piece.slot = 0;
    piece.angle = 0.0f;
    quat_copy(piece.previous, piece.rotation);
    Identity(piece.rotation);
    TimersReset(gGame.held);
    gGame.held = -1;
}

// False means either that nothing was placed or that the piece now lies wrong. Piece 5 put into
// slot 5 with a 90 degree turn stays on the board, answers false and can be picked up again.
bool PlaceHeld(int32_t slot) {
    if (gGame.held < 0 || slot < 0 || slot >= kPieceCount) {
        return false;
    }
    const int32_t held = gGame.held;
    MoveStarts(held);
    gGame.pieces[held].state = kOnBoard;
    gGame.pieces[held].slot = slot;
    TimersReset(held);
    gGame.held = -1;
    return PieceRight(held);
}

void TurnHeld(float degrees) {
    if (gGame.held < 0) {
        return;
    }
    BonusPiece& piece = gGame.pieces[gGame.held];
    // The added 360 keeps the angle from going negative: 0 less 90 gives 270, and 270 plus 90
    // wraps to 0. The rotation is rebuilt from this angle, so repeated turns gather no rounding
    // error and a full turn is exactly the identity that PieceRight looks for.
    piece.angle = std::fmod(piece.angle + degrees + 360.0f, 360.0f);
    quat_copy(piece.previous, piece.rotation);
    AboutX(piece.rotation, piece.angle);
    gGame.rotationTimer[gGame.held] = 0.0f;
}

bool PieceRight(int32_t piece) {
    const BonusPiece& p = gGame.pieces[piece];
    return p.state == kOnBoard && p.slot == piece && quat_is_near_identity(p.rotation);
}

bool AllPiecesRight() {
    for (int32_t i = 0; i < kPieceCount; i++) {
        if (!PieceRight(i)) {
            return false;
        }
    }
    return true;
}

int32_t NearestPoint(float x, float y) {
    float best = kNearestStart;
    int32_t index = -1;
    for (int32_t i = 0; i < kScreenPoints; i++) {
        const float dx = gGame.screen[i][0] - x;
        const float dy = gGame.screen[i][1] - y;
        const float d = dx * dx + dy * dy;
        // Later points get a head start of their index, so a placed piece beats the slot beneath
        // it: with both at 100, point 43 passes 100 < 143 and replaces point 23.
        if (d < best + static_cast<float>(i)) {
            best = d;
            index = i;
        }
    }
    // The head start can let in a point beyond the limit, such as 1020 at index 30, so the limit
    // is checked again here.
    return best < kNearestStart ? index : -1;
}

void BoardPose(BonePose* pose, void*) {
    for (const PieceTransform* set : gGame.transforms) {
        if (set == nullptr) {
            return;
        }
    }
    if (!gGame.homeStored) {
        for (int32_t i = 0; i < kPieceCount; i++) {
            // The first pose seen is taken as the assembled picture, and gives both the home
            // transforms and the board's screen points.
            ReadBone(pose, i, Set(kHome, i));
            Project(kBoardPoints + i, Set(kHome, i)->position);
        }
        gGame.homeStored = true;
    }
    const int32_t state = BoardState();
    if (state != kBoardPlaying && state != kBoardFailed) {
        return;
    }
    if (!gGame.trayStored) {
        for (int32_t i = 0; i < kPieceCount; i++) {
            // The first pose while playing or failed supplies the tray places. Last and current
            // start out equal to them, so the pieces don't move until one is picked.
            ReadBone(pose, i, Set(kTray, i));
            *Set(kLast, i) = *Set(kTray, i);
            *Set(kCurrent, i) = *Set(kTray, i);
            Project(kTrayPoints + i, Set(kTray, i)->position);
        }
        gGame.trayStored = true;
    }
    const float dt = frame_time_seconds();
    sTime += dt;
    for (int32_t i = 0; i < kPieceCount; i++) {
        PosePiece(pose, i, dt);
    }
}

} // namespace dbonus

using namespace dbonus;

void dbonus_cursor_update(ActorRecord* actor) {
    // A null handle marks a new cursor; the set up empties the hand and puts all pieces back into
    // the tray.
    if (gGame.cursor == nullptr) {
        gGame.cursor = actor_marker_get(actor);
        actor_scale_set(actor, 0.18f);
        actor->pitch = 59.0f;
        actor->roll = 63.0f;
        actor->yaw = -6.0f;
        std::memset(gGame.offset, 0, sizeof(gGame.offset));
        gGame.accel[0] = gGame.accel[1] = 1.0f;
        gGame.held = -1;
        gGame.cursorValue = 0;
        for (int32_t i = 0; i < kPieceCount; i++) {
            PieceReset(i);
        }
        delay_call(3.0f, StartPlayingTrack);
        marker_free_callback_set(gGame.cursor, CursorFreed);
    }
    const int32_t state = actor_state_get(actor);
    if (state == kCursorSuccess || state == kCursorFailure || BoardState() != kBoardPlaying) {
        return;
    }
    const PadRawState* raw = pad_raw_state_get();
    const uint16_t buttons = raw->buttons;
    // The hand stands still while the correct animation plays, then moves on from the same offset.
    if (state != kCursorCorrect) {
        Move(actor, raw);
    }
    if (Pressed(buttons, PAD_BIT_START)) {
        gGame.previousButtons = buttons;
        Fail(true);
        return;
    }
    if (state == kCursorHolding || state == kCursorTurnLeft || state == kCursorTurnRight) {
        Turn(actor, buttons);
    }
    // The hotspot comes from the latest draw, so it trails the movement made just above.
    const int32_t point = NearestPoint(gGame.hotspot[0], gGame.hotspot[1]);
    gGame.cursorValue = point + 1;
    Act(actor, buttons, point);
    gGame.previousButtons = buttons;
}

void dbonus_cursor_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    actor_model_predraw(actor);
    actor_visibility_hook(marker);
    // Has to precede model_draw, which draws the hand slightly see-through with it.
    model_draw_alpha_set(185);
    float x = 0.0f;
    float y = 0.0f;
    viewport_project_to_screen(&actor->position, &x, &y);
    FrameInterpolation_RecordOpenChild("dbonus_cursor", 0);
    const Vec3f rotation = { actor->pitch, actor->yaw, actor->roll };
    model_draw(gfx, mtx, &actor->position, &rotation, actor->scale, nullptr, actor_model_cached(actor));
    FrameInterpolation_RecordCloseChild();
    const bool open = actor_state_get(actor) == kCursorOpen;
    // The pointing spot shifts with the hand's shape: a cursor projected at 160, 120 points at
    // 136, 112 when open and at 116, 112 otherwise.
    gGame.hotspot[0] = x - (open ? 24.0f : 44.0f);
    gGame.hotspot[1] = y - 8.0f;
}
