#include "core2/ch/touchtable.h"

#include "core2/actor/markers.h"
#include "core2/zv/player.h"

#include <array>

namespace {

// The touched marker kinds, one per row, in table order (422 has two rows; the
// first is the one found).
constexpr uint16_t kRowKinds[TOUCH_TABLE_ROWS] = {
    298, 297, 296, 309, 486, 487, 488, 490, 661, 497, 480, 5,   4,   3,   670, 7,   19,  363, 221, 222, 21,
    101, 20,  165, 364, 164, 246, 247, 41,  463, 422, 423, 105, 371, 193, 197, 194, 177, 647, 517, 581, 592,
    607, 173, 595, 537, 664, 536, 153, 662, 150, 663, 295, 596, 465, 538, 201, 439, 46,  417, 418, 419, 420,
    389, 401, 402, 403, 482, 453, 505, 434, 464, 436, 14,  428, 598, 12,  219, 40,  74,  110, 215, 217, 214,
    216, 109, 411, 412, 413, 414, 415, 416, 185, 292, 151, 293, 294, 509, 510, 511, 523, 527, 516, 519, 518,
    188, 190, 191, 195, 594, 72,  306, 304, 302, 300, 447, 435, 432, 430, 80,  154, 158, 157, 231, 156, 234,
    557, 558, 565, 355, 569, 566, 567, 568, 611, 381, 159, 160, 255, 263, 264, 265, 280, 281, 282, 286, 287,
    289, 291, 498, 499, 548, 549, 162, 425, 405, 406, 407, 47,  404, 390, 387, 388, 356, 357, 228, 229, 230,
    178, 421, 422, 365, 366, 367, 368, 369, 370, 604, 605, 634, 639, 606, 608, 641, 642, 643, 644,
};

// The rows whose reactions are known; every other row has no reaction in any column.
constexpr TouchInteraction kKnownRows[] = {
    { 298, 0x0000, { 0x0904, 0x8504, 0x8504, 0, 0x8504, 0, 0, 0, 0, 0, 0x7484 } },
    { 4, 0x0001, { 0x0A88, 0x0984, 0x8100, 0x0984, 0x0A04, 0x0A04, 0x0A84, 0x0988, 0x0A04, 0, 0x1020 } },
    { 3, 0x0000, { 0x0914, 0x990C, 0x2020, 0x8908, 0x8908, 0x8908, 0x0A04, 0x0914, 0x0904, 0, 0x4020 } },
    { 101, 0x0804, { 0x5040, 0x5040, 0x5040, 0x5040, 0x5040, 0x5040, 0x5040, 0x090E, 0x0804, 0, 0x5844 } },
    { 480, 0x0000, { 0x7000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x0004, 0x8000, 0, 0x7000 } },
    { 194, 0x0000, { 0x0805, 0x0805, 0x8000, 0x0805, 0x0805, 0x0805, 0, 0x0805, 0x0805, 0x0806, 0x3020 } },
    { 422, 0x0000, { 0x3020, 0x3020, 0x3020, 0x3020, 0x3020, 0x3020, 0x3020, 0, 0, 0x3020, 0x3020 } },
};

using Condition = int32_t (*)(ActorMarker* toucher, ActorMarker* touched);
struct Column {
    Condition condition;
    int32_t value;
};
constexpr Column kColumns[TOUCH_TABLE_COLUMNS] = {
    { touch_cond_attack, 4 }, { touch_cond_attack, 7 }, { touch_cond_attack, 10 },      { touch_cond_attack, 5 },
    { touch_cond_attack, 2 }, { touch_cond_attack, 1 }, { touch_cond_attack, 3 },       { touch_cond_toucher_kind, 1 },
    { touch_cond_attack, 6 }, { touch_cond_attack, 9 }, { touch_cond_toucher_kind, 0 },
};
// The last column is a plain touch and takes no common word.
constexpr int32_t kCommonColumns = TOUCH_TABLE_COLUMNS - 1;
constexpr int32_t kNoToucherAttack = 6;

std::array<TouchInteraction, TOUCH_TABLE_ROWS> BuildRows() {
    std::array<TouchInteraction, TOUCH_TABLE_ROWS> rows = {};
    for (int32_t r = 0; r < TOUCH_TABLE_ROWS; r++) {
        rows[r].kind = kRowKinds[r];
        for (const TouchInteraction& known : kKnownRows) {
            if (known.kind == rows[r].kind) {
                rows[r] = known;
                break;
            }
        }
    }
    // A kind's later rows are never reached; the known values belong to its first.
    for (int32_t r = 0; r < TOUCH_TABLE_ROWS; r++) {
        for (int32_t earlier = 0; earlier < r; earlier++) {
            if (rows[earlier].kind == rows[r].kind) {
                rows[r] = { rows[r].kind, 0, {} };
                break;
            }
        }
    }
    return rows;
}

std::array<TouchInteraction, TOUCH_TABLE_ROWS> sRows = BuildRows();
int16_t sIndex[TOUCH_TABLE_KINDS];
bool sIndexBuilt;

int32_t Field(const void* attributes, int32_t shift, uint32_t mask) {
    const uint16_t word = attributes != nullptr ? *static_cast<const uint16_t*>(attributes) : 0;
    return static_cast<int32_t>((word >> shift) & mask);
}

} // namespace

void actor_touch_table_init(void) {
    for (int32_t kind = 0; kind < TOUCH_TABLE_KINDS; kind++) {
        sIndex[kind] = -1;
    }
    for (int32_t r = TOUCH_TABLE_ROWS - 1; r >= 0; r--) {
        if (sRows[r].kind < TOUCH_TABLE_KINDS) {
            sIndex[sRows[r].kind] = static_cast<int16_t>(r);
        }
    }
    for (TouchInteraction& row : sRows) {
        for (int32_t c = 0; c < kCommonColumns; c++) {
            row.cell[c] |= row.common;
        }
    }
    sIndexBuilt = true;
}

const TouchInteraction* actor_touch_row(int32_t kind) {
    if (!sIndexBuilt || kind < 0 || kind >= TOUCH_TABLE_KINDS || sIndex[kind] < 0) {
        return nullptr;
    }
    return &sRows[sIndex[kind]];
}

bool actor_touch_dispatch(ActorMarker* toucher, ActorMarker* touched) {
    if (touched == nullptr) {
        return false;
    }
    const TouchInteraction* row = actor_touch_row(marker_kind_get(touched));
    if (row == nullptr) {
        return false;
    }
    for (int32_t c = 0; c < TOUCH_TABLE_COLUMNS; c++) {
        if (row->cell[c] == 0 || kColumns[c].condition(toucher, touched) != kColumns[c].value) {
            continue;
        }
        const uint16_t word = row->cell[c];
        marker_collision_call(touched, toucher, &word);
        marker_collision_call(toucher, touched, &word);
        break;
    }
    return true;
}

int32_t touch_cond_attack(ActorMarker* toucher, ActorMarker* touched) {
    if (toucher == nullptr) {
        return kNoToucherAttack;
    }
    if (marker_kind_get(toucher) != 0) {
        return 0;
    }
    return player_attack_kind(touched);
}

int32_t touch_cond_toucher_kind(ActorMarker* toucher, ActorMarker* touched) {
    if (toucher == nullptr) {
        return -1;
    }
    const int32_t kind = marker_kind_get(toucher);
    if (kind != 0 || player_attack_kind(touched) != kNoToucherAttack) {
        return kind;
    }
    return -1;
}

int32_t touchattr_bits_0_1(const void* attributes) {
    return Field(attributes, 0, 0x3);
}
int32_t touchattr_bits_2_4(const void* attributes) {
    return Field(attributes, 2, 0x7);
}
int32_t touchattr_bits_5_6(const void* attributes) {
    return Field(attributes, 5, 0x3);
}
int32_t touchattr_bits_7_9(const void* attributes) {
    return Field(attributes, 7, 0x7);
}
int32_t touchattr_bits_10_11(const void* attributes) {
    return Field(attributes, 10, 0x3);
}
int32_t touchattr_bits_12_15(const void* attributes) {
    return Field(attributes, 12, 0xF);
}
