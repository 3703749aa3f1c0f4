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
    // The plain breakable objects of every map and the hub's, which break when attacked.
    622, 623, 624,
};

// A touch-attribute word from its fields: the actor's health part and the divisor of
// its loss (0 leaves the part alone), the damage to the player, the player's reaction
// strength, the damage class (a blow throws the actor by it) and the items that fly
// out once part 2 is empty (1 to 3).
constexpr uint16_t Cell(int32_t part, int32_t divisor, int32_t playerDamage = 0, int32_t reaction = 0,
                        int32_t damageClass = 0, int32_t items = 0) {
    return static_cast<uint16_t>(reaction << 12 | part << 10 | damageClass << 7 | playerDamage << 5 | divisor << 2 |
                                 items);
}

// Enemy touches: the player is thrown back by the hurt, which costs one health (the
// damage field's 1 is lowered by the knock-back strength, and the hurt takes the one),
// a harder throw for a bite. The touched actor's part 0 runs its touch callback; part 1
// its hit callback.
constexpr uint16_t kHurtsPlayer = Cell(0, 0, 1, 1);
constexpr uint16_t kBitesPlayer = Cell(0, 0, 1, 2);
constexpr uint16_t kHurtsPlayerAndPauses = Cell(1, 1, 1, 1);
// A harmless touch that runs the actor's touch callback (its items count only for
// part 2).
constexpr uint16_t kTouchOnly = Cell(0, 0, 0, 0, 0, 1);
// Attacks: one blow empties part 2 (the defeat callback); half blows take two, the
// first running the hit callback of kinds whose hits always trigger a part; third blows
// take three. A blow throws the enemy (less far at a blow it survives), and the blow
// that beats it makes an item fly out.
constexpr uint16_t kDefeats = Cell(2, 1, 0, 0, 1, 1);
constexpr uint16_t kDefeatsInTwo = Cell(2, 2, 0, 0, 2, 1);
constexpr uint16_t kDefeatsInThree = Cell(2, 3, 0, 0, 2, 1);
// A blow that breaks a thing that drops nothing of itself.
constexpr uint16_t kBreaks = Cell(2, 1);
constexpr uint16_t kHits = Cell(1, 1);
// A blow that runs the defeat callback of a kind that plays its own defeat (kBreaks: no
// throw, nothing flies out) rebounding the attacker off a foe that takes several (one
// blow, one hit), and a bite that also runs the biter's touch callback.
constexpr uint16_t kStrikesAndRebounds = Cell(2, 1, 0, 8);
constexpr uint16_t kBitesWithTouch = Cell(1, 1, 1, 2);

// A kind that every attack (columns 1-7, 9 and 10) and a touch by an egg (column 8)
// reach with one word, and a plain touch with another.
constexpr TouchInteraction Attacked(uint16_t kind, uint16_t attacked, uint16_t touched) {
    return { kind,
             0,
             { attacked, attacked, attacked, attacked, attacked, attacked, attacked, attacked, attacked, attacked,
               touched } };
}

// A kind that only a pound (column 6) reaches.
constexpr TouchInteraction Pounded(uint16_t kind, uint16_t pounded) {
    return { kind, 0, { 0, 0, 0, 0, 0, pounded, 0, 0, 0, 0, 0 } };
}

// A kind that the given attack columns (a bit per column, bit 0 for column 1) reach
// with one word, the others with another, and a plain touch with a third.
constexpr TouchInteraction Struck(uint16_t kind, uint16_t columns, uint16_t struck, uint16_t other,
                                  uint16_t touched) {
    TouchInteraction row = { kind, 0, {} };
    for (int32_t c = 0; c < TOUCH_TABLE_COLUMNS - 1; c++) {
        row.cell[c] = (columns >> c) & 1 ? struck : other;
    }
    row.cell[TOUCH_TABLE_COLUMNS - 1] = touched;
    return row;
}
constexpr uint16_t kPoundColumn = 1u << 5;
constexpr uint16_t kEggColumn = 1u << 7;
// A kind that the player's attacks (columns 1-7, 9 and 10) reach, neither an egg nor a
// plain touch.
constexpr TouchInteraction PlayerAttacks(uint16_t kind, uint16_t attacked) {
    return Struck(kind, 0x3FF & ~kEggColumn, attacked, 0, 0);
}

// A splitting box: a pound (column 6) hits part 1, an egg (column 8) part 2 with a
// light blow, any other attack part 2 with a harder one that rebounds the player, so
// that a roll, a peck or a jump that stays on the box for several frames counts once.
constexpr TouchInteraction Box(uint16_t kind) {
    constexpr uint16_t kBlow = Cell(2, 1, 0, 8, 2);
    constexpr uint16_t kStomp = Cell(1, 1, 0, 0, 2);
    constexpr uint16_t kEgg = Cell(2, 1, 0, 0, 1);
    return { kind, 0, { kBlow, kBlow, kBlow, kBlow, kBlow, kStomp, kBlow, kEgg, kBlow, kBlow, kHurtsPlayer } };
}

// The first darter's row; the second reacts the same.
constexpr TouchInteraction kDarter = {
    194, 0x0000, { 0x0805, 0x0805, 0x8000, 0x0805, 0x0805, 0x0805, 0, 0x0805, 0x0805, 0x0806, 0x3020 }
};

// The first vegetable's row; the other kinds react the same.
constexpr TouchInteraction kVegetable = {
    298, 0x0000, { 0x0904, 0x8504, 0x8504, 0, 0x8504, 0, 0, 0, 0, 0, 0x7484 }
};

constexpr TouchInteraction SameAs(const TouchInteraction& row, uint16_t kind) {
    TouchInteraction copy = row;
    copy.kind = kind;
    return copy;
}

// The columns of the roll (attack kind 7) and of the peck in the air (attack kind 5).
constexpr int32_t kRollColumn = 1;
constexpr int32_t kPeckColumn = 3;

// A kind that reacts as row does, and that an attack of column falls to as to row's
// first column.
constexpr TouchInteraction WithDefeatIn(const TouchInteraction& row, uint16_t kind, int32_t column) {
    TouchInteraction copy = SameAs(row, kind);
    copy.cell[column] = row.cell[0];
    return copy;
}

// The rows whose reactions are known; every other row has no reaction in any column,
// which counts as no row at all.
constexpr TouchInteraction kKnownRows[] = {
    kVegetable,
    { 4, 0x0001, { 0x0A88, 0x0984, 0x8100, 0x0984, 0x0A04, 0x0A04, 0x0A84, 0x0988, 0x0A04, 0, 0x1020 } },
    { 3, 0x0000, { 0x0914, 0x990C, 0x2020, 0x8908, 0x8908, 0x8908, 0x0A04, 0x0914, 0x0904, 0, 0x4020 } },
    { 101, 0x0804, { 0x5040, 0x5040, 0x5040, 0x5040, 0x5040, 0x5040, 0x5040, 0x090E, 0x0804, 0, 0x5844 } },
    { 480, 0x0000, { 0x7000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x0004, 0x8000, 0, 0x7000 } },
    kDarter,
    { 422, 0x0000, { 0x3020, 0x3020, 0x3020, 0x3020, 0x3020, 0x3020, 0x3020, 0, 0, 0x3020, 0x3020 } },
    // The shark: bites; three blows kill it, the first two make it flinch.
    Attacked(20, kDefeatsInThree, kBitesPlayer),
    // The wandering herd: a hit stuns (the stunned kinds 363 and 222), a stunned member
    // is defeated.
    Attacked(19, kHits, kHurtsPlayer),
    Attacked(221, kHits, kHurtsPlayer),
    Attacked(363, kDefeats, kTouchOnly),
    Attacked(222, kDefeats, kTouchOnly),
    // The lurker while it is out.
    Attacked(41, kDefeats, kHurtsPlayer),
    // The swimming creature, plain and chasing: it flees a touch and a blow knocks it out.
    Attacked(105, kHits, kTouchOnly),
    Attacked(371, kHits, kTouchOnly),
    // The thrower (177, or 647 by its collision filter) and its projectile, which bursts
    // on whatever it touches.
    Attacked(177, kDefeats, kHurtsPlayer),
    Attacked(647, kDefeats, kHurtsPlayer),
    Attacked(178, kBreaks, Cell(2, 1, 1, 2)),
    // The sleepers: stunned by a first blow, broken by a second.
    Attacked(150, kDefeatsInTwo, kHurtsPlayer),
    Attacked(663, kDefeatsInTwo, kHurtsPlayer),
    // The spinners split at one blow.
    Attacked(592, kDefeats, kHurtsPlayer),
    Attacked(607, kDefeats, kHurtsPlayer),
    // The hoverers: stunned by a first blow, defeated by a second.
    Attacked(153, kDefeatsInTwo, kHurtsPlayer),
    Attacked(662, kDefeatsInTwo, kHurtsPlayer),
    // The hopper flees a touch or a first blow; a second defeats it.
    Attacked(201, kDefeatsInTwo, kHurtsPlayer),
    SameAs(kDarter, 595),
    // The lurking swimmer pauses at a touch and is knocked out by a blow.
    Attacked(295, kDefeats, kHurtsPlayerAndPauses),
    // The bee hive breaks at a blow; touching it does nothing.
    Attacked(80, kBreaks, 0),
    // The pop-up attacker: hittable while it lunges (434), harmful at the end of the
    // lunge (464), when even an attacking player is hurt.
    Attacked(434, kDefeats, 0),
    { 464, 0x0000,
      { kHurtsPlayer, kHurtsPlayer, kHurtsPlayer, kHurtsPlayer, kHurtsPlayer, kHurtsPlayer, kHurtsPlayer, 0, 0,
        kHurtsPlayer, kHurtsPlayer } },
    // The choir's members: any attack or egg strikes one through its hit callback; a
    // plain touch does nothing.
    Attacked(411, kHits, 0),
    Attacked(412, kHits, 0),
    Attacked(413, kHits, 0),
    Attacked(414, kHits, 0),
    Attacked(415, kHits, 0),
    Attacked(416, kHits, 0),
    // The game-select room's prop bursts when touched.
    Attacked(453, kBreaks, kBreaks),
    // The bay's floor switches (the crane's, the engine halves', the gears' button): a
    // pound presses them, through their hit callback.
    Pounded(387, kHits),
    Pounded(390, kHits),
    Pounded(404, kHits),
    // The blast switch, the swimmer scene's return switch and the lock's three buttons.
    Pounded(388, kHits),
    Pounded(47, kHits),
    Pounded(405, kHits),
    Pounded(406, kHits),
    Pounded(407, kHits),
    // The bay's mines: any attack sets one off through its hit callback, a plain touch
    // through its touch callback.
    Attacked(439, kHits, kTouchOnly),
    // The bay's splitting boxes: a pound runs the stomp callback, any other attack or
    // an egg the hit callback, a plain touch bumps the player and runs the touch
    // callback; the blow's damage class is the strength that throws a box back.
    Box(417),
    Box(418),
    Box(419),
    Box(420),
    // The final battle: the lobs and the homing shot burst on any touch; the pillars
    // react only to a touch by kind 1.
    { 604, 0x0000, { 0x3804, 0x3804, 0x3804, 0x3804, 0x3804, 0x3804, 0x3804, 0, 0x0804, 0x3804, 0x3804 } },
    { 605, 0x0000, { 0x3804, 0x3804, 0x3804, 0x3804, 0x3804, 0x3804, 0x3804, 0, 0x0804, 0x3804, 0x3804 } },
    { 634, 0x0000, { 0, 0, 0, 0, 0, 0, 0, 0x0404, 0, 0, 0 } },
    { 639, 0x0000, { 0, 0, 0, 0, 0, 0, 0, 0x0404, 0, 0, 0 } },
    // The witch by the kind her collision filter gives her: ordinary, diving (or flying
    // in the second phase), on her perch, in the third phase, in the last two.
    { 606, 0x0000, { 0x4000, 0x4000, 0x4000, 0xA604, 0x4000, 0x4000, 0x4000, 0x0584, 0xA000, 0, 0x4000 } },
    { 608, 0x0000, { 0x5000, 0x5000, 0x5000, 0x5000, 0x5000, 0x5000, 0x5000, 0, 0xA000, 0, 0x5000 } },
    { 641, 0x0000, { 0x4080, 0x4080, 0x4080, 0xA604, 0x4080, 0x4080, 0x4080, 0x0584, 0xA200, 0, 0x4080 } },
    { 642, 0x0000, { 0x4080, 0x4080, 0x4080, 0x4080, 0x4080, 0xA604, 0xA604, 0, 0xA200, 0, 0x4080 } },
    { 643, 0x0000, { 0x4080, 0x4080, 0x4080, 0x4080, 0x4080, 0x4080, 0x4080, 0, 0xA200, 0, 0x4080 } },
    // Her shield.
    { 644, 0x0000, { 0x5404, 0x5404, 0x5404, 0x5404, 0x5404, 0x5404, 0x5404, 0, 0xB404, 0x5404, 0x5404 } },
    // The mountain's ape: only an egg strikes him (his hit callback counts the hit). His
    // oranges tell the player of them at a touch; the critter bites and any attack or egg
    // kills it through its hit callback.
    { 7, 0x0000, { 0, 0, 0, 0, 0, 0, 0, kBreaks, 0, 0, 0 } },
    Attacked(12, kHits, kHits),
    Attacked(5, kBreaks, kHurtsPlayer),
    // The beach's clams bite at a touch and die at any attack or egg. Skuttel's shell
    // (165) takes the attacks through his hit callback and throws the attacker back; his
    // claws (364, the kind his collision filter gives him while they are touched) pinch
    // even an attacking player.
    Attacked(21, kBreaks, kBitesWithTouch),
    Attacked(165, kStrikesAndRebounds, kHits),
    Attacked(364, kHurtsPlayer, kHurtsPlayer),
    // The cavern's crank turns for a player passing through it, however he moves; its
    // blades clank at a touch and at a blow.
    Attacked(74, kHits, kHits),
    Attacked(40, kBreaks, kTouchOnly),
    // The other critters: the seasons' and the bay's hurt at a touch and turn away (their
    // hit callback); a blow or an egg kills any of them, which leaves its drop itself.
    Attacked(482, kBreaks, kHurtsPlayerAndPauses),
    Attacked(538, kBreaks, kHurtsPlayerAndPauses),
    // The hub's minions, critters of three strengths.
    Attacked(490, kBreaks, kHurtsPlayerAndPauses),
    Attacked(661, kBreaks, kHurtsPlayerAndPauses),
    Attacked(497, kBreaks, kHurtsPlayerAndPauses),
    // The wood's snapping plant and the bay's snapping trap cannot be beaten: touched,
    // struck at or not, the plant hurts and the trap bites.
    Attacked(505, 0, kHurtsPlayer),
    Attacked(46, 0, kBitesPlayer),
    // The mansion's and the tile floor's critters hurt at a touch; a pound or an egg
    // knocks one down (its hit callback), any other blow bursts it.
    Struck(536, kPoundColumn | kEggColumn, kHits, kBreaks, kHurtsPlayer),
    Struck(537, kPoundColumn | kEggColumn, kHits, kBreaks, kHurtsPlayer),
    // The swamp's hopper: a touch stuns it (its touch callback), a blow or an egg stuns
    // it harder (its hit callback), a pound throws it away (its defeat callback).
    Struck(193, kPoundColumn, kBreaks, kHits, kTouchOnly),
    // The battle's hoppers react as the swamp's hopper does: the touch stuns one, a blow or
    // an egg stuns it harder, a pound throws it out of the arena.
    Struck(197, kPoundColumn, kBreaks, kHits, kTouchOnly),
    // The portrait biter: resting (465) a touch only sounds, biting (596) it bites; a
    // blow or an egg ends it either way.
    Attacked(465, kBreaks, kHits),
    Attacked(596, kBreaks, Cell(1, 1, 1, 2)),
    // The starting area's vegetables: the second run of the walkers reacts as the first;
    // the runners and the floaters as the walkers, and each also falls to the move the
    // attack lesson teaches for it (the roll, the rap in the air). Its living rocks burst
    // at any blow.
    SameAs(kVegetable, 486),
    WithDefeatIn(kVegetable, 297, kRollColumn),
    WithDefeatIn(kVegetable, 487, kRollColumn),
    WithDefeatIn(kVegetable, 296, kPeckColumn),
    WithDefeatIn(kVegetable, 488, kPeckColumn),
    Attacked(309, kBreaks, 0),
    // The desert's stomper hurts at a touch; an egg only flashes on it (its hit
    // callback), any other blow smashes it. Its boulder breaks at any blow.
    Struck(173, kEggColumn, kHits, kBreaks, kHurtsPlayer),
    Attacked(190, kBreaks, 0),
    // The cavern's covers break at a blow; an egg only sounds the cue on one.
    Struck(425, kEggColumn, kHits, kBreaks, 0),
    // The swamp's nested eggs and the giant's parts break at any blow.
    Attacked(110, kBreaks, 0),
    Attacked(214, kBreaks, 0),
    Attacked(215, kBreaks, 0),
    Attacked(216, kBreaks, 0),
    Attacked(217, kBreaks, 0),
    Attacked(109, kBreaks, 0),
    // The beach's step prize is taken by a touch or a blow.
    Attacked(219, kBreaks, kBreaks),
    // The peak: the stars' ring counts the player flying through it; the flinsies' box
    // and their muncher take any blow; the tree's switch counts pounds; the collecting
    // switch takes a blow.
    Attacked(519, kBreaks, kBreaks),
    Attacked(516, kBreaks, 0),
    Attacked(517, kBreaks, 0),
    Pounded(518, kBreaks),
    Attacked(185, kBreaks, 0),
    // The wood: the fennow's egg and the hive's doors break at a blow.
    Attacked(435, kBreaks, 0),
    Attacked(428, kBreaks, 0),
    // The hub's refills fill their item at a touch or a blow; an egg passes by.
    Struck(368, kEggColumn, 0, kHits, kHits),
    Struck(369, kEggColumn, 0, kHits, kHits),
    Struck(370, kEggColumn, 0, kHits, kHits),
    // Breakable things: any blow or egg breaks one (its defeat callback); the two
    // prize-holding props of the mansion answer a touch with their jingle.
    Attacked(154, kBreaks, 0),
    Attacked(156, kBreaks, 0),
    Attacked(157, kBreaks, 0),
    Attacked(231, kBreaks, 0),
    Attacked(234, kBreaks, 0),
    Attacked(264, kBreaks, 0),
    Attacked(611, kBreaks, 0),
    Attacked(159, kBreaks, 0),
    Attacked(160, kBreaks, 0),
    Attacked(255, kBreaks, 0),
    Attacked(263, kBreaks, 0),
    Attacked(265, kBreaks, 0),
    Attacked(280, kBreaks, 0),
    Attacked(281, kBreaks, 0),
    Attacked(282, kBreaks, 0),
    Attacked(286, kBreaks, 0),
    Attacked(287, kBreaks, 0),
    Attacked(289, kBreaks, 0),
    Attacked(291, kBreaks, 0),
    Attacked(498, kBreaks, 0),
    Attacked(499, kBreaks, 0),
    Attacked(565, kBreaks, 0),
    Attacked(566, kBreaks, 0),
    Attacked(567, kBreaks, 0),
    Attacked(568, kBreaks, 0),
    Attacked(569, kBreaks, 0),
    Attacked(355, kBreaks, 0),
    Attacked(356, kBreaks, 0),
    Attacked(357, kBreaks, 0),
    Attacked(381, kBreaks, 0),
    Attacked(548, kBreaks, kHits),
    Attacked(549, kBreaks, kHits),
    Attacked(557, kBreaks, 0),
    Attacked(558, kBreaks, 0),
    Attacked(622, kBreaks, 0),
    Attacked(623, kBreaks, 0),
    Attacked(624, kBreaks, 0),
    // The seasons hub's floor switches: a pound presses one through its hit callback.
    Pounded(306, kHits),
    Pounded(304, kHits),
    Pounded(302, kHits),
    Pounded(300, kHits),
    // The beaver's boulder: any of the player's attacks strikes it through its hit
    // callback; an egg or a plain touch leaves it whole.
    PlayerAttacks(447, kHits),
    // The flower takes a blow as half its last part: the first blow of two runs its hit
    // callback (it always triggers a part), the second its defeat callback.
    PlayerAttacks(432, Cell(2, 2)),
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

// A row without a reaction in any column (its common word included) counts as no row, so
// that the toucher's own reactions take the touch.
bool Reacts(const TouchInteraction& row) {
    if (row.common != 0) {
        return true;
    }
    for (uint16_t cell : row.cell) {
        if (cell != 0) {
            return true;
        }
    }
    return false;
}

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
        if (sRows[r].kind < TOUCH_TABLE_KINDS && Reacts(sRows[r])) {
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

bool actor_touch_row_field_set(int32_t kind, int32_t field, uint16_t value) {
    if (field < 1 || field >= TOUCH_ROW_FIELDS) {
        return false;
    }
    for (int32_t r = 0; r < TOUCH_TABLE_ROWS; r++) {
        TouchInteraction& row = sRows[r];
        if (row.kind != kind) {
            continue;
        }
        if (field == 1) {
            row.common = value;
        } else {
            row.cell[field - 2] = value;
        }
        if (sIndexBuilt && kind < TOUCH_TABLE_KINDS && sIndex[kind] < 0 && Reacts(row)) {
            sIndex[kind] = static_cast<int16_t>(r);
        }
        return true;
    }
    return false;
}

void actor_touch_rows_restore(void) {
    sRows = BuildRows();
    if (sIndexBuilt) {
        actor_touch_table_init();
    }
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
