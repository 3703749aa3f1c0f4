#pragma once
// The items the randomizer places at checks, with the words that announce them and
// the object that shows each in the world. Fixed before main runs; any thread may read.
#include "port/Rando/RandoCheck.h"

#include <cstdint>
#include <span>

enum RandoItemId : int32_t {
    RI_UNKNOWN = 0,
    RI_EMPTY_HONEYCOMB = 1,
    RI_PLINKET = 2,
    RI_WIMBIT_BLUE = 3,
    RI_WIMBIT_GREEN = 4,
    RI_WIMBIT_ORANGE = 5,
    RI_WIMBIT_PINK = 6,
    RI_WIMBIT_YELLOW = 7,
    RI_MOLEHILL = 8,
    RI_ZORBLE_TOKEN = 9,
    RI_MUSIC_NOTE = 10,
    RI_STOP_N_JUBB_EGG = 11,
    RI_STOP_N_JUBB_KEY = 12,
};

constexpr int32_t kRandoItemCount = 13;

// One item. The article goes before the display name in announcements ("a", "an" or
// empty); the object id is the actor that shows the item.
struct RandoItem {
    RandoItemId id;
    const char* name;
    const char* article;
    const char* displayName;
    RandoItemKind kind;
    int16_t objectId;
};

// All rows in ascending id order.
std::span<const RandoItem> Rando_ItemTable(void);
// The row of id; the RI_UNKNOWN row for an id the table lacks.
const RandoItem& Rando_GetItem(int32_t id);
// The first item (in id order) shown by objectId; RI_UNKNOWN when none is. A check's
// unshuffled item is the item of its object id.
RandoItemId Rando_GetItemForObject(int32_t objectId);
