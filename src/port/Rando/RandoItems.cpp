/*
 * Holds the fixed table of placeable items and answers look-ups by item id or by the object that
 * shows the item. An id indexes the table directly, while an object id is searched for from the
 * first row on.
 */
#include "port/Rando/RandoItems.h"

namespace {

// Rows have to stay in RandoItemId order, since Rando_GetItem uses the id as the index.
constexpr RandoItem kItems[kRandoItemCount] = {
    { RI_UNKNOWN, "RI_UNKNOWN", "", "Unknown", RIK_NONE, 1 },
    { RI_EMPTY_HONEYCOMB, "RI_EMPTY_HONEYCOMB", "an", "Empty Honeycomb", RIK_EMPTY_HONEYCOMB, 71 },
    { RI_PLINKET, "RI_PLINKET", "a", "Plinket", RIK_PLINKET, 70 },
    { RI_WIMBIT_BLUE, "RI_WIMBIT_BLUE", "a", "Blue Wimbit", RIK_WIMBIT, 96 },
    { RI_WIMBIT_GREEN, "RI_WIMBIT_GREEN", "a", "Green Wimbit", RIK_WIMBIT, 98 },
    { RI_WIMBIT_ORANGE, "RI_WIMBIT_ORANGE", "an", "Orange Wimbit", RIK_WIMBIT, 95 },
    { RI_WIMBIT_PINK, "RI_WIMBIT_PINK", "a", "Pink Wimbit", RIK_WIMBIT, 97 },
    { RI_WIMBIT_YELLOW, "RI_WIMBIT_YELLOW", "a", "Yellow Wimbit", RIK_WIMBIT, 94 },
    { RI_MOLEHILL, "RI_MOLEHILL", "a", "New Ability", RIK_MOLEHILL, 300 },
    { RI_ZORBLE_TOKEN, "RI_ZORBLE_TOKEN", "a", "Zorble Token", RIK_ZORBLE_TOKEN, 45 },
    { RI_MUSIC_NOTE, "RI_MUSIC_NOTE", "a", "Note", RIK_NOTE, 81 },
    { RI_STOP_N_JUBB_EGG, "RI_STOP_N_JUBB_EGG", "a", "Mystery Egg", RIK_SNJ_ITEM, 606 },
    { RI_STOP_N_JUBB_KEY, "RI_STOP_N_JUBB_KEY", "a", "Mystery Key", RIK_SNJ_KEY, 605 },
};

} // namespace

std::span<const RandoItem> Rando_ItemTable(void) {
    return kItems;
}

const RandoItem& Rando_GetItem(int32_t id) {
    return id >= 0 && id < kRandoItemCount ? kItems[id] : kItems[RI_UNKNOWN];
}

RandoItemId Rando_GetItemForObject(int32_t objectId) {
    for (const RandoItem& item : kItems) {
        // Object 606 gives the egg and 605 the key, which is how two items whose checks share one
        // kind are separated.
        if (static_cast<int32_t>(item.objectId) == objectId) {
            return item.id;
        }
    }
    return RI_UNKNOWN;
}
