// Hint texts shown once: the tables of flags and texts, and the asks that open a
// hint's dialog and mark its flag.
#include "core2/gc/dialoghint.h"

#include "core2/state/flags_bitfield.h"
#include "core2/gc/dialog.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <iterator>

namespace {

struct Hint {
    int16_t flag;
    int16_t textId;
};

constexpr Hint kGlobalHints[] = {
    { 158, 2979 }, { 159, 3304 }, { 160, 4146 }, { 161, 4147 }, { 162, 4148 }, { 163, 4149 }, { 164, 4150 },
    { 165, 4151 }, { 166, 4152 }, { 167, 4153 }, { 168, 4154 }, { 169, 4155 }, { 170, 4156 }, { 171, 4157 },
    { 172, 2696 }, { 173, 2786 }, { 174, 3211 }, { 175, 3212 }, { 176, 4029 }, { 194, 3638 }, { 197, 3510 },
};

// The first record of a flag is the one used.
constexpr Hint kProgressHints[] = {
    { 171, 2977 }, { 172, 2978 }, { 170, 3302 }, { 15, 3205 },  { 169, 2976 }, { 16, 2686 },  { 20, 3089 },
    { 15, 3205 },  { 134, 2785 }, { 221, 3303 }, { 3, 3484 },   { 4, 3485 },   { 5, 3486 },   { 6, 3487 },
    { 7, 3488 },   { 8, 2886 },   { 9, 2593 },   { 10, 3489 },  { 11, 3490 },  { 12, 3491 },  { 190, 4008 },
    { 191, 4009 }, { 192, 4010 }, { 149, 2896 }, { 167, 3963 },
};

constexpr int32_t kProgressHintsBehaviour = 89;

template <size_t N>
int32_t TextOf(const Hint (&table)[N], int32_t flag) {
    const auto* hint = std::find_if(std::begin(table), std::end(table), [flag](const Hint& h) { return h.flag == flag; });
    return hint != std::end(table) ? hint->textId : -1;
}

// Opens the hint of flag from table unless the flag is set, and sets it when the
// dialog took the hint.
template <size_t N>
bool ShowOnce(const Hint (&table)[N], int32_t flag, int32_t dialogFlags, bool (*get)(int32_t),
              void (*set)(int32_t, int32_t)) {
    if (get(flag)) {
        return false;
    }
    const int32_t textId = TextOf(table, flag);
    if (textId < 0) {
        return false;
    }
    if (dialog_start(textId, dialogFlags, nullptr, nullptr, nullptr, nullptr)) {
        set(flag, 1);
    }
    return get(flag);
}

} // namespace

bool dialog_hint_global_once(int32_t flag, int32_t dialogFlags) {
    return ShowOnce(kGlobalHints, flag, dialogFlags, flags_global_get, flags_global_set);
}

bool dialog_hint_global(int32_t flag) {
    return dialog_hint_global_once(flag, 0);
}

bool dialog_hint_global_queued(int32_t flag) {
    return dialog_hint_global_once(flag, DIALOG_QUEUE);
}

bool dialog_hint_global_flags14(int32_t flag) {
    return dialog_hint_global_once(flag, DIALOG_SPEED_UP | DIALOG_QUEUE | DIALOG_HOLD_PLAYER);
}

bool dialog_hint_progress_once(int32_t flag, int32_t dialogFlags) {
    return PortEnhancements_VanillaBehavior(kProgressHintsBehaviour, 1, flag) &&
           ShowOnce(kProgressHints, flag, dialogFlags, flags_progress_get, flags_progress_set);
}

bool dialog_hint_progress(int32_t flag) {
    return dialog_hint_progress_once(flag, 0);
}

bool dialog_hint_progress_queued(int32_t flag) {
    return dialog_hint_progress_once(flag, DIALOG_QUEUE);
}
