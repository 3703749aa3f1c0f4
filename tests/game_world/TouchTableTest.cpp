// The touch-interaction table: the index of first rows, the common word ORed into the
// first ten columns only, and the dispatch of one column's word to both handlers.
#include "core2/ch/touchtable.h"
#include "core2/actor/actor_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace touch_table_test {

namespace {

struct Call {
    ActorMarker* marker;
    ActorMarker* other;
    uint16_t word;
};
std::vector<Call> sCalls;

void Record(ActorMarker* marker, ActorMarker* other, const void* attributes, int32_t) {
    uint16_t word;
    std::memcpy(&word, attributes, sizeof(word));
    sCalls.push_back({ marker, other, word });
}

ActorMarker Marker(int32_t kind, bool withHandler = true) {
    ActorMarker marker = {};
    marker.kindWord = static_cast<uint32_t>(kind) << MARKER_KIND_SHIFT;
    marker.handler = withHandler ? Record : nullptr;
    return marker;
}

class TouchTableTest : public testing::Test {
  protected:
    void SetUp() override {
        actor_touch_table_init();
        sCalls.clear();
    }
};

TEST_F(TouchTableTest, TheFirstRowOfAKindIsTheOneFound) {
    const TouchInteraction* row = actor_touch_row(422);
    ASSERT_NE(row, nullptr);
    const uint16_t expected[TOUCH_TABLE_COLUMNS] = { 0x3020, 0x3020, 0x3020, 0x3020, 0x3020, 0x3020,
                                                     0x3020, 0,      0,      0x3020, 0x3020 };
    for (int c = 0; c < TOUCH_TABLE_COLUMNS; c++) {
        EXPECT_EQ(row->cell[c], expected[c]) << "column " << c + 1;
    }
    EXPECT_EQ(actor_touch_row(0), nullptr);
    EXPECT_EQ(actor_touch_row(680), nullptr);
    EXPECT_EQ(actor_touch_row(681), nullptr);
    EXPECT_EQ(actor_touch_row(-1), nullptr);
    // A kind of the table without a reaction in any column has no row.
    EXPECT_EQ(actor_touch_row(670), nullptr);
}

TEST_F(TouchTableTest, TheCommonWordJoinsTheFirstTenColumnsOnlyAndOnlyOnce) {
    actor_touch_table_init(); // a second run changes nothing
    const TouchInteraction* row = actor_touch_row(101);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cell[0], 0x5040 | 0x0804);
    EXPECT_EQ(row->cell[7], 0x090E | 0x0804);
    EXPECT_EQ(row->cell[9], 0x0804); // empty, made active by the common word
    EXPECT_EQ(row->cell[10], 0x5844);
    const TouchInteraction* four = actor_touch_row(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->cell[9], 0x0001);
    EXPECT_EQ(four->cell[10], 0x1020); // no common word in the plain-touch column
}

TEST_F(TouchTableTest, ThePlayersPlainTouchTakesTheLastColumnForBothHandlers) {
    ActorMarker player = Marker(0);
    ActorMarker touched = Marker(298);
    EXPECT_TRUE(actor_touch_dispatch(&player, &touched));
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_EQ(sCalls[0].marker, &touched);
    EXPECT_EQ(sCalls[0].other, &player);
    EXPECT_EQ(sCalls[1].marker, &player);
    EXPECT_EQ(sCalls[1].other, &touched);
    EXPECT_EQ(sCalls[0].word, 0x7484);
    EXPECT_EQ(sCalls[1].word, 0x7484);
}

TEST_F(TouchTableTest, AToucherOfKindOneTakesColumnEightAndNoToucherColumnNine) {
    ActorMarker other = Marker(1);
    ActorMarker touched = Marker(4);
    EXPECT_TRUE(actor_touch_dispatch(&other, &touched));
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_EQ(sCalls[0].word, 0x0988 | 0x0001);
    sCalls.clear();
    EXPECT_TRUE(actor_touch_dispatch(nullptr, &touched));
    ASSERT_EQ(sCalls.size(), 1u); // a missing toucher gets no call
    EXPECT_EQ(sCalls[0].word, 0x0A04 | 0x0001);
}

TEST_F(TouchTableTest, KindsWithoutARowAndEmptyCellsGiveNoReaction) {
    ActorMarker player = Marker(0);
    ActorMarker stranger = Marker(999 & MARKER_KIND_MASK); // 999: no index entry
    EXPECT_FALSE(actor_touch_dispatch(&player, &stranger));
    ActorMarker unknown = Marker(2);
    EXPECT_FALSE(actor_touch_dispatch(&player, &unknown));
    ActorMarker plain = Marker(670);
    EXPECT_FALSE(actor_touch_dispatch(&player, &plain)); // a row of zeros is no row
    EXPECT_TRUE(sCalls.empty());
    ActorMarker hive = Marker(80);
    EXPECT_TRUE(actor_touch_dispatch(&player, &hive)); // a row, but no column holds
    EXPECT_TRUE(sCalls.empty());
    ActorMarker quiet = Marker(298, false);
    EXPECT_TRUE(actor_touch_dispatch(&player, &quiet)); // only the toucher's handler runs
    EXPECT_TRUE(sCalls.size() == 1u && sCalls[0].marker == &player);
    EXPECT_FALSE(actor_touch_dispatch(&player, nullptr));
}

TEST_F(TouchTableTest, AnEditedWordTakesEffectUntilTheRowsAreRestored) {
    ActorMarker player = Marker(0);
    ActorMarker plain = Marker(670);
    ASSERT_TRUE(actor_touch_row_field_set(670, TOUCH_ROW_FIELDS - 1, 0x7000));
    EXPECT_TRUE(actor_touch_dispatch(&player, &plain)); // the edited row now reacts
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_EQ(sCalls[0].word, 0x7000);
    ASSERT_TRUE(actor_touch_row_field_set(422, 1, 2052));
    EXPECT_EQ(actor_touch_row(422)->common, 2052);
    actor_touch_rows_restore();
    EXPECT_EQ(actor_touch_row(670), nullptr);
    EXPECT_EQ(actor_touch_row(422)->cell[0], 0x3020);
    EXPECT_NE(actor_touch_row(422)->common, 2052);
}

TEST_F(TouchTableTest, EditsOutsideTheRowsAreRefused) {
    struct Edit {
        int32_t kind;
        int32_t field;
    };
    for (const Edit edit : { Edit { 670, 0 }, Edit { 670, -1 }, Edit { 670, TOUCH_ROW_FIELDS },
                             Edit { -1, 1 }, Edit { 5000, 1 } }) {
        EXPECT_FALSE(actor_touch_row_field_set(edit.kind, edit.field, 1)) << edit.kind << " " << edit.field;
    }
    EXPECT_EQ(actor_touch_row(670), nullptr);
}

TEST_F(TouchTableTest, TheAttributeFieldsOfAWord) {
    const uint16_t word = 0xB5A6; // 1011 01 011 01 001 10
    EXPECT_EQ(touchattr_bits_0_1(&word), 2);
    EXPECT_EQ(touchattr_bits_2_4(&word), 1);
    EXPECT_EQ(touchattr_bits_5_6(&word), 1);
    EXPECT_EQ(touchattr_bits_7_9(&word), 3);
    EXPECT_EQ(touchattr_bits_10_11(&word), 1);
    EXPECT_EQ(touchattr_bits_12_15(&word), 11);
    EXPECT_EQ(touchattr_bits_12_15(nullptr), 0);
}

TEST_F(TouchTableTest, TheConditions) {
    ActorMarker player = Marker(0);
    ActorMarker other = Marker(7);
    ActorMarker touched = Marker(3);
    EXPECT_EQ(touch_cond_attack(nullptr, &touched), 6);
    EXPECT_EQ(touch_cond_attack(&other, &touched), 0);
    EXPECT_EQ(touch_cond_toucher_kind(&other, &touched), 7);
    EXPECT_EQ(touch_cond_toucher_kind(nullptr, &touched), -1);
    EXPECT_EQ(touch_cond_toucher_kind(&player, &touched), 0); // attack kind 0, not 6
}

// What a touch of each enemy kind does, read from its row: the plain touch (column 11)
// and every attack (columns 1-7, 9 and 10) and egg (column 8).
struct EnemyRow {
    int32_t kind;
    int32_t touchHealthLost; // by the player: the cell's damage less one for a knock-back
                             // strength, and one the hurt of that strength takes
    int32_t touchStrength;   // 1-5 throws the player back, 0 none
    int32_t touchPart;       // the actor's part a touch reaches (-1: none)
    int32_t blowsToDefeat;   // blows on part 2 until it is empty
    int32_t itemsDropped;    // items that fly out when part 2 empties
};

constexpr EnemyRow kEnemies[] = {
    { 20, 1, 2, 0, 3, 1 },  { 19, 1, 1, 0, 0, 0 },  { 221, 1, 1, 0, 0, 0 }, { 363, 0, 0, 0, 1, 1 },
    { 222, 0, 0, 0, 1, 1 }, { 41, 1, 1, 0, 1, 1 },  { 177, 1, 1, 0, 1, 1 }, { 647, 1, 1, 0, 1, 1 },
    { 178, 1, 2, 2, 1, 0 }, { 150, 1, 1, 0, 2, 1 }, { 663, 1, 1, 0, 2, 1 }, { 592, 1, 1, 0, 1, 1 },
    { 607, 1, 1, 0, 1, 1 }, { 153, 1, 1, 0, 2, 1 }, { 662, 1, 1, 0, 2, 1 }, { 201, 1, 1, 0, 2, 1 },
    { 295, 1, 1, 1, 1, 1 }, { 80, 0, 0, -1, 1, 0 }, { 434, 0, 0, -1, 1, 1 }, { 453, 0, 0, 2, 1, 0 },
    { 595, 1, 3, 0, 1, 1 },
};

int32_t HealthLost(uint16_t cell) {
    const int32_t damage = touchattr_bits_5_6(&cell);
    const int32_t strength = touchattr_bits_12_15(&cell);
    return strength >= 1 && strength <= 5 ? std::max(damage - 1, 0) + 1 : damage;
}

int32_t Blows(uint16_t cell) {
    const int32_t divisor = touchattr_bits_2_4(&cell);
    if (touchattr_bits_10_11(&cell) != 2 || divisor == 0) {
        return 0;
    }
    int32_t health = 99;
    int32_t blows = 0;
    while (health > 0) {
        health -= 100 / divisor;
        blows++;
    }
    return blows;
}

TEST_F(TouchTableTest, EveryEnemyHurtsByTouchAndFallsToBlowsAsItsRowSays) {
    for (const EnemyRow& enemy : kEnemies) {
        SCOPED_TRACE(testing::Message() << "kind " << enemy.kind);
        const TouchInteraction* row = actor_touch_row(enemy.kind);
        ASSERT_NE(row, nullptr);
        const uint16_t touch = row->cell[10];
        EXPECT_EQ(HealthLost(touch), enemy.touchHealthLost);
        EXPECT_EQ(touchattr_bits_12_15(&touch), enemy.touchStrength);
        if (enemy.touchPart < 0) {
            EXPECT_EQ(touch, 0);
        } else {
            EXPECT_EQ(touchattr_bits_10_11(&touch), enemy.touchPart);
        }
        for (int c = 0; c < TOUCH_TABLE_COLUMNS - 1; c++) {
            const uint16_t cell = row->cell[c];
            const bool bouncedOff = cell == 0 || touchattr_bits_12_15(&cell) >= 7; // no blow there
            if (enemy.blowsToDefeat == 0 || bouncedOff) {
                continue;
            }
            EXPECT_EQ(Blows(cell), enemy.blowsToDefeat) << "column " << c + 1;
            EXPECT_EQ(touchattr_bits_5_6(&cell), 0) << "column " << c + 1;
            // The darter's tenth column drops two.
            const int32_t items = enemy.kind == 595 && c == 9 ? 2 : enemy.itemsDropped;
            EXPECT_EQ(touchattr_bits_0_1(&cell), items) << "column " << c + 1;
        }
    }
}

TEST_F(TouchTableTest, EveryAttackStrikesAChoirMemberThroughItsHitCallbackAndATouchDoesNothing) {
    for (int32_t kind = 411; kind <= 416; kind++) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const TouchInteraction* row = actor_touch_row(kind);
        ASSERT_NE(row, nullptr);
        for (int c = 0; c < TOUCH_TABLE_COLUMNS - 1; c++) {
            const uint16_t cell = row->cell[c];
            EXPECT_EQ(touchattr_bits_10_11(&cell), 1) << "column " << c + 1;
            EXPECT_EQ(touchattr_bits_2_4(&cell), 1) << "one blow, column " << c + 1;
            EXPECT_EQ(touchattr_bits_5_6(&cell), 0) << "no harm to the player, column " << c + 1;
        }
        EXPECT_EQ(row->cell[10], 0) << "a plain touch";
    }
}

// What one cell does, as a letter: '.' nothing; 't' the actor's touch callback; 'h' the
// player hurt (and thrown back) with the touch callback, 'b' bitten (a harder throw);
// 'H' and 'B' the same with the hit callback; '1' the hit callback; 'x' a blow that
// empties part 2 (the defeat callback) and drops nothing, 'y' and 'z' in two and three
// blows; 'X', 'Y', 'Z' the same throwing the actor or dropping items; 'k' the player
// hurt and part 2 emptied; 'r' the player rebounds; '?' none of these.
char Effect(uint16_t cell) {
    if (cell == 0) {
        return '.';
    }
    const int32_t damage = touchattr_bits_5_6(&cell);
    const int32_t strength = touchattr_bits_12_15(&cell);
    const int32_t part = touchattr_bits_10_11(&cell);
    const int32_t divisor = touchattr_bits_2_4(&cell);
    const bool drops = touchattr_bits_7_9(&cell) != 0 || touchattr_bits_0_1(&cell) != 0;
    if (strength >= 7) {
        return 'r';
    }
    if (damage == 1 && (strength == 1 || strength == 2)) {
        const bool bite = strength == 2;
        if (part == 0 && divisor == 0) {
            return bite ? 'b' : 'h';
        }
        if (part == 1 && divisor == 1) {
            return bite ? 'B' : 'H';
        }
        if (part == 2 && divisor == 1) {
            return 'k';
        }
        return '?';
    }
    if (damage != 0 || strength != 0) {
        return '?';
    }
    if (part == 0 && divisor == 0) {
        return 't';
    }
    if (part == 1 && divisor == 1) {
        return '1';
    }
    if (part == 2 && divisor >= 1 && divisor <= 3) {
        return static_cast<char>((drops ? 'X' : 'x') + divisor - 1);
    }
    return '?';
}

struct RowCase {
    int32_t kind;
    // Columns 1 to 11: attacks 4, 7 (roll), 10, 5 (peck), 2 (rush), 1 (pound), 3, an egg,
    // attack 6, attack 9, the plain touch.
    const char* cells;
};

constexpr RowCase kRows[] = {
    // Enemies.
    { 20, "ZZZZZZZZZZb" }, { 19, "1111111111h" }, { 221, "1111111111h" }, { 363, "XXXXXXXXXXt" },
    { 222, "XXXXXXXXXXt" }, { 41, "XXXXXXXXXXh" }, { 105, "1111111111t" }, { 371, "1111111111t" },
    { 177, "XXXXXXXXXXh" }, { 647, "XXXXXXXXXXh" }, { 178, "xxxxxxxxxxk" }, { 150, "YYYYYYYYYYh" },
    { 663, "YYYYYYYYYYh" }, { 592, "XXXXXXXXXXh" }, { 607, "XXXXXXXXXXh" }, { 153, "YYYYYYYYYYh" },
    { 662, "YYYYYYYYYYh" }, { 201, "YYYYYYYYYYh" }, { 295, "XXXXXXXXXXH" }, { 434, "XXXXXXXXXX." },
    { 464, "hhhhhhh..hh" }, { 439, "1111111111t" }, { 417, "rrrrr1rXrrh" }, { 418, "rrrrr1rXrrh" },
    { 419, "rrrrr1rXrrh" }, { 420, "rrrrr1rXrrh" },
    // Critters: the mountain's, the seasons', the bay's, the mansion's, the tile floor's,
    // the hub's minions.
    { 5, "xxxxxxxxxxh" }, { 482, "xxxxxxxxxxH" }, { 538, "xxxxxxxxxxH" }, { 536, "xxxxx1x1xxh" },
    { 537, "xxxxx1x1xxh" }, { 490, "xxxxxxxxxxH" }, { 661, "xxxxxxxxxxH" }, { 497, "xxxxxxxxxxH" },
    // The mountain's ape (only an egg strikes him) and his oranges; the beach's clams and
    // its boss's shell and claws; the cavern's crank and blades.
    { 7, ".......x..." }, { 12, "11111111111" }, { 21, "xxxxxxxxxxB" }, { 165, "rrrrrrrrrr1" },
    { 364, "hhhhhhhhhhh" }, { 74, "11111111111" }, { 40, "xxxxxxxxxxt" },
    // The seasons hub's floor switches, the beaver's boulder, the flower (two blows).
    { 306, ".....1....." }, { 304, ".....1....." }, { 302, ".....1....." }, { 300, ".....1....." },
    { 447, "1111111.11." }, { 432, "yyyyyyy.yy." },
    // Enemies that cannot be beaten: the snapping plant, the snapping trap.
    { 505, "..........h" }, { 46, "..........b" },
    // The swamp's hopper and the battle's, thrown by a pound.
    { 193, "11111x1111t" }, { 197, "11111x1111t" },
    // The portrait biter, resting and biting.
    { 465, "xxxxxxxxxx1" }, { 596, "xxxxxxxxxxB" },
    // The vegetables (the first kind's row as given; the runners also fall to the roll,
    // the floaters to the peck) and the living rocks.
    { 298, "Xrr.r.....r" }, { 297, "XXr.r.....r" }, { 296, "XrrXr.....r" }, { 486, "Xrr.r.....r" },
    { 487, "XXr.r.....r" }, { 488, "XrrXr.....r" }, { 309, "xxxxxxxxxx." },
    // The stomper and the boulder, the covers, the nested eggs, the giant's parts.
    { 173, "xxxxxxx1xxh" }, { 190, "xxxxxxxxxx." }, { 425, "xxxxxxx1xx." }, { 110, "xxxxxxxxxx." },
    { 214, "xxxxxxxxxx." }, { 215, "xxxxxxxxxx." }, { 216, "xxxxxxxxxx." }, { 217, "xxxxxxxxxx." },
    { 109, "xxxxxxxxxx." },
    // Taken or struck things: the step prize, the stars' ring, the flinsies' box and
    // muncher, the tree's switch, the collecting switch, the fennow's egg, the hive's doors.
    { 219, "xxxxxxxxxxx" }, { 519, "xxxxxxxxxxx" }, { 516, "xxxxxxxxxx." }, { 517, "xxxxxxxxxx." },
    { 518, ".....x....." }, { 185, "xxxxxxxxxx." }, { 435, "xxxxxxxxxx." }, { 428, "xxxxxxxxxx." },
    // The hub's refills.
    { 368, "1111111.111" }, { 369, "1111111.111" }, { 370, "1111111.111" },
    // The choir, the hive, the game-select prop, the floor switches.
    { 411, "1111111111." }, { 412, "1111111111." }, { 413, "1111111111." }, { 414, "1111111111." },
    { 415, "1111111111." }, { 416, "1111111111." }, { 80, "xxxxxxxxxx." }, { 453, "xxxxxxxxxxx" },
    { 387, ".....1....." }, { 390, ".....1....." }, { 404, ".....1....." }, { 388, ".....1....." },
    { 47, ".....1....." }, { 405, ".....1....." }, { 406, ".....1....." }, { 407, ".....1....." },
    // Breakable things; two of the mansion's answer a touch with their jingle.
    { 154, "xxxxxxxxxx." }, { 156, "xxxxxxxxxx." }, { 157, "xxxxxxxxxx." }, { 231, "xxxxxxxxxx." },
    { 234, "xxxxxxxxxx." }, { 264, "xxxxxxxxxx." }, { 611, "xxxxxxxxxx." }, { 159, "xxxxxxxxxx." },
    { 160, "xxxxxxxxxx." }, { 255, "xxxxxxxxxx." }, { 263, "xxxxxxxxxx." }, { 265, "xxxxxxxxxx." },
    { 280, "xxxxxxxxxx." }, { 281, "xxxxxxxxxx." }, { 282, "xxxxxxxxxx." }, { 286, "xxxxxxxxxx." },
    { 287, "xxxxxxxxxx." }, { 289, "xxxxxxxxxx." }, { 291, "xxxxxxxxxx." }, { 498, "xxxxxxxxxx." },
    { 499, "xxxxxxxxxx." }, { 565, "xxxxxxxxxx." }, { 566, "xxxxxxxxxx." }, { 567, "xxxxxxxxxx." },
    { 568, "xxxxxxxxxx." }, { 569, "xxxxxxxxxx." }, { 355, "xxxxxxxxxx." }, { 356, "xxxxxxxxxx." },
    { 357, "xxxxxxxxxx." }, { 381, "xxxxxxxxxx." }, { 548, "xxxxxxxxxx1" }, { 549, "xxxxxxxxxx1" },
    { 557, "xxxxxxxxxx." }, { 558, "xxxxxxxxxx." },
    // The plain breakable objects of every map and the hub's.
    { 622, "xxxxxxxxxx." }, { 623, "xxxxxxxxxx." }, { 624, "xxxxxxxxxx." },
};

// Rows whose words are given as they stand, checked word by word elsewhere.
constexpr int32_t kGivenRows[] = { 4, 3, 101, 480, 194, 595, 422, 604, 605, 634, 639, 606, 608, 641, 642, 643, 644 };

TEST_F(TouchTableTest, EveryFilledRowReactsAsItsActorDoes) {
    std::vector<int32_t> described;
    for (const RowCase& row : kRows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind);
        described.push_back(row.kind);
        const TouchInteraction* found = actor_touch_row(row.kind);
        ASSERT_NE(found, nullptr);
        std::string cells;
        for (uint16_t cell : found->cell) {
            cells += Effect(cell);
        }
        EXPECT_EQ(cells, row.cells);
    }
    described.insert(described.end(), std::begin(kGivenRows), std::end(kGivenRows));
    for (int32_t kind = 0; kind < TOUCH_TABLE_KINDS; kind++) {
        if (actor_touch_row(kind) != nullptr) {
            EXPECT_NE(std::find(described.begin(), described.end(), kind), described.end())
                << "kind " << kind << " has a row the table here does not describe";
        }
    }
}

TEST_F(TouchTableTest, APlayersBlowReachesTheEnemysHandlerBeforeThePlayers) {
    ActorMarker player = Marker(0);
    ActorMarker sleeper = Marker(150);
    // Without a movement state the player's attack kind is 0: the plain touch.
    EXPECT_TRUE(actor_touch_dispatch(&player, &sleeper));
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_EQ(sCalls[0].marker, &sleeper);
    EXPECT_EQ(sCalls[0].word, actor_touch_row(150)->cell[10]);
    sCalls.clear();
    ActorMarker egg = Marker(1);
    EXPECT_TRUE(actor_touch_dispatch(&egg, &sleeper));
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_EQ(sCalls[0].word, actor_touch_row(150)->cell[7]);
}

} // namespace

}  // namespace touch_table_test
