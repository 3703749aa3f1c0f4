// The toast that announces a collected check: who collected what, in the item's
// colour, with the count of secret items found.
#include "port/Rando/CustomObject.h"

#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/StartupTables.h"
#include "port/UI/Notification.h"
#include "port/UI/UIWidgets.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Keyed by item id; the values are theme colour ids, which ThemeColor turns into the colour drawn.
const std::map<int32_t, int32_t> kItemColors = {
    { 0, Brown }, { 1, Yellow },  { 2, Yellow },  { 3, SkyBlue }, { 4, Green },  { 5, Orange }, { 6, Pink },
    { 7, Yellow }, { 8, Cyan },   { 9, Gray },    { 10, Yellow }, { 11, Pink }, { 12, White },
};
// By secret-item number.
const std::map<int32_t, int32_t> kSecretItemColors = {
    { 1, Yellow }, { 2, Red }, { 3, Green }, { 4, Blue }, { 5, Pink }, { 6, Cyan }, { 7, White },
};

ImVec4 ThemeColor(int32_t id) {
    const auto& colors = UIWidgets::ThemeColors();
    const auto color = colors.find(id);
    // An id the theme lacks gives plain white without a log line, so the White fallback in ColorOf
    // has an answer too.
    return color != colors.end() ? color->second : ImVec4(1.0f, 1.0f, 1.0f, 1.0f);
}

// The colour the table gives key; white, logged once, for a key it lacks.
ImVec4 ColorOf(const std::map<int32_t, int32_t>& table, int32_t key, const char* what) {
    const auto found = table.find(key);
    if (found != table.end()) {
        return ThemeColor(found->second);
    }
    // The key joins the kind of look-up and the number, so "item 3" and "secret item 3" are each
    // logged once.
    if (CustomObject_FirstMiss(std::string(what) + " " + std::to_string(key))) {
        SPDLOG_ERROR("[Rando] No toast colour for {} {}: white is used", what, key);
    }
    return ThemeColor(White);
}

bool IsSecretItem(int32_t item) {
    return item == RI_STOP_N_JUBB_EGG || item == RI_STOP_N_JUBB_KEY;
}

} // namespace

void Rando_NotifyCheckCollected(int32_t checkId) {
    // Off unless the option is set. Only this function checks it: a direct call of
    // Rando_NotifyCollected shows the toast either way.
    if (CVarGetInteger("gRandoSettings.RandoNotifications", 0) != 0) {
        Rando_NotifyCollected(checkId, "You");
    }
}

void Rando_NotifyCollected(int32_t checkId, const char* collector) {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    if (record == nullptr) {
        return;
    }
    // The item comes from the slot's stored state and not from the run, so without a current slot
    // there is no toast.
    const RandoCheckState stored = RandoRecord_GetCheck(*record, checkId);
    const RandoItem& item = Rando_GetItem(stored.itemId);
    const std::string who = collector != nullptr ? collector : "";
    Notification::Options toast {};
    if (stored.itemId == RI_MOLEHILL) {
        toast.prefix = who + " learned";
        // For a molehill sourceSubId is an index into the move names; a value outside the table
        // falls back to a general wording.
        const bool named = stored.sourceSubId >= 0 && static_cast<size_t>(stored.sourceSubId) < StartupTables::kMoveNames.size();
        toast.message = named ? StartupTables::kMoveNames[stored.sourceSubId] : "an ability";
    } else {
        toast.prefix = who + " collected " + item.article;
        toast.message = item.displayName;
    }
    if (IsSecretItem(stored.itemId)) {
        const auto& run = Rando_RunState();
        // Counts the run entries already marked obtained, so the check must be marked before the
        // toast for its own item to be included. With three found the suffix reads "(3 / 7)".
        const auto found = std::count_if(run.begin(), run.end(), [](const RandoCheckState& state) {
            return state.obtained && IsSecretItem(state.itemId);
        });
        toast.suffix = "(" + std::to_string(found) + " / 7)";
        // Secret items are coloured by their own number, since the egg and key item ids alone do
        // not tell the seven apart.
        toast.messageColor = ColorOf(kSecretItemColors, stored.sourceSubId, "secret item");
    } else {
        toast.messageColor = ColorOf(kItemColors, stored.itemId, "item");
    }
    toast.prefixColor = ThemeColor(White);
    toast.suffixColor = ThemeColor(White);
    Notification::Emit(toast);
}
