// Dialog boxes: starting and queueing dialogs, opening a text into its two line
// lists and boxes, the state changes, the boxes' notices, and closing and freeing.
#include "core2/gc/dialog_internal.h"

#include "core1/heap.h"
#include "core1/music.h"
#include "core2/actor/actor_record.h"
#include "core2/dialog/binload.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/state/gameloop.h"
#include "core2/gc/zoombox.h"
#include "core2/map/gsworld.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kBoxYBottom = 160;
constexpr int16_t kBoxYTop = 0;
constexpr int32_t kMusicDuckPathEvent = 15000;
constexpr int32_t kPathEventTexts = 3671;
constexpr int32_t kRefuseBehaviour = 52;
constexpr int32_t kWarpRunningFlag = 1;
constexpr int32_t kParadeFlag = 31;
constexpr int32_t kFastMap = 144;
constexpr int32_t kFastTextsAbove = 4332;
constexpr uint8_t kPathEventFlags = DIALOG_SPEED_UP | DIALOG_RAW_INPUT;
// Distances per frame for dialog_slide_step, indexed by slideStep from 0 to kDialogSlideRest (12).
// The 13 entries add up to 97, so a full slide away takes the bottom box from y 160 to 257 and the
// top one from 0 to -97. The three -1 entries at the resting end make the boxes move slightly the
// wrong way before they leave.
constexpr int8_t kSlideTable[] = { 1, 30, 20, 15, 11, 8, 6, 4, 3, 2, -1, -1, -1 };

struct Motion {
    float charactersPerSecond;
    int32_t linePause;
    int32_t scrollSpeed;
};
constexpr Motion kDefaultMotion = { 15.0f, 5, 2 };
constexpr Motion kFastMotion = { 30.0f, 3, 4 };
constexpr float kAnimationSeconds = 0.4f;

// The one dialog of the module. textId tells whether a text is open (-1 for none), while state
// tells what the boxes are doing, and the two can differ: after a text has closed, state 8 remains
// while a staying box is kept. opened, released, closed and closing count box notices against
// boxCount, and that comparison is what ends a dialog.
DialogState sDialog;
// A box's notice may end the dialog and free boxes while that box is still inside its
// update: boxes freed then go once the update has returned.
constexpr int32_t kDeferredFrees = 8;
ZoomBox* sDeferred[kDeferredFrees] = {};
int32_t sDeferredCount = 0;
bool sUpdatingBoxes = false;

// Takes the slot by reference and nulls it on both paths, so a second release of the same side
// does nothing and a deferred box is not freed twice.
void ReleaseBox(ZoomBox*& box) {
    if (box == nullptr) {
        return;
    }
    if (sUpdatingBoxes && sDeferredCount < kDeferredFrees) {
        sDeferred[sDeferredCount++] = box;
    } else {
        zoombox_free(box);
    }
    box = nullptr;
}
// The number that path-event texts insert.
int32_t sPathEventNumber = 0;

// 0 stands for no speaker and -1 for a marker that had no serial when the request was made.
// dialog_speaker_current rejects -1, so the callbacks of such a request are not called.
int32_t IdentityOf(ActorMarker* marker) {
    if (marker == nullptr) {
        return 0;
    }
    return marker->serial != 0 ? marker->serial : -1;
}

bool IsStaying(int32_t side) {
    return sDialog.stayMode[side] != kStayNone;
}

int32_t StayingSides() {
    return (IsStaying(0) ? 1 : 0) + (IsStaying(1) ? 1 : 0);
}

void EmptyQueue() {
    sDialog.queueCount = 0;
    sDialog.queueHead = 0;
}

// The code of the first line of a side with a code of -4 or above (leading -5 and
// lower lines are passed over); kCodeSideDoneClose for a list without one.
int32_t LeadingCode(int32_t side) {
    for (int32_t k = 0; k < sDialog.lineCount[side]; k++) {
        if (sDialog.lines[side][k].type >= kCodeSideDoneClose) {
            return sDialog.lines[side][k].type;
        }
    }
    return kCodeSideDoneClose;
}

// Unlike LeadingCode this does not pass over event, switch or question lines: a list starting with
// -7 and then speaker 3 gives -7 here and 3 there. An empty list reads as -4.
int32_t FirstCode(int32_t side) {
    return sDialog.lineCount[side] > 0 ? sDialog.lines[side][0].type : kCodeSideDoneClose;
}

// The current text pointers come from the line tables, so they are cleared together with them. The
// zero counts keep loops over the lines away from the null tables.
void FreeTables() {
    for (int32_t side = 0; side < kDialogSides; side++) {
        heap_free(sDialog.lines[side]);
        sDialog.lines[side] = nullptr;
        sDialog.lineCount[side] = 0;
        sDialog.currentText[side] = nullptr;
    }
}

// The two lists lie one after the other in the section, bottom side first. The shared offset makes
// the second read begin where the first ended, so the order of the sides matters. The old table
// pointers are overwritten, not freed.
void ReadLines(const uint8_t* section, size_t size) {
    sDialog.textBase = section;
    size_t at = 0;
    for (int32_t side = 0; side < kDialogSides; side++) {
        sDialog.lines[side] = dialog_read_lines(section, size, &at, &sDialog.lineCount[side]);
    }
}

// The text's section in the current language; null when the bank has none.
const uint8_t* LoadSection(int32_t textId, size_t* size) {
    const uint8_t* section = dialog_bank_load(textId);
    *size = section != nullptr ? static_cast<size_t>(std::max(dialog_bank_section_size(), 0)) : 0;
    if (section == nullptr) {
        spdlog::warn("[dialog] Text {} has no section to show", textId);
    }
    return section;
}

// Prepares one side of a new text from its first meaningful line. A speaker, -1 or -2 keeps a box
// that stayed from the previous text; only a speaker creates a new one. With -3 or -4 the side has
// nothing to say, so a box that stayed is sent away.
void SetUpSide(int32_t side) {
    sDialog.sideFinished[side] = false;
    // Stored as a byte, so the control codes wrap: -4 is kept as 252.
    sDialog.currentCode[side] = static_cast<uint8_t>(FirstCode(side));
    sDialog.currentText[side] = sDialog.lineCount[side] > 0 ? sDialog.lines[side][0].text : nullptr;
    sDialog.lineIndex[side] = 0;
    sDialog.boxY[side] = side == 0 ? kBoxYBottom : kBoxYTop;
    const int32_t code = LeadingCode(side);
    const bool staying = IsStaying(side) && sDialog.box[side] != nullptr;
    if (code >= 0 || code == kCodeEndStay || code == kCodeSideDoneStayHidden) {
        if (staying) {
            // A staying box is already on screen and state 1 does not ask it to slide in, so it is
            // counted as opened here instead of by a notice.
            sDialog.opened++;
            sDialog.boxCount++;
        } else if (code >= 0) {
            // A box can still be in the slot without staying, for instance one that has not
            // finished closing. It has to go before the slot is overwritten.
            ReleaseBox(sDialog.box[side]);
            // Speaker codes are offset to get the portrait: speaker 5 uses portrait 17.
            sDialog.box[side] = zoombox_new(sDialog.boxY[side], code + kPortraitOfSpeaker, ZOOMBOX_KIND_DIALOG,
                                            side == 1, dialog_box_notice);
            if (sDialog.box[side] != nullptr) {
                sDialog.boxCount++;
                if (side == 1) {
                    // Counterpart of gamestate_lock_adjust(1) in dialog_free, which runs when a
                    // top box that does not stay is given up.
                    gamestate_lock_adjust(0);
                }
            }
        }
        return;
    }
    if (staying) {
        zoombox_request_close(sDialog.box[side]);
        sDialog.stayMode[side] = kStayNone;
        // The departing box is counted too, because its finished notice will raise closed, which
        // is compared with boxCount.
        sDialog.boxCount++;
    } else {
        sDialog.stayMode[side] = kStayNone;
        sDialog.sideFinished[side] = false;
    }
}

// Expects the tables of an earlier text to be freed already, since ReadLines replaces the
// pointers. The counters are cleared before SetUpSide because that function adds to them.
void OpenSection(const uint8_t* section, size_t size, const DialogRequest& request) {
    ReadLines(section, size);
    sDialog.opened = 0;
    sDialog.released = 0;
    sDialog.closed = 0;
    sDialog.closing = 0;
    sDialog.boxCount = 0;
    for (int32_t side = 0; side < kDialogSides; side++) {
        SetUpSide(side);
    }
    sDialog.requestFlags = static_cast<uint8_t>(request.flags);
    sDialog.textId = request.textId;
    sDialog.currentSide = FirstCode(0) >= 0 ? 1 : 0;
    sDialog.showPending = true;
    const bool skip = dialog_skip_applies();
    // A skipped dialog reports 1 to its close callback, the same answer as a press of A.
    sDialog.answer = skip ? 1 : -1;
    sDialog.onClose = request.onClose;
    sDialog.onEvent = request.onEvent;
    sDialog.onChoice = request.onChoice;
    sDialog.speaker = request.speaker;
    sDialog.speakerIdentity = IdentityOf(request.speaker);
    // Has to come last: state 6 fires events and may call onClose at once, which needs the
    // speaker, text id, answer and callbacks stored above. In that case the dialog may already be
    // closed and its boxes gone on return.
    dialog_set_state(skip ? 6 : 1);
}

void SetMotion(const Motion& motion, bool speedUp, bool rawInput) {
    for (ZoomBox* box : sDialog.box) {
        if (box != nullptr) {
            zoombox_set_motion(box, motion.charactersPerSecond, motion.linePause, motion.scrollSpeed,
                               kAnimationSeconds, speedUp, rawInput);
        }
    }
}

// Walks a side from its line index to its next end line, calling the event callback
// for every event line on the way.
void FirePendingEvents(int32_t side) {
    for (int32_t k = sDialog.lineIndex[side]; k < sDialog.lineCount[side]; k++) {
        const int32_t code = sDialog.lines[side][k].type;
        // Codes -1 to -4 end a side's run, so events behind such a line are not fired.
        if (code <= kCodeEndStay && code >= kCodeSideDoneClose) {
            return;
        }
        if (code == kCodeEvent && sDialog.onEvent != nullptr && dialog_speaker_current()) {
            sDialog.onEvent(sDialog.speaker, sDialog.textId, static_cast<int8_t>(sDialog.lines[side][k].text[0]));
        }
    }
}

void FreeBoxesNotStaying() {
    for (int32_t side = 0; side < kDialogSides; side++) {
        if (!IsStaying(side)) {
            ReleaseBox(sDialog.box[side]);
        }
    }
}

// dialog_on_closed leaves both boxes alone while either side stays, so the other one is released
// here. State 8 is written directly because dialog_set_state(8) would run the closing steps again.
void Finish() {
    if (dialog_is_open()) {
        dialog_on_closed();
    }
    FreeBoxesNotStaying();
    sDialog.state = 8;
}

// Clears the stay modes first, so boxes that were meant to stay close as well. closing counts only
// the boxes that accepted the request; 0 means that no hidden notice is to be waited for.
void StartClosingBoxes() {
    sDialog.closing = 0;
    for (int32_t side = 0; side < kDialogSides; side++) {
        sDialog.stayMode[side] = kStayNone;
        if (sDialog.box[side] != nullptr && zoombox_begin_close(sDialog.box[side])) {
            sDialog.closing++;
        }
    }
}

bool QueueRequest(const DialogRequest& request) {
    if (sDialog.queueCount >= kDialogQueueSlots) {
        spdlog::warn("[dialog] Queue full: text {} dropped", request.textId);
        return false;
    }
    // The queue is a ring: with the head at 3 and two requests waiting, the next goes to (3 + 2) %
    // 4 = slot 1.
    sDialog.queue[(sDialog.queueHead + sDialog.queueCount) % kDialogQueueSlots] = request;
    sDialog.queueCount++;
    return true;
}

} // namespace

void dialog_push_player_lock(int32_t kind, const float* position) {
    player_lock_push(kind);
    if (position != nullptr) {
        const Vec3f point = { position[0], position[1], position[2] };
        player_lock_point_set(&point);
    }
}

int32_t dialog_lock_kind(void) {
    return FirstCode(1) < 0 ? 1 : 3;
}

DialogState& dialog_state_mut(void) {
    return sDialog;
}

const DialogState& dialog_state(void) {
    return sDialog;
}

bool dialog_skip_applies(void) {
    return (gameloop_mode_is_special() || flags_global_get(kParadeFlag)) && sDialog.skipInSpecialModes;
}

// A dialog without a speaker always passes. Otherwise the marker must still carry the serial noted
// when the dialog was requested, which stops callbacks from reaching a marker that has since
// changed its serial.
bool dialog_speaker_current(void) {
    return sDialog.speaker == nullptr ||
           (sDialog.speakerIdentity != -1 && sDialog.speakerIdentity == sDialog.speaker->serial);
}

void dialog_open_section(const uint8_t* section, size_t size, const DialogRequest& request) {
    OpenSection(section, size, request);
}

void dialog_open_with_motion(const DialogRequest& request) {
    size_t size = 0;
    const uint8_t* section = LoadSection(request.textId, &size);
    OpenSection(section, size, request);
    // Only texts above 4332 on map 144 are fast: 4333 types at 30 characters a second there, 4332
    // at 15. The motion is set after opening because it is stored in boxes that OpenSection
    // creates.
    const bool fast = map_current_id() == kFastMap && request.textId > kFastTextsAbove;
    SetMotion(fast ? kFastMotion : kDefaultMotion, (request.flags & DIALOG_SPEED_UP) != 0,
              (request.flags & DIALOG_RAW_INPUT) != 0);
}

int32_t dialog_start_ex(int32_t textId, int32_t flags, const float* position, ActorMarker* speaker,
                        DialogCloseCallback onClose, DialogEventCallback onEvent, DialogChoiceCallback onChoice) {
    // Nothing is opened, queued or locked while a warp is running or pending, or when the hook
    // answers true.
    if (flags_global_get(kWarpRunningFlag) || warp_pending_is_current_map() ||
        PortEnhancements_VanillaBehavior(kRefuseBehaviour, 0, textId, speaker)) {
        return 0;
    }
    DialogRequest request;
    request.textId = static_cast<int16_t>(textId);
    request.flags = static_cast<int16_t>(flags);
    if (position != nullptr) {
        std::copy(position, position + 3, request.position);
    }
    request.speaker = speaker;
    request.speakerIdentity = IdentityOf(speaker);
    request.onClose = onClose;
    request.onEvent = onEvent;
    request.onChoice = onChoice;
    // The same test as in dialog_on_closed, which pops the lock. The two must stay alike, or locks
    // would be pushed without a pop or popped without a push.
    const bool holdPlayer = (flags & DIALOG_HOLD_PLAYER) && !dialog_skip_applies();
    if (!dialog_is_open()) {
        dialog_open_with_motion(request);
        if (holdPlayer) {
            dialog_push_player_lock(dialog_lock_kind(), position);
        }
        music_main_fade_request(kMusicDuck, kMusicFadeStep, kMusicRequestSlot);
        return 1;
    }
    // A priority request clears what was waiting. An open raw-input text is left to run to its
    // end; any other is told to close. The new request is queued below in both cases, since
    // closing can take several frames.
    if (flags & DIALOG_PRIORITY) {
        if (sDialog.requestFlags & DIALOG_RAW_INPUT) {
            EmptyQueue();
        } else {
            dialog_close();
        }
    }
    if (!(flags & (DIALOG_QUEUE | DIALOG_PRIORITY)) || !QueueRequest(request)) {
        return 0;
    }
    if (holdPlayer) {
        // When a lock is already in force its kind is pushed again without a new point. Only
        // without one does the queued dialog use kind 2 and its own position.
        const int32_t kind = player_lock_kind_get();
        dialog_push_player_lock(kind != 0 ? kind : 2, kind != 0 ? nullptr : position);
    }
    return 1;
}

bool dialog_start(int32_t textId, int32_t flags, const float* position, ActorMarker* speaker,
                  DialogCloseCallback onClose, DialogEventCallback onEvent) {
    return dialog_start_ex(textId, flags, position, speaker, onClose, onEvent, nullptr) != 0;
}

namespace {

// Serves as the choice callback of path-event texts. It ignores its arguments and hands out the
// number stored by dialog_start_path_event.
int32_t PathEventNumber(ActorMarker*, int32_t, int32_t) {
    return sPathEventNumber;
}

} // namespace

void dialog_start_path_event(int32_t textIndex, int32_t speed, int32_t linePause, int32_t scrollSpeed,
                             int32_t number) {
    sPathEventNumber = number;
    music_main_fade_request(kMusicDuckPathEvent, kMusicFadeStep, kMusicRequestSlot);
    dialog_start_ex(kPathEventTexts + textIndex, kPathEventFlags, nullptr, nullptr, nullptr, nullptr,
                    PathEventNumber);
    // Replaces the motion that dialog_open_with_motion has just set, and turns off the speed-up
    // and raw input that the request flags switched on.
    SetMotion({ static_cast<float>(speed), linePause, scrollSpeed }, false, false);
}

// Runs the entry actions of a state and stores the state afterwards, so callbacks called from here
// still see the old one. Some states do not last: 7 becomes 0 at once, and so does 6 when no box
// has to close.
void dialog_set_state(int32_t state) {
    // A second close request while closing would fire the events again and restart the closing
    // count.
    if (sDialog.state == 6 && state == 6) {
        return;
    }
    switch (state) {
    case 1:
        for (int32_t side = 0; side < kDialogSides; side++) {
            if (!IsStaying(side) && sDialog.box[side] != nullptr) {
                zoombox_request_slide_in(sDialog.box[side]);
            }
        }
        break;
    case 5:
        for (int32_t side = 0; side < kDialogSides; side++) {
            if (!IsStaying(side) && sDialog.box[side] != nullptr) {
                zoombox_request_hide(sDialog.box[side]);
                zoombox_request_close(sDialog.box[side]);
            }
        }
        break;
    case 6:
        // The events still ahead are delivered before closing, because dialog_on_closed frees the
        // lines they are read from.
        FirePendingEvents(0);
        FirePendingEvents(1);
        StartClosingBoxes();
        // With no box left to report back, the dialog ends here rather than wait.
        if (sDialog.closing == 0) {
            dialog_on_closed();
            FreeBoxesNotStaying();
            state = 0;
        }
        break;
    case 7:
        dialog_on_closed();
        state = 0;
        break;
    case 8:
        dialog_on_closed();
        FreeBoxesNotStaying();
        break;
    default: break;
    }
    sDialog.state = static_cast<uint8_t>(state);
}

// Counts the boxes' reports. Example with two boxes of which the bottom one stays: its hidden
// notice makes released 1, the top one's finished notice makes closed 1, the sum equals boxCount 2
// and Finish leaves state 8. If both finish, closed reaches 2 and the state becomes 0.
void dialog_box_notice(int32_t, int32_t notice) {
    switch (notice) {
    case ZOOMBOX_NOTICE_SLID_IN: sDialog.opened++; break;
    case ZOOMBOX_NOTICE_PAGE_SHOWN: sDialog.state = 2; break;
    case ZOOMBOX_NOTICE_HIDDEN:
        if (sDialog.state == 6) {
            // In state 6 the last awaited box moves the dialog on, normally to state 5, which asks
            // the boxes to hide and close for good.
            if (sDialog.closing > 0 && --sDialog.closing == 0) {
                dialog_set_state(StayingSides() > 0 ? 8 : 5);
            }
        } else if (StayingSides() > sDialog.released) {
            sDialog.released++;
            if (sDialog.boxCount == sDialog.closed + sDialog.released) {
                Finish();
            }
        }
        break;
    case ZOOMBOX_NOTICE_FINISHED:
        sDialog.closed++;
        if (sDialog.closed == sDialog.boxCount) {
            dialog_on_closed();
            sDialog.state = 0;
        }
        // The open check keeps a text that the branch above has closed from being closed a second
        // time.
        if (sDialog.boxCount == sDialog.closed + sDialog.released && dialog_is_open()) {
            Finish();
        }
        break;
    default: break;
    }
}

// The callback comes first, while textId is still set: a dialog_start made inside it sees an open
// dialog and can only queue. dialog_free comes last because it clears the flags, speaker and
// callbacks used here.
void dialog_on_closed(void) {
    if (sDialog.onClose != nullptr && dialog_speaker_current()) {
        sDialog.onClose(sDialog.speaker, sDialog.textId, sDialog.answer);
    }
    if ((sDialog.requestFlags & DIALOG_HOLD_PLAYER) && !dialog_skip_applies()) {
        player_lock_pop();
    }
    music_main_fade_request(kMusicRestore, kMusicFadeStep, kMusicRequestSlot);
    dialog_free();
}

// Frees the text and forgets the request, but leaves state, stay modes and the queue as they are,
// so waiting requests survive the end of a text.
void dialog_free(void) {
    FreeTables();
    if (sDialog.textId != -1) {
        dialog_bank_release(sDialog.textId);
    }
    sDialog.textBase = nullptr;
    // Must be tested before the boxes are released below, as that nulls the slot.
    if (sDialog.box[1] != nullptr && !IsStaying(1)) {
        gamestate_lock_adjust(1);
    }
    // If even one side stays, neither box is released here; callers that want the other one gone
    // use FreeBoxesNotStaying.
    if (StayingSides() == 0) {
        for (ZoomBox*& box : sDialog.box) {
            ReleaseBox(box);
        }
    }
    sDialog.boxCount = 0;
    sDialog.textId = -1;
    sDialog.requestFlags = 0;
    sDialog.speaker = nullptr;
    sDialog.onClose = nullptr;
    sDialog.onEvent = nullptr;
    sDialog.onChoice = nullptr;
}

void dialog_close(void) {
    if (dialog_is_open()) {
        dialog_set_state(6);
        // Emptied after the state change, so a request queued by an onClose that ran during it is
        // dropped as well.
        EmptyQueue();
        return;
    }
    EmptyQueue();
    if (sDialog.state == 6) {
        return;
    }
    // No text is open, but boxes that stayed from an earlier one may remain. State 6 is then set
    // directly, because dialog_set_state would run the closing steps of a text that does not
    // exist.
    StartClosingBoxes();
    if (sDialog.closing > 0) {
        sDialog.state = 6;
    }
}

bool dialog_close_if(int32_t textId) {
    // -1 marks that no text is open, so without this check it would match a closed dialog.
    if (sDialog.textId != textId || textId == -1) {
        return false;
    }
    dialog_close();
    return true;
}

bool dialog_is_open(void) {
    return sDialog.textId != -1;
}

int32_t dialog_current_id(void) {
    return sDialog.textId;
}

void dialog_set_skip_in_special_modes(bool skip) {
    sDialog.skipInSpecialModes = skip;
}

void dialog_set_keep_camera(bool keep) {
    // The skip bit: a dialog it skips takes no player lock, so the camera stays.
    sDialog.skipInSpecialModes = keep;
}

void dialog_slide_away(void) {
    if (dialog_is_open()) {
        // From rest this goes from 12 to 13, because dialog_slide_step lowers the index before
        // using it and has to start at entry 12.
        sDialog.slideStep++;
        sDialog.sliding = true;
        sDialog.slideInward = false;
    }
}

void dialog_slide_back(void) {
    if (dialog_is_open()) {
        sDialog.sliding = true;
        sDialog.slideInward = true;
        // After a full slide away the index is 0 and wraps to 255 in its byte. The first
        // dialog_slide_step raises it back to 0, so the return starts at entry 0.
        sDialog.slideStep--;
    }
}

void dialog_free_text(void) {
    FreeTables();
    if (sDialog.textId != -1) {
        dialog_bank_release(sDialog.textId);
    }
    sDialog.textBase = nullptr;
}

void dialog_reload_text(int32_t textId) {
    FreeTables();
    size_t size = 0;
    ReadLines(LoadSection(textId, &size), size);
    for (int32_t side = 0; side < kDialogSides; side++) {
        sDialog.currentCode[side] = static_cast<uint8_t>(FirstCode(side));
        sDialog.currentText[side] = sDialog.lineCount[side] > 0 ? sDialog.lines[side][0].text : nullptr;
    }
}

// Restores the defaults, including the skip bit being on, and frees nothing: line tables and boxes
// must have been released beforehand.
void dialog_reset(void) {
    sDialog = DialogState {};
}

// dialog_close clears the stay modes, which lets dialog_free release both boxes. The state is then
// forced to 0 instead of waiting for closing notices.
void dialog_map_unload(void) {
    if (dialog_is_open()) {
        music_main_fade_request(kMusicRestore, kMusicFadeStep, kMusicRequestSlot);
    }
    dialog_close();
    dialog_free();
    sDialog.state = 0;
}

void dialog_update_boxes(void) {
    sUpdatingBoxes = true;
    // Each slot is read at its turn, since a notice from the bottom box can end the dialog and
    // null the top slot.
    for (int32_t side = 0; side < kDialogSides; side++) {
        zoombox_update(sDialog.box[side]);
    }
    sUpdatingBoxes = false;
    for (int32_t k = 0; k < sDeferredCount; k++) {
        zoombox_free(sDeferred[k]);
    }
    sDeferredCount = 0;
}

void dialog_relocate(void) {
    for (ZoomBox* box : sDialog.box) {
        zoombox_relocate(box);
    }
}

void dialog_draw(Gfx** gfx, Mtx** mtx, Vtx**) {
    for (ZoomBox* box : sDialog.box) {
        zoombox_draw(box, gfx, mtx);
    }
}

// Moves the boxes one table entry in opposite directions. Sliding away runs the index from 12 down
// to 0, sliding back from 0 up to 12 with the sign reversed, so the same 97 is undone and the
// boxes return exactly to 160 and 0.
void dialog_slide_step(void) {
    if (!sDialog.sliding) {
        return;
    }
    int32_t d = 0;
    if (sDialog.slideInward) {
        sDialog.slideStep++;
        d = -kSlideTable[std::min<int32_t>(sDialog.slideStep, kDialogSlideRest)];
        sDialog.sliding = sDialog.slideStep < kDialogSlideRest;
    } else {
        sDialog.slideStep--;
        // The index is capped at the last entry, so a slideStep above 12 does not read past the
        // table.
        d = kSlideTable[std::min<int32_t>(sDialog.slideStep, kDialogSlideRest)];
        sDialog.sliding = sDialog.slideStep > 0 && sDialog.slideStep <= kDialogSlideRest;
    }
    sDialog.boxY[0] = static_cast<int16_t>(sDialog.boxY[0] + d);
    sDialog.boxY[1] = static_cast<int16_t>(sDialog.boxY[1] - d);
    for (int32_t side = 0; side < kDialogSides; side++) {
        zoombox_set_y(sDialog.box[side], sDialog.boxY[side]);
    }
}
