// The dialog's frame: starting queued requests, the state machine, and processing the
// current side's lines into pages, questions and inserted choices and numbers. The
// line lists are read from the text bank with every read inside its section.
#include "core2/gc/dialog_internal.h"

#include "core1/heap.h"
#include "core1/joy.h"
#include "core1/music.h"
#include "core2/dialog/binload.h"
#include "core2/state/gameloop.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/playerstate.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/ResourceHelpers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Steps the open dialog once per frame. dialog_tick reads the pad and hands it to
// dialog_frame_with, which either starts the next queued request or runs the state machine. State
// 1 waits for the boxes to open, 2 handles one line or page of the current side per frame, 3 holds
// while a page is up, 4 waits for an answer and leads to 5 or 8, and 7 and 8 fall back to 0. The
// two sides take turns through currentSide, and choiceStage carries a line over to the next frame
// when a question must share its page.
constexpr const char* kSource = "src/core2/gc/dialog";
constexpr int32_t kUpdateLine = 403;
constexpr const char* kUpdateLocation = "src/core2/gc/dialog:403";
constexpr int32_t kPlayMode = 3;
constexpr int32_t kPageLines = 8;
constexpr uint8_t kCommandByte = 253;
constexpr char kPlaceholder = '~';
constexpr char kExtendedPlaceholder = 14;
constexpr char kPackExtendedPlaceholder = 2;

DialogState& D() {
    return dialog_state_mut();
}

int32_t Side() {
    return D().currentSide;
}

void SwitchSide() {
    D().currentSide ^= 1;
}

int32_t CodeAt(int32_t side, int32_t index) {
    return index >= 0 && index < D().lineCount[side] ? D().lines[side][index].type : kCodeSideDoneClose;
}

bool IsChoiceOrNumber(int32_t code) {
    return code == kCodeChoice || code == kCodeNumber;
}

bool PackActive() {
    return ResourceHelpers_IsLanguageOverrideActive();
}

bool IsExtended(const char* text) {
    return dialog_text_is_extended(reinterpret_cast<const uint8_t*>(text));
}

char PlaceholderOf(const char* text) {
    if (IsExtended(text)) {
        return PackActive() ? kPackExtendedPlaceholder : kExtendedPlaceholder;
    }
    return kPlaceholder;
}

// Whether the line at index is followed by a choice or number line and is not the
// side's last.
bool FollowedByQuestion(int32_t side, int32_t index) {
    return index + 1 < D().lineCount[side] && IsChoiceOrNumber(CodeAt(side, index + 1));
}

// Answers -1 when nobody can be asked. InsertAnswer reads that as choice 0 without highlight,
// since ~-1 is 0, and as no number at all for a number line.
int32_t AskChoice(int32_t index) {
    if (D().onChoice == nullptr || !dialog_speaker_current()) {
        return -1;
    }
    return D().onChoice(D().speaker, D().textId, index);
}

void HideAndSwitch(ZoomBox* box) {
    zoombox_request_hide(box);
    D().stayMode[Side()] = kStayNone;
    // Moves past the switch line before the sides change, because Side() is read afresh on each
    // use; in the other order the other side's line would be skipped.
    D().lineIndex[Side()]++;
    SwitchSide();
    D().showPending = true;
}

// Ends the current side: its box hides, staying or not, and the other side goes on.
void FinishSide(ZoomBox* box, uint8_t stayMode) {
    zoombox_request_hide(box);
    D().stayMode[Side()] = stayMode;
    D().sideFinished[Side()] = true;
    SwitchSide();
    D().showPending = true;
}

// Acts on a control line; false for a text line.
bool RunControlLine(int32_t code, ZoomBox* box) {
    const int32_t side = Side();
    uint8_t& index = D().lineIndex[side];
    switch (code) {
    case kCodeEndStay:
        D().stayMode[side] = kStayShown;
        dialog_set_state(4);
        return true;
    case kCodeSideDoneStayHidden:
        if (index == 0) {
            D().released++;
        }
        FinishSide(box, kStayHidden);
        return true;
    case kCodeEnd:
        D().stayMode[side] = kStayNone;
        dialog_set_state(4);
        return true;
    case kCodeSideDoneClose:
        zoombox_request_close(box);
        FinishSide(box, kStayNone);
        return true;
    case kCodeSwitch: HideAndSwitch(box); return true;
    case kCodeSwitchPortrait: {
        int32_t k = index;
        while (k < D().lineCount[side] && CodeAt(side, k) < kCodeSideDoneClose) {
            k++;
        }
        if (CodeAt(side, k) >= 0) {
            zoombox_set_portrait(box, CodeAt(side, k) + kPortraitOfSpeaker);
        }
        if (index != 0 || D().stayMode[side] == kStayShown) {
            zoombox_request_hide(box);
        }
        D().stayMode[side] = kStayNone;
        index++;
        SwitchSide();
        D().showPending = true;
        return true;
    }
    case kCodeEvent:
        if (D().onEvent != nullptr && dialog_speaker_current()) {
            D().onEvent(D().speaker, D().textId, static_cast<int8_t>(D().lines[side][index].text[0]));
        }
        index++;
        return true;
    case kCodeChoice:
    case kCodeNumber:
        // Answer lines only feed the question before them, so the whole run is stepped over at
        // once.
        while (index < D().lineCount[side] && IsChoiceOrNumber(CodeAt(side, index))) {
            index++;
        }
        return true;
    default: return false;
    }
}

// Fills the display text for the question line at index; true when something was
// inserted.
bool InsertAnswer(int32_t side, int32_t index, const char* text) {
    const int32_t next = CodeAt(side, index + 1);
    if (D().onChoice == nullptr || index + 1 >= D().lineCount[side] || !IsChoiceOrNumber(next)) {
        return false;
    }
    const int32_t result = AskChoice(index);
    if (next == kCodeChoice) {
        const int32_t n = result >= 0 ? result : ~result;
        // Added in 64 bits so that a huge result fails the range check instead of overflowing.
        const int64_t choice = static_cast<int64_t>(index) + 1 + n;
        if (choice >= D().lineCount[side] || D().lines[side][choice].type != kCodeChoice) {
            return false;
        }
        dialog_insert_text(D().display, text, D().lines[side][choice].text, IsExtended(text), result >= 0);
        return true;
    }
    std::snprintf(D().number, kDialogNumberBytes, "%d", result);
    if (PackActive()) {
        dialog_text_digits_to_font(reinterpret_cast<uint8_t*>(D().number));
    }
    dialog_insert_text(D().display, text, D().number, IsExtended(text), false);
    // -1 means no number: the filled display text is ignored and the caller shows the line as it
    // stands.
    return result != -1;
}

void ShowPortrait(ZoomBox* box, int32_t code) {
    // When zoombox_set_portrait answers true, the box is hidden and at once asked to show again. A
    // show left pending by a side switch is also sent here, so it waits until the side reaches a
    // text line.
    if (zoombox_set_portrait(box, code + kPortraitOfSpeaker)) {
        zoombox_request_hide(box);
        D().showPending = true;
    }
    if (D().showPending) {
        zoombox_request_show(box);
        D().showPending = false;
    }
}

// Gives the box the page from the line index on: up to 8 lines of the current
// speaker.
void GivePage(int32_t side, ZoomBox* box) {
    uint8_t& index = D().lineIndex[side];
    const int32_t code = CodeAt(side, index);
    const char* page[kPageLines] = {};
    int32_t taken = 0;
    page[taken++] = D().lines[side][index].text;
    for (int32_t k = index + 1; k < D().lineCount[side] && taken < kPageLines && CodeAt(side, k) == code; k++) {
        if (PackActive() && FollowedByQuestion(side, k)) {
            break;
        }
        page[taken++] = D().lines[side][k].text;
    }
    // A single line right before a question is held back: stage 1 makes ShowInserted put both on
    // one page. The box gets no text in this frame.
    if (PackActive() && taken == 1 && FollowedByQuestion(side, index + 1)) {
        D().choiceStage = 1;
        index++;
        return;
    }
    zoombox_set_lines(box, taken, page);
    index = static_cast<uint8_t>(index + taken);
}

void ShowInserted(int32_t side, ZoomBox* box) {
    uint8_t& index = D().lineIndex[side];
    if (D().choiceStage == 1) {
        if (index != 0) {
            const char* lines[] = { D().lines[side][index - 1].text, D().display };
            zoombox_set_lines(box, 2, lines);
        }
        D().choiceStage = 0;
    } else {
        // Under a language override, looks past the answers for a further line of the same
        // speaker. If there is one, stage 2 keeps the question in display and dialog_process_side
        // shows it together with that line.
        int32_t after = index + 1;
        while (PackActive() && after < D().lineCount[side] && IsChoiceOrNumber(CodeAt(side, after))) {
            after++;
        }
        if (PackActive() && after < D().lineCount[side] && CodeAt(side, after) == static_cast<int8_t>(D().currentCode[side])) {
            D().choiceStage = 2;
        } else {
            zoombox_set_text(box, D().display);
        }
    }
    index++;
}

// Goes out before the state machine runs, so listeners see the state as it stood before this
// frame's step. The lists and choiceStage are passed by address, not copied.
void RaiseUpdate() {
    DialogUpdateArgs args = {};
    args.textId = D().textId;
    args.state = D().state;
    args.activeBox = D().currentSide;
    args.boxStringLists = D().lines;
    args.stringCounts = D().lineCount;
    args.currentCodes = D().currentCode;
    args.currentIndices = D().lineIndex;
    args.currentTexts = D().currentText;
    args.boxes = D().box;
    args.stateFlag = &D().choiceStage;
    EventSystemCallEvent(PortEventIds::OnDialogUpdate, &args, kSource, kUpdateLine, kUpdateLocation);
}

void StartQueued() {
    const DialogRequest request = D().queue[D().queueHead];
    dialog_open_with_motion(request);
    D().speakerIdentity = request.speakerIdentity;
    music_main_fade_request(kMusicDuck, kMusicFadeStep, kMusicRequestSlot);
    // Replaces the player's current lock with one carrying the request's position. A position of
    // all zeros counts as none and passes null.
    if ((request.flags & DIALOG_HOLD_PLAYER) && !dialog_skip_applies()) {
        player_lock_pop();
        const float* p = request.position;
        const bool placed = p[0] != 0.0f || p[1] != 0.0f || p[2] != 0.0f;
        dialog_push_player_lock(dialog_lock_kind(), placed ? p : nullptr);
    }
    D().queueHead = static_cast<uint8_t>((D().queueHead + 1) % kDialogQueueSlots);
    D().queueCount--;
}

} // namespace

// Turns a stored byte into a signed code: 1 to 31 become control codes below zero, 32 to 127 stay,
// and bytes from 128 lose 128. So 4 gives -4, 40 gives 40 and 131 gives 3.
int32_t dialog_code_of(uint8_t byte) {
    if (byte == 0) {
        return 0;
    }
    if (byte < 32) {
        return -static_cast<int32_t>(byte);
    }
    return byte < 128 ? byte : byte - 128;
}

// Reads a count byte, then for each line a code byte, a length byte and the text. The array comes
// from heap_calloc and passes to the caller, but its texts point into section, which must outlive
// it. An empty list gives null and a count of 0.
DialogLine* dialog_read_lines(const uint8_t* section, size_t size, size_t* at, uint8_t* count) {
    *count = 0;
    if (section == nullptr || *at >= size) {
        return nullptr;
    }
    const uint8_t wanted = section[(*at)++];
    if (wanted == 0) {
        return nullptr;
    }
    auto* lines = static_cast<DialogLine*>(heap_calloc(sizeof(DialogLine) * wanted));
    if (lines == nullptr) {
        return nullptr;
    }
    uint8_t read = 0;
    while (read < wanted) {
        if (*at + 2 > size) {
            break;
        }
        const uint8_t code = section[*at];
        const size_t length = section[*at + 1];
        const uint8_t* text = section + *at + 2;
        // The terminator must lie inside the stated length, so a line of length 0 is refused. At
        // offset 10 with length 6 the text fills 12 to 17 and the next line starts at 18.
        if (*at + 2 + length > size || std::memchr(text, 0, length) == nullptr) {
            break;
        }
        lines[read++] = { dialog_code_of(code), reinterpret_cast<const char*>(text) };
        *at += 2 + length;
    }
    if (read < wanted) {
        spdlog::warn("[dialog] A line list holds {} of its {} lines whole; the rest is dropped", read, wanted);
        // Whatever follows an unreadable line cannot be found.
        *at = size;
    }
    *count = read;
    return lines;
}

// Copies line, putting inserted in place of each placeholder. In plain text, a highlighted "red
// egg" in "Take ~ now" becomes "Take ", h, "red ", h, "egg", l, " now", where h and l are two-byte
// commands.
void dialog_insert_text(char* destination, const char* line, const char* inserted, bool extended,
                        bool highlighted) {
    const char placeholder = PlaceholderOf(line);
    size_t out = 0;
    // Drops what no longer fits and keeps one byte for the terminator; destination must hold
    // kDialogDisplayBytes.
    const auto put = [&](char c) {
        if (out + 1 < kDialogDisplayBytes) {
            destination[out++] = c;
        }
    };
    const auto putHighlight = [&](char letter) {
        put(static_cast<char>(kCommandByte));
        put(letter);
    };
    for (const char* c = line; *c != 0 && out + 1 < kDialogDisplayBytes; c++) {
        if (*c != placeholder) {
            put(*c);
            continue;
        }
        if (highlighted) {
            putHighlight('h');
        }
        for (const char* i = inserted; *i != 0; i++) {
            put(*i);
            if (highlighted && !extended && *i == ' ') {
                putHighlight('h');
            }
        }
        if (highlighted) {
            putHighlight('l');
        }
    }
    destination[out] = 0;
}

void dialog_process_side(void) {
    const int32_t side = Side();
    ZoomBox* box = D().box[side];
    if (box == nullptr || zoombox_is_finished(box) || D().sideFinished[side]) {
        SwitchSide();
        return;
    }
    const int32_t index = D().lineIndex[side];
    // A list that ends without its end line closes its side.
    const int32_t code = CodeAt(side, index);
    const char* text = index < D().lineCount[side] ? D().lines[side][index].text : "";
    D().currentCode[side] = static_cast<uint8_t>(code);
    D().currentText[side] = text;
    if (RunControlLine(code, box)) {
        return;
    }
    if (text[0] == 0) {
        D().lineIndex[side]++;
        return;
    }
    const bool inserted = InsertAnswer(side, index, text);
    ShowPortrait(box, code);
    if (!inserted) {
        if (D().choiceStage == 2) {
            const char* lines[] = { D().display, text };
            zoombox_set_lines(box, 2, lines);
            D().choiceStage = 0;
            D().lineIndex[side]++;
        } else {
            GivePage(side, box);
        }
    } else {
        ShowInserted(side, box);
    }
    // With a line held back no page was given, so state 2 stays and the next frame handles the
    // rest.
    if (D().choiceStage == 0) {
        D().state = 3;
    }
}

void dialog_update_with(const DialogInput& input) {
    RaiseUpdate();
    const bool pressedA = input.a == 1;
    const bool pressedB = input.b == 1;
    switch (D().state) {
    case 1:
        if (D().box[0] == nullptr && D().box[1] == nullptr) {
            dialog_on_closed();
            D().state = 0;
        } else if (D().opened == D().boxCount) {
            D().opened = 0;
            D().state = 2;
        }
        break;
    case 2: dialog_process_side(); break;
    case 3:
        // B alone closes only with DIALOG_B_CLOSES; the B combination works unless raw input was
        // asked for.
        if (((D().requestFlags & DIALOG_B_CLOSES) && pressedB) ||
            (!(D().requestFlags & DIALOG_RAW_INPUT) && input.bWithLR == 1)) {
            dialog_set_state(6);
        }
        break;
    case 4:
        // A sets 1 and wins over B, which sets 0. An answer already set elsewhere also moves on;
        // -1 means still waiting.
        if (pressedA) {
            D().answer = 1;
        } else if (pressedB) {
            D().answer = 0;
        } else if (D().answer == -1) {
            break;
        }
        dialog_set_state(D().stayMode[Side()] != kStayNone ? 8 : 5);
        break;
    case 7:
    case 8: D().state = 0; break;
    default: break;
    }
    dialog_update_boxes();
}

void dialog_frame_with(const DialogInput& input) {
    if (!dialog_is_open() && D().queueCount > 0) {
        StartQueued();
    } else {
        dialog_update_with(input);
    }
    dialog_hud_step();
}

void dialog_tick(void) {
    // The slide advances in every game mode, even those that stop the dialog below, and sliding is
    // checked after the step.
    dialog_slide_step();
    const int32_t mode = gameloop_mode_get();
    if ((mode != kPlayMode && !gameloop_mode_is_special()) || D().sliding) {
        return;
    }
    DialogInput input;
    int32_t face[6] = {};
    if (D().requestFlags & DIALOG_RAW_INPUT) {
        pad_face_buttons_get_raw(0, face);
    } else {
        pad_face_buttons_get(0, face);
    }
    input.a = face[0];
    input.b = face[1];
    input.bWithLR = pad_combo_counter_get(0, PAD_COMBO_B);
    dialog_frame_with(input);
}
