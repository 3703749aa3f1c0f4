/*
 * Constant tables that tie positions in the save record to names in the slot file; the slot writer
 * walks them, and in the ability and note score tables an entry's index is its stored position.
 */
#include "Save/SaveSlotTables.h"

// The index is the bit in the learned and used masks: CLIMB is entry 5, so it answers to mask
// 0x20.
const std::array<const char*, kSaveAbilityCount> kSaveAbilityNames = {
    "BARGE",         "BEAK_BOMB", "BEAK_BUSTER", "CAMERA_CONTROL",     "CLAW_SWIPE",   "CLIMB",          "EGGS",
    "FEATHERY_FLAP", "FLAP_FLIP", "FLIGHT",      "HOLD_A_JUMP_HIGHER", "RATATAT_RAP",  "ROLL",           "SHOCK_JUMP",
    "WADING_BOOTS",  "DIVE",      "TALON_TROT",  "TURBO_TALON",        "SHIMMERGUARD", "FIRST_NOTEDOOR",
};

// Token ranges do not follow row order: LAIR has 81 to 90 and QV after it 41 to 50. { 0, 0 } marks
// a kind the world lacks.
const std::array<SaveWorld, kSaveWorldCount> kSaveWorlds = { {
    { "ZM", 1, { 1, 10 }, { 1, 2 }, { 1, 5 }, true, true },
    { "JQC", 2, { 11, 20 }, { 3, 4 }, { 6, 15 }, true, true },
    { "JV", 3, { 21, 30 }, { 5, 6 }, { 16, 20 }, true, true },
    { "VQS", 4, { 31, 40 }, { 7, 8 }, { 21, 30 }, true, true },
    { "ZP", 5, { 41, 50 }, { 9, 10 }, { 31, 40 }, true, true },
    { "LAIR", 6, { 51, 60 }, { 0, 0 }, { 81, 90 }, false, true },
    { "QV", 7, { 61, 70 }, { 11, 12 }, { 41, 50 }, true, true },
    { "ZZW", 8, { 71, 80 }, { 13, 14 }, { 91, 115 }, true, true },
    { "XQB", 9, { 81, 90 }, { 15, 16 }, { 66, 80 }, true, true },
    { "ZWM", 10, { 91, 100 }, { 17, 18 }, { 51, 65 }, true, true },
    { "QM", 11, { 0, 0 }, { 19, 24 }, { 0, 0 }, false, true },
    { "BOSS", 12, { 0, 0 }, { 0, 0 }, { 0, 0 }, false, false },
} };

const std::array<const char*, kSavePuzzleCount> kSavePuzzleCounterNames = {
    "ZM_PUZZLE_PIECES_PLACED",
    "JQC_PUZZLE_PIECES_PLACED",
    "JV_PUZZLE_PIECES_PLACED",
    "VQS_PUZZLE_PIECES_PLACED",
    "ZP_PUZZLE_PIECES_PLACED",
    "QV_PUZZLE_PIECES_PLACED",
    "ZWM_PUZZLE_PIECES_PLACED",
    "XQB_PUZZLE_PIECES_PLACED",
    "ZZW_PUZZLE_PIECES_PLACED",
    "DOG_PUZZLE_PIECES_PLACED",
    "DOUBLE_HEALTH_PUZZLE_PIECES_PLACED",
};

// Level 7 sits at index 5 because level 6, LAIR, keeps no note score.
const std::array<int32_t, 9> kSaveNoteScoreLevels = { 1, 2, 3, 4, 5, 7, 8, 9, 10 };
