// Hints heard from the teacher are remembered in the save; in the quiz, the right
// answer to a question whose hint was heard is drawn in yellow.
#include "port/Enhancements/Gameplay/GameplayOptions.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Save/SaveManager.h"
#include "port/Save/SaveRecordLayout.h"

#include "core2/gc/fileselect.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.HighlightHeardHints";
// The range holds 30 banks, both ends included, so each gets its own bit, 0 to 29, in one 32-bit
// word.
constexpr int32_t kFirstHintBank = 4227;
constexpr int32_t kLastHintBank = 4256;
constexpr int32_t kQuestionShown = 2;
constexpr int32_t kQuizOver = 10;
constexpr int32_t kHintCategory = 3;
constexpr int32_t kAnswerBoxes = 3;
constexpr uint8_t kRightAnswer = 1;
constexpr int32_t kBehaviourYellowText = 34;

ListenerID sRecorder = LISTENER_ID_NONE;
ListenerID sQuiz = LISTENER_ID_NONE;
ListenerID sYellow = LISTENER_ID_NONE;
// The answer box drawn in yellow; null when none.
const ZoomBox* sHighlighted = nullptr;

// Null when no slot is active, since a negative index is not looked up; both callers test for it.
SaveBuffer* ActiveRecord() {
    const int32_t index = SaveManager_GetActiveSlot();
    return index >= 0 ? fileselect_record_get(index) : nullptr;
}

void OnDialogLoaded(void* event) {
    const auto* args = static_cast<DialogLoadedArgs*>(event);
    // Besides picking out the hints, this check keeps the shift below within 0 to 29.
    if (args->bankId < kFirstHintBank || args->bankId > kLastHintBank) {
        return;
    }
    if (SaveBuffer* record = ActiveRecord()) {
        const uint32_t heard = SaveRecord::Get<uint32_t>(*record, SaveRecord::kHeardHints);
        // Bank 4230 sets bit 3, which adds 8 to the word. Because the bit is ORed in, hearing a
        // hint again changes nothing and earlier hints are kept.
        SaveRecord::Put<uint32_t>(*record, SaveRecord::kHeardHints, heard | (1u << (args->bankId - kFirstHintBank)));
    }
}

// Question numbers index the same bits as the banks, so question 3 is answered by bank 4230. The
// null and range tests come first: they guard the record access and a shift of 32 or more, which
// C++ leaves undefined.
bool HintHeard(int32_t question) {
    const SaveBuffer* record = ActiveRecord();
    return record != nullptr && question >= 0 && question < 32 &&
           (SaveRecord::Get<uint32_t>(*record, SaveRecord::kHeardHints) >> question & 1u) != 0;
}

void OnQuizStateChange(void* event) {
    const auto* args = static_cast<QuizStateChangeArgs*>(event);
    // Cleared before the tests below, so a question that doesn't qualify can't inherit the
    // previous one's yellow box. Other states leave the highlight standing.
    if (args->state == kQuestionShown || args->state == kQuizOver) {
        sHighlighted = nullptr;
    }
    if (args->state != kQuestionShown || args->category != kHintCategory || args->boxes == nullptr ||
        args->answerOrder == nullptr || !HintHeard(args->question)) {
        return;
    }
    // Entries 1 to 3 are used in both arrays and entry 0 is not read. With an order of 2, 1, 3 in
    // those entries, boxes[2] is highlighted.
    for (int32_t k = 1; k <= kAnswerBoxes; k++) {
        if (args->answerOrder[k] == kRightAnswer) {
            sHighlighted = args->boxes[k];
        }
    }
}

void OnYellowText(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Unlike a listener that only declines, this one writes the answer both ways, so other boxes
    // are told false. The null test stops a missing box pointer from matching an empty highlight.
    // The pointer is only compared, not followed.
    if (args->behaviourId == kBehaviourYellowText) {
        *args->result = sHighlighted != nullptr && PortEnhancements_ExtraPointer(args, 0) == sHighlighted;
    }
}

} // namespace

void HighlightHeardHints_Init(void) {
    // Always on, so hints heard while the highlight is off still count once it is turned on.
    PortFeature_Switch(&sRecorder, PortEventIds::OnDialogLoaded, OnDialogLoaded, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}

void HighlightHeardHintsQuiz_Init(void) {
    const bool on = CVarGetInteger(kCVar, 0) != 0;
    // Dropped whether the option goes on or off, so a box from an earlier quiz can't be matched
    // later.
    sHighlighted = nullptr;
    PortFeature_Switch(&sQuiz, PortEventIds::OnQuizStateChange, OnQuizStateChange, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sYellow, PortEventIds::VanillaBehavior, OnYellowText, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
}

namespace {

RegisterInitFunc sRecorderInit(HighlightHeardHints_Init, {});
RegisterInitFunc sQuizInit(HighlightHeardHintsQuiz_Init, { kCVar });

} // namespace
