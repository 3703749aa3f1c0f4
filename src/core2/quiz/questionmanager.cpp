// The question manager: one multiple-choice question at a time. The question box shows
// the question; three answer boxes, each held by a random portrait, slide in; the stick
// moves the highlight and A picks before the timer runs out; a jingle tells right from
// wrong, the boxes close and the asker's callback gets the result.
#include "core2/quiz/quiz.h"

#include "core1/heap.h"
#include "core1/joy.h"
#include "core1/music.h"
#include "core2/dialog/binload.h"
#include "core2/gc/zoombox.h"
#include "core2/model/assetfetch.h"
#include "core2/quiz/questionasset.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/zv/playerinput.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/ResourceHelpers.h"

#include "libquillon/bridge/eventbridge.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace {

// Runs a question as a state machine held in one heap object, sManager. Starting loads the asset
// and shuffles the roles; after that the states advance from three sides: the asker's calls, the
// notices the zoom boxes send to BoxEvent, and delayed calls for the jingle and the closing.
// quiz_show_question is the per-frame driver that updates the boxes and handles input while
// choosing. The asker's callback hears first that the question is shown and later the answer. It
// may free the manager, so ClosingFrame tests sManager again after calling it.
constexpr const char* kSource = "src/core2/quiz/questionmanager";
constexpr int32_t kBankBase[] = { 4627, 4827, 5027, 5127 };
constexpr int32_t kBoxes = 4;
constexpr uint8_t kNoBox = 255;
constexpr uint8_t kNoRole = 255;
constexpr int32_t kQuestionTarget = 20;
constexpr int32_t kAnswerTarget = 30;
constexpr int32_t kAnswerY[] = { 0, 40, 80, 120 };
constexpr float kAnswerOpenDelay[] = { 0.0f, 0.0f, 0.2f, 0.4f };
constexpr float kStickThreshold = 0.75f;
constexpr uint8_t kStickCooldown = 4;
constexpr int32_t kRightJingle = 43;
constexpr int32_t kWrongJingle = 44;
constexpr int32_t kVillainVariantFlags = 38;
// Entries 1 to 44 of the quiz's portrait draw.
constexpr int32_t kPortraits[] = { 0,  17, 18, 19, 20, 21, 22, 23,  24, 25, 26, 27, 28, 29, 30, 31,
                                   59, 60, 67, 68, 91, 100, 53, 52, 56, 55, 89, 57, 64, 51, 75, 76,
                                   63, 69, 90, 62, 78, 80, 85, 77, 79, 54, 61, 58, 103 };
constexpr int32_t kPortraitEntries = 44;

// The order carries meaning: BoxEvent adds 1 to step from kFirstShown (3) up to kChoosing (6),
// whichever answer box sends the notice. kBringIn and kDone are left again within the call that
// enters them.
enum State : uint8_t {
    kIdle = 0,
    kShowing = 1,
    kBringIn = 2,
    kFirstShown = 3,
    kSecondShown = 4,
    kThirdShown = 5,
    kChoosing = 6,
    kChosen = 7,
    kJingle = 8,
    kClosing = 9,
    kDone = 10,
};

// Comes zeroed from heap_calloc with no constructor run, so the fields must be valid as zero
// bytes. The text pointers in lines lead into asset, which is therefore kept until the question is
// over. boxes[0] lives as long as the manager, boxes 1 to 3 for one question.
struct QuestionManager {
    uint8_t bank;
    uint8_t number;
    int8_t variant;
    uint8_t seconds;
    int32_t userValue;
    QuizResultFn callback;
    void* asset;
    uint8_t state;
    uint8_t result;
    uint8_t chosen;
    uint8_t highlighted;
    uint8_t closedMask;
    uint8_t cooldown;
    // The role each box shows (entries 1 to 3 for the answer boxes).
    uint8_t roles[kBoxes];
    // The portrait draw (entries 1 to 3; entry 0 is the question box's).
    uint8_t portraits[kBoxes];
    ZoomBox* boxes[kBoxes];
    QuizQuestionLines lines;
};

QuestionManager* sManager = nullptr;

int32_t AssetId(int32_t bank, int32_t number) {
    return kBankBase[std::clamp(bank, 0, 3)] + number;
}

void SetState(int32_t state);
void BoxEvent(int32_t portrait, int32_t notice);

void RaiseStateChange() {
    QuizStateChangeArgs args = {};
    args.state = sManager->state;
    args.category = sManager->bank;
    args.question = sManager->number;
    args.boxes = sManager->boxes;
    args.answerOrder = sManager->roles;
    EventSystemCallEvent(PortEventIds::OnQuizStateChange, &args, kSource, 493, "src/core2/quiz/questionmanager:493");
}

void SlideMotion(ZoomBox* box, int32_t target, bool speedUp) {
    zoombox_set_motion(box, static_cast<float>(target), 5, 2, 0.4f, speedUp, false);
}

// Gives a box the next lines of a role and opens it.
void OpenWithRole(ZoomBox* box, int32_t role) {
    // Roles reset to 255 stop here, before they could index the line arrays.
    if (box == nullptr || role < 0 || role >= QUIZ_ROLES) {
        return;
    }
    zoombox_reset(box);
    zoombox_request_slide_in(box);
    zoombox_request_show(box);
    zoombox_set_lines(box, sManager->lines.count[role], sManager->lines.lines[role]);
}

void SkipAndClose(ZoomBox* box) {
    if (box == nullptr) {
        return;
    }
    zoombox_cancel_show(box);
    zoombox_begin_close(box);
    zoombox_request_close(box);
}

void FreeAnswerBoxes() {
    for (int32_t j = 1; j < kBoxes; j++) {
        zoombox_free(sManager->boxes[j]);
        sManager->boxes[j] = nullptr;
    }
}

void ReleaseAsset() {
    if (sManager->asset != nullptr) {
        asset_release(sManager->asset);
        sManager->asset = nullptr;
    }
}

void Reset() {
    QuestionManager& m = *sManager;
    m.seconds = 0;
    m.callback = nullptr;
    m.chosen = kNoBox;
    m.closedMask = 0;
    m.result = QUIZ_RESULT_SHOWN;
    // Undoes the target of 100 that quiz_show_question may have set while the question was
    // showing.
    SlideMotion(m.boxes[0], kQuestionTarget, true);
    // No finish request: the question box stays for the next question.
    zoombox_clear_requests(m.boxes[0]);
    zoombox_set_highlight(m.boxes[0], true);
    std::fill(std::begin(m.roles), std::end(m.roles), kNoRole);
    std::memset(&m.lines, 0, sizeof(m.lines));
    ReleaseAsset();
}

void OpenAnswerBox(uint64_t j) {
    if (sManager != nullptr && j < kBoxes) {
        OpenWithRole(sManager->boxes[j], sManager->roles[j]);
    }
}

void EnterJingle(uint64_t) {
    // A delayed call can arrive after the manager was freed or the state moved on; it then does
    // nothing.
    if (sManager != nullptr && sManager->state == kChosen) {
        SetState(kJingle);
    }
}

void EnterClosing(uint64_t) {
    if (sManager != nullptr && sManager->state == kJingle) {
        SetState(kClosing);
    }
}

// Fills buffer[first..last] with distinct draws from low to high.
void RandomDistinct(uint8_t* buffer, int32_t first, int32_t last, int32_t low, int32_t high) {
    for (int32_t i = first; i <= last; i++) {
        bool repeated = true;
        while (repeated) {
            buffer[i] = static_cast<uint8_t>(rand_int_range(low, high + 1));
            // Compares with the entries drawn before this one and draws again on a match, so the
            // range must hold at least as many values as there are entries, or the loop would not
            // end. Roles 1 to 3 in three entries come out as a shuffle, such as 3, 1, 2.
            repeated = std::find(buffer + first, buffer + i, buffer[i]) != buffer + i;
        }
    }
}

void BringInAnswers() {
    QuestionManager& m = *sManager;
    // portraits keeps indexes into kPortraits, while the boxes get the table's values. Entry 0
    // holds the table's only 0, so BoxEvent can tell the question box by portrait 0.
    m.portraits[0] = 0;
    RandomDistinct(m.portraits, 1, 3, 1, kPortraitEntries);
    for (int32_t j = 1; j < kBoxes; j++) {
        m.boxes[j] = zoombox_new(kAnswerY[j], kPortraits[m.portraits[j]], ZOOMBOX_KIND_SILENT, true, BoxEvent);
        SlideMotion(m.boxes[j], kAnswerTarget, false);
    }
}

// Stores the state, does its entry work and then raises the event, so listeners see the manager as
// that work left it. The previous state is not checked here; that lies with the callers.
void SetState(int32_t state) {
    QuestionManager& m = *sManager;
    m.state = static_cast<uint8_t>(state);
    switch (state) {
    case kIdle: Reset(); break;
    case kShowing: OpenWithRole(m.boxes[0], QUIZ_ROLE_QUESTION); break;
    case kChoosing:
        gamestate_item_set(ITEM_TIMER_0, m.seconds * 60 - 1);
        gamestate_item_set(ITEM_TIMER_RUNNING_0, 1);
        m.cooldown = 0;
        m.highlighted = 1;
        for (int32_t j = 1; j < kBoxes; j++) {
            zoombox_set_highlight(m.boxes[j], j == 1);
        }
        break;
    case kChosen:
        // roles maps a box to its role: with roles 0, 3, 1, 2 choosing box 2 is right. The result
        // is set now because the jingle and the callback read it later.
        m.result = m.roles[m.chosen] == QUIZ_ROLE_RIGHT ? QUIZ_RESULT_RIGHT : QUIZ_RESULT_WRONG;
        zoombox_set_highlight(m.boxes[m.chosen], false);
        for (int32_t j = 1; j < kBoxes; j++) {
            if (j != m.chosen) {
                SkipAndClose(m.boxes[j]);
            }
        }
        delay_call_1(1.0f, EnterJingle, 0);
        gamestate_item_set(ITEM_TIMER_RUNNING_0, 0);
        break;
    case kJingle:
        music_track_play_default(m.result == QUIZ_RESULT_RIGHT ? kRightJingle : kWrongJingle);
        delay_call_1(1.0f, EnterClosing, 0);
        break;
    case kClosing:
        for (ZoomBox* box : m.boxes) {
            SkipAndClose(box);
        }
        break;
    default: break;
    }
    // Handled apart because the state must already be kFirstShown when the event goes out and when
    // the first answer box reports its page; BoxEvent ignores such a notice in kBringIn.
    if (state == kBringIn) {
        BringInAnswers();
        m.state = kFirstShown;
        RaiseStateChange();
        for (int32_t j = 1; j < kBoxes; j++) {
            delay_call_1(kAnswerOpenDelay[j], OpenAnswerBox, static_cast<uint64_t>(j));
        }
        return;
    }
    RaiseStateChange();
}

void Choose(uint8_t box) {
    sManager->chosen = box;
    SetState(kChosen);
}

void ChoosingFrame(float stickY, bool aPressed) {
    QuestionManager& m = *sManager;
    // A move sets this to 4, so the stick is ignored for four frames and a held stick steps on
    // every fifth.
    if (m.cooldown > 0) {
        m.cooldown--;
    } else {
        int32_t to = m.highlighted;
        if (stickY > kStickThreshold && m.highlighted > 1) {
            to = m.highlighted - 1;
        } else if (stickY < -kStickThreshold && m.highlighted < 3) {
            to = m.highlighted + 1;
        }
        if (to != m.highlighted) {
            zoombox_set_highlight(m.boxes[m.highlighted], false);
            zoombox_set_highlight(m.boxes[to], true);
            zoombox_speech_sound(m.boxes[to]);
            m.highlighted = static_cast<uint8_t>(to);
            m.cooldown = kStickCooldown;
        }
    }
    // Tested even during the cooldown. When the time runs out the highlighted box counts as the
    // pick, so the answer can still be right.
    if (aPressed || gamestate_item_get(ITEM_TIMER_0) <= 0) {
        Choose(m.highlighted);
    }
}

void ClosingFrame() {
    QuestionManager& m = *sManager;
    // Four boxes give the mask 15, so nothing ends until each has slid out, the question box too.
    if (m.closedMask != (1u << kBoxes) - 1) {
        return;
    }
    if (m.callback != nullptr) {
        // The state is still kClosing here, so a quiz_manager_start from inside the callback
        // returns false.
        m.callback(m.userValue, m.result);
    }
    // After a quiz_free in the callback m would dangle, so nothing below may run.
    if (sManager == nullptr) {
        return;
    }
    FreeAnswerBoxes();
    music_main_fade_request(-1, 500, 10);
    SetState(kDone);
    SetState(kIdle);
}

// The right option and the two wrong ones drawn for a question.
struct Options {
    int32_t right;
    int32_t wrongA;
    int32_t wrongB;
};

// The right option is one of the asset's R right variants: a variant asked for or the
// villain question's stored one names it only when the asset has that many, otherwise
// (one right variant above all) option 1 stays right.
Options DrawOptions(int32_t bank, int32_t number, int32_t variant, int32_t r, int32_t w) {
    // Wrong options of 0 remain when neither branch below applies; RoleOf then matches no string
    // to them.
    Options o { 1, 0, 0 };
    int32_t chosen = 0;
    if (variant >= 0) {
        chosen = variant + 1;
    } else if (bank == QUIZ_BANK_VILLAIN) {
        // Question 5 reads two bits from 38 + 10 = 48. A stored 3 becomes variant 4, which an
        // asset with R = 3 does not have, so option 1 is right.
        chosen = static_cast<int32_t>(flags_global_read_bits(kVillainVariantFlags + 2 * number, 2)) + 1;
    }
    if (r >= 2 && chosen >= 1 && chosen <= r) {
        o.right = chosen;
    }
    // Wrong options are numbered after the right variants: R = 2 and W = 3 draw from 3 to 5. With
    // W = 1 there is a single candidate, so the loop has to accept a repeat to end.
    if (w > 0 && bank != QUIZ_BANK_MUSIC) {
        o.wrongB = r + 1 + rand_int_range(0, w);
        do {
            o.wrongA = r + 1 + rand_int_range(0, w);
        } while (o.wrongA == o.wrongB && w > 1);
    } else if (r + w >= 3) {
        // Any option but the right one may serve as a wrong one here, other right variants
        // included. Three options are the least that let both loops end.
        do {
            o.wrongB = 1 + rand_int_range(0, r + w);
        } while (o.wrongB == o.right);
        do {
            o.wrongA = 1 + rand_int_range(0, r + w);
        } while (o.wrongA == o.right || o.wrongA == o.wrongB);
    }
    return o;
}

// Loads the question's asset and reads its lines; false when the asset is missing or
// fails its checks.
bool LoadQuestion(int32_t bank, int32_t number, int32_t variant) {
    QuestionManager& m = *sManager;
    const int32_t id = AssetId(bank, number);
    void* asset = asset_fetch(id);
    // asset_size_get takes no id, so it has to follow the fetch it belongs to. A missing asset
    // counts as size 0, which fails the header check.
    const size_t size = asset != nullptr ? static_cast<size_t>(std::max(asset_size_get(), 0)) : 0;
    const auto* bytes = static_cast<const uint8_t*>(asset);
    int32_t r = 0;
    int32_t w = 0;
    if (!quiz_asset_options(bytes, size, &r, &w) || r + w == 0) {
        if (asset != nullptr) {
            asset_release(asset);
        }
        return false;
    }
    const Options o = DrawOptions(bank, number, variant, r, w);
    const int32_t slot = ResourceHelpers_GetAssetLanguageSlot(static_cast<uint32_t>(id), dialog_language_get());
    if (!quiz_asset_read_lines(bytes, size, slot, o.right, o.wrongB, o.wrongA, &m.lines)) {
        asset_release(asset);
        return false;
    }
    // Ownership passes to the manager only now; the failure paths above release the asset
    // themselves.
    m.asset = asset;
    return true;
}

void BoxEvent(int32_t portrait, int32_t notice) {
    if (sManager == nullptr) {
        return;
    }
    QuestionManager& m = *sManager;
    if (notice == ZOOMBOX_NOTICE_PAGE_SHOWN) {
        // For the question box's page the asker hears QUIZ_RESULT_SHOWN, which Reset left in
        // result. The state stays kShowing until quiz_manager_ask is called.
        if (portrait == m.portraits[0]) {
            if (m.callback != nullptr) {
                m.callback(m.userValue, m.result);
            }
        } else if (m.state >= kFirstShown && m.state <= kThirdShown) {
            SetState(m.state + 1);
        }
    } else if (notice == ZOOMBOX_NOTICE_SLID_OUT) {
        // The notice carries a portrait, not a box index, so each box is looked at. The bits add
        // up until Reset, as the boxes close at different times.
        for (int32_t j = 0; j < kBoxes; j++) {
            if (m.boxes[j] != nullptr && zoombox_display_state(m.boxes[j]) == ZOOMBOX_NOTICE_SLID_OUT) {
                m.closedMask |= static_cast<uint8_t>(1u << j);
            }
        }
    }
}

} // namespace

int32_t quiz_bank_size(int32_t bank) {
    switch (bank) {
    case QUIZ_BANK_PICTURE: return 19;
    case QUIZ_BANK_MUSIC: return 51;
    case QUIZ_BANK_VILLAIN: return 30;
    default: return 100;
    }
}

void quiz_manager_create(void) {
    if (sManager != nullptr) {
        return;
    }
    sManager = static_cast<QuestionManager*>(heap_calloc(sizeof(QuestionManager)));
    if (sManager == nullptr) {
        return;
    }
    // Must come before kIdle is entered, because Reset works on boxes[0].
    sManager->boxes[0] = zoombox_new(0, 0, ZOOMBOX_KIND_QUESTION, false, BoxEvent);
    SetState(kIdle);
}

void quiz_free(void) {
    if (sManager == nullptr) {
        return;
    }
    // The boxes go before the asset, whose text they were given to show.
    for (ZoomBox*& box : sManager->boxes) {
        zoombox_free(box);
        box = nullptr;
    }
    ReleaseAsset();
    heap_free(sManager);
    sManager = nullptr;
}

bool quiz_manager_start(int32_t bank, int32_t number, int32_t variant, int32_t seconds, int32_t userValue,
                        QuizResultFn callback) {
    // LoadQuestion comes last so that it runs only for an idle manager and a valid number; any
    // earlier it would overwrite the lines and asset of a running question.
    if (sManager == nullptr || sManager->state != kIdle || bank < 0 || bank > QUIZ_BANK_VILLAIN || number < 0 ||
        number >= quiz_bank_size(bank) || !LoadQuestion(bank, number, variant)) {
        return false;
    }
    QuestionManager& m = *sManager;
    m.bank = static_cast<uint8_t>(bank);
    m.number = static_cast<uint8_t>(number);
    m.variant = static_cast<int8_t>(variant);
    m.seconds = static_cast<uint8_t>(std::clamp(seconds, 0, 255));
    m.userValue = userValue;
    m.callback = callback;
    gamestate_item_set(ITEM_TIMER_RUNNING_0, 0);
    m.roles[0] = QUIZ_ROLE_QUESTION;
    RandomDistinct(m.roles, 1, 3, QUIZ_ROLE_RIGHT, QUIZ_ROLE_WRONG2);
    music_main_fade_request(6000, 500, 10);
    SetState(kShowing);
    return true;
}

void quiz_manager_ask(void) {
    // Only kShowing accepts the call, so a second one cannot create the answer boxes again.
    if (sManager != nullptr && sManager->state == kShowing) {
        SetState(kBringIn);
    }
}

void quiz_show_question(void) {
    const int32_t mode = gameloop_mode_get();
    if (sManager == nullptr || (mode != GAME_MODE_PLAY && !gameloop_mode_is_special())) {
        return;
    }
    QuestionManager& m = *sManager;
    QuizUpdateArgs args = {};
    args.questionFlag = m.state;
    args.category = m.bank;
    args.textBankId = AssetId(m.bank, m.number);
    args.bankText = &m.asset;
    args.lineCount = m.lines.count;
    // The relocaliser reads the answer boxes' roles from the first entry on.
    args.answerOrder = m.roles + 1;
    args.lines = m.lines.lines;
    args.boxes = m.boxes;
    EventSystemCallEvent(PortEventIds::OnQuizUpdate, &args, kSource, 527, "src/core2/quiz/questionmanager:527");
    int32_t face[6] = {};
    float stick[2] = {};
    pad_face_buttons_get(0, face);
    pad_stick_get(0, stick);
    for (ZoomBox* box : m.boxes) {
        zoombox_update(box);
    }
    if (sManager == nullptr) {
        return;
    }
    switch (m.state) {
    case kShowing:
        if (player_request9_test() && face[1] == 1) {
            zoombox_set_motion(m.boxes[0], 100.0f, 2, 4, 0.4f, true, false);
        }
        break;
    case kChoosing: ChoosingFrame(stick[1], face[0] == 1); break;
    case kClosing: ClosingFrame(); break;
    default: break;
    }
}

bool quiz_is_active(void) {
    // Still true while the answer callback runs, since kIdle is entered after it.
    return sManager != nullptr && sManager->state != kIdle;
}

void quiz_for_each_portrait(struct Gfx** gfx, struct Mtx** mtx, struct Vtx**) {
    if (sManager == nullptr) {
        return;
    }
    for (ZoomBox* box : sManager->boxes) {
        zoombox_draw(box, gfx, mtx);
    }
}

void quiz_relocate(void) {
    if (sManager == nullptr) {
        return;
    }
    for (ZoomBox* box : sManager->boxes) {
        zoombox_relocate(box);
    }
}
