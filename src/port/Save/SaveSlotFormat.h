#pragma once
// A save slot's JSON document: built from a game file's save record and read back
// into one, with the text form the save files are written in.
#include "Rando/RandoSave.h"
#include "Save/SaveSlotTables.h"
#include "core2/state/savedata.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a flag row lives for the active romhack; puzzle is the picture-puzzle number
// of a piece counter, -1 for other flags.
struct SaveFlagPlacement {
    int32_t offset;
    int32_t width;
    int32_t puzzle;
};

// The version the slot files are written with; a file of a later one may hold members
// this version does not know.
constexpr int32_t kSlotFileVersion = 1;

// The member of a randomizer file's "rando" object that says the two tokens the game
// numbers twice carry numbers of their own in its token bits; a file without it was
// written before, when the token taken at either place set the shared number's bit.
constexpr const char* kSaveOwnTokenNumbersKey = "ownTokenNumbers";

// The member of a world's object that keeps the bits of its twice-numbered tokens whose
// own numbers lie outside the world's token range (Klonko's, 116, in the mansion), by
// number.
constexpr const char* kSaveOwnNumberTokensKey = "zorbleTokensOwnNumbers";
// Those numbers of world, in the order of the token renumberings.
std::vector<int32_t> SaveManager_OwnNumberTokensOf(const SaveWorld& world);

// The slot document of record. A randomizer file first takes the randomizer's live
// states into record.
nlohmann::json SaveManager_BuildSlotJson(SaveBuffer& record);
// A new record built from the slot's file: all zero with slot byte 0 when the file is
// missing or empty. Throws when the file cannot be read as a save.
std::unique_ptr<SaveBuffer> SaveManager_LoadSlot(int32_t slot);
// Four spaces per level, arrays that start with a number or are empty on one line, no
// final line break. Throws on a string that is not UTF-8.
std::string SaveManager_JsonToString(const nlohmann::json& value);
// The same for a document that keeps its members in insertion order.
std::string SaveManager_JsonToString(const nlohmann::ordered_json& value);

SaveFlagPlacement ResolveFlag(const SaveFlagRow& row);
// count, or the picture's piece count when count is more (logged).
uint32_t ClampPuzzleCount(int32_t puzzle, uint32_t count, const char* name);

// Single bits and LSB-first values of width count in a bit array (bit b is bit b % 8
// of byte b / 8).
int32_t SaveManager_TestBit(const uint8_t* bytes, int32_t bit);
int32_t SaveManager_GetBits(const uint8_t* bytes, int32_t first, int32_t count);
void SaveManager_SetBit(uint8_t* bytes, int32_t bit, int32_t on);
void SaveManager_SetBits(uint8_t* bytes, int32_t first, int32_t count, int32_t value);

// A check state as the seven-element array [id, second, third, fourth, three flags].
void SaveManager_WriteRandoState(nlohmann::json& out, const RandoCheckState& state);
// base with the array's fields; throws on a short array or wrong element types.
RandoCheckState SaveManager_ReadRandoCheckState(const nlohmann::json& array, RandoCheckState base);
