#pragma once
// The dialog module's state and the steps of its update, shared by its sources and
// its tests.
#include "core2/gc/dialog.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cstddef>
#include <cstdint>

struct ZoomBox;

constexpr int32_t kDialogSides = 2;
constexpr int32_t kDialogQueueSlots = 4;
constexpr size_t kDialogNumberBytes = 32;
constexpr size_t kDialogDisplayBytes = 256;
constexpr uint8_t kDialogSlideRest = 12;
// A speaker code's portrait.
constexpr int32_t kPortraitOfSpeaker = 12;
// The main music's duck while a dialog is open: volume, fade step and request slot.
constexpr int32_t kMusicDuck = 8000;
constexpr int32_t kMusicRestore = -1;
constexpr int32_t kMusicFadeStep = 300;
constexpr int32_t kMusicRequestSlot = 2;

// Line codes: speakers are 0 and above; these are the control lines.
enum DialogCode : int32_t {
    kCodeEndStay = -1,
    kCodeSideDoneStayHidden = -2,
    kCodeEnd = -3,
    kCodeSideDoneClose = -4,
    kCodeSwitch = -5,
    kCodeSwitchPortrait = -6,
    kCodeEvent = -7,
    kCodeChoice = -8,
    kCodeNumber = -9,
};

enum DialogStayMode : uint8_t {
    kStayNone = 0,
    kStayHidden = 1,
    kStayShown = 2,
};

struct DialogRequest {
    int16_t textId = -1;
    int16_t flags = 0;
    float position[3] = {};
    ActorMarker* speaker = nullptr;
    int32_t speakerIdentity = 0;
    DialogCloseCallback onClose = nullptr;
    DialogEventCallback onEvent = nullptr;
    DialogChoiceCallback onChoice = nullptr;
};

struct DialogState {
    char number[kDialogNumberBytes] = {};
    char display[kDialogDisplayBytes] = {};
    const uint8_t* textBase = nullptr;
    // Per side, 0 bottom and 1 top, in arrays as "OnDialogUpdate" hands them out.
    DialogLine* lines[kDialogSides] = {};
    uint8_t lineCount[kDialogSides] = {};
    uint8_t currentCode[kDialogSides] = { 0xFF, 0xFF };
    uint8_t lineIndex[kDialogSides] = {};
    const char* currentText[kDialogSides] = {};
    ZoomBox* box[kDialogSides] = {};
    uint8_t stayMode[kDialogSides] = {};
    bool sideFinished[kDialogSides] = {};
    int16_t boxY[kDialogSides] = {};
    uint8_t requestFlags = 0;
    uint8_t state = 0;
    uint8_t boxCount = 0;
    uint8_t currentSide = 0;
    bool showPending = false;
    bool sliding = false;
    bool slideInward = false;
    bool skipInSpecialModes = true;
    uint8_t opened = 0;
    uint8_t released = 0;
    uint8_t closed = 0;
    uint8_t closing = 0;
    int8_t answer = -1;
    uint8_t queueCount = 0;
    uint8_t queueHead = 0;
    int16_t textId = -1;
    uint8_t slideStep = kDialogSlideRest;
    uint8_t choiceStage = 0;
    ActorMarker* speaker = nullptr;
    int32_t speakerIdentity = 0;
    DialogCloseCallback onClose = nullptr;
    DialogEventCallback onEvent = nullptr;
    DialogChoiceCallback onChoice = nullptr;
    DialogRequest queue[kDialogQueueSlots];
};

// What one update reads of controller 0: A and B held frames (1 pressed this frame),
// and B's held frames while L and R are held.
struct DialogInput {
    int32_t a = 0;
    int32_t b = 0;
    int32_t bWithLR = 0;
};

// The module's state (tests read it).
const DialogState& dialog_state(void);
// A frame of play after its inputs were read: starts the next queued request when no
// text is open, else runs the update; then the HUD step.
void dialog_frame_with(const DialogInput& input);
void dialog_update_with(const DialogInput& input);
// Shows the HUD counters 40 to 42 beside a running dialog (40 with counter 0 or 3 while
// their item counts are not 0, else those go) and hides 40 to 42 once the dialog is idle
// and nothing is queued.
void dialog_hud_step(void);
// Reads a line list of the section from *at: its lines (at most the count byte says,
// cut at the first line that would leave the section or lacks its terminator) into a
// new table, advancing *at. Answers the table (null for none) and its count.
DialogLine* dialog_read_lines(const uint8_t* section, size_t size, size_t* at, uint8_t* count);
// The code of a line's code byte.
int32_t dialog_code_of(uint8_t byte);
// Writes line into destination (kDialogDisplayBytes) with inserted at each
// placeholder, highlighted or not, cut to fit.
void dialog_insert_text(char* destination, const char* line, const char* inserted, bool extended, bool highlighted);
// Whether the skip rule applies: a special game mode or the cast parade, with the
// skip bit set.
bool dialog_skip_applies(void);
// Calls the callbacks when the speaker is still the one recorded.
bool dialog_speaker_current(void);
void dialog_on_closed(void);
void dialog_free(void);
void dialog_open_with_motion(const DialogRequest& request);
// Opens the request's text from a section already in memory, size bytes long; the
// section must live while the text is open.
void dialog_open_section(const uint8_t* section, size_t size, const DialogRequest& request);
// Processes the current side's next line (state 2).
void dialog_process_side(void);
DialogState& dialog_state_mut(void);
// Pushes a player lock of kind, at position when one is given.
void dialog_push_player_lock(int32_t kind, const float* position);
// The lock kind of the open text: 1 when the top list starts with a control line, else 3.
int32_t dialog_lock_kind(void);
// Updates both boxes; boxes their notices free go after the updates.
void dialog_update_boxes(void);
// One frame of the slide-away animation.
void dialog_slide_step(void);
