// "abilityprogress": the learned abilities and the first-use hints already shown, two
// bit words saved as one section of the game file, with the event that announces a
// learned or lost ability to the port.
#include "core2/actor/abilityprogress.h"

#include "core1/music.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Romhack/GameConfig.h"

#include <cstring>

namespace {

constexpr const char* kSource = "abilityprogress";
// The same number is repeated in the location text that RaiseLearned passes, so the two have to
// change together.
constexpr int32_t kLearnedLine = 151;
constexpr int32_t kAbilityCount = 32;
constexpr int32_t kHintJingle = 43;
constexpr int32_t kHintDialogFlags = 4;
constexpr int32_t kTutorialLevel = 11;
constexpr int32_t kWadingAbility = 6;
constexpr int32_t kWadingSkipAbility = 16;
constexpr int32_t kWadingHintMap = 2;
constexpr int32_t kWadingHintText = 2893;

// The saved section is this struct byte for byte, so the order and width of the fields are part of
// the save layout.
struct AbilityWords {
    uint32_t learned;
    uint32_t hintShown;
};
static_assert(sizeof(AbilityWords) == 8);

AbilityWords sWords;

bool InRange(int32_t n) {
    return n >= 0 && n < kAbilityCount;
}

uint32_t Bit(int32_t n) {
    // The shift is unsigned so that bit 31 is well defined. Callers check InRange first, as a
    // shift by 32 or more is undefined.
    return 1u << static_cast<uint32_t>(n);
}

bool InTutorialLevel() {
    return map_current_level() == kTutorialLevel;
}

// The hint's map flag or dialog text before the jingle; 0 for no dialog.
int32_t HintText(int32_t n) {
    switch (n) {
        case 0:
        case 1:
        case 2:
            if (InTutorialLevel()) {
                // Abilities 0, 1 and 2 set map flags 8, 9 and 10; no dialog is started for them
                // here.
                flags_map_set(8 + n, 1);
            }
            return 0;
        case 3:
            return InTutorialLevel() ? 3580 : 0;
        case 4:
            return InTutorialLevel() ? 3586 : 0;
        case 5:
            return InTutorialLevel() ? 3589 : 0;
        case 8:
            return 2598;
        default:
            return 0;
    }
}

void RaiseLearned(int32_t n, bool learned) {
    AbilityLearnedArgs args = { false, n, learned ? 1 : 0 };
    EventSystemCallEvent(PortEventIds::OnAbilityLearned, &args, kSource, kLearnedLine, "abilityprogress:151");
}

} // namespace

void ability_reset(void) {
    // With a romhack active both words keep their values.
    if (!GameConfig_IsRomhackActive()) {
        sWords = {};
    }
}

uint32_t ability_learned_mask_get(void) {
    return sWords.learned;
}

// Replaces all 32 bits without raising the learned event, unlike ability_set.
void ability_learned_mask_set(uint32_t word) {
    sWords.learned = word;
}

void ability_hint_shown_mask_set(uint32_t word) {
    sWords.hintShown = word;
}

int32_t ability_test_bit(int32_t n) {
    return InRange(n) && (sWords.learned & Bit(n)) != 0 ? 1 : 0;
}

int32_t ability_hint_shown_test(int32_t n) {
    return InRange(n) && (sWords.hintShown & Bit(n)) != 0 ? 1 : 0;
}

void ability_hint_shown_mark(int32_t n) {
    if (InRange(n)) {
        sWords.hintShown |= Bit(n);
    }
}

void ability_set_optional_event(int32_t n, int32_t learned, int32_t raise) {
    if (!InRange(n)) {
        return;
    }
    // The old word is kept for comparison, so learning an ability that is already learned raises
    // nothing.
    const uint32_t before = sWords.learned;
    if (learned != 0) {
        sWords.learned |= Bit(n);
    } else {
        sWords.learned &= ~Bit(n);
    }
    if (raise != 0 && before != sWords.learned) {
        RaiseLearned(n, learned != 0);
    }
}

void ability_set(int32_t n, int32_t learned) {
    ability_set_optional_event(n, learned, 1);
}

void ability_learn_all(void) {
    // Sets all 32 bits directly, so no event is raised for any of them.
    sWords.learned = ~0u;
}

void ability_hints_show_all(void) {
    sWords.hintShown = ~0u;
}

// The caller gets the address of the live words, not a copy: bytes written through it change the
// abilities at once and without an event.
void ability_save_section_get(int32_t* size, uint8_t** data) {
    *size = sizeof(sWords);
    *data = reinterpret_cast<uint8_t*>(&sWords);
}

void ability_first_use_hint(int32_t n) {
    if (!InRange(n) || ability_hint_shown_test(n)) {
        return;
    }
    // This hint has no jingle. With ability 16 learned it is marked as shown without a dialog;
    // otherwise it appears only on map 2, and on other maps it stays unmarked so that a later call
    // can still show it.
    if (n == kWadingAbility) {
        if (ability_test_bit(kWadingSkipAbility)) {
            ability_hint_shown_mark(n);
        } else if (map_current_id() == kWadingHintMap) {
            dialog_start(kWadingHintText, kHintDialogFlags, nullptr, nullptr, nullptr, nullptr);
            ability_hint_shown_mark(n);
        }
        return;
    }
    // The call may also set a map flag, so it matters even when it answers 0.
    const int32_t text = HintText(n);
    music_track_play_default(kHintJingle);
    if (text != 0) {
        dialog_start(text, kHintDialogFlags, nullptr, nullptr, nullptr, nullptr);
    }
    // Marked even when no dialog was started: ability 3 used first outside level 11 plays the
    // jingle and then never shows text 3580.
    ability_hint_shown_mark(n);
}
