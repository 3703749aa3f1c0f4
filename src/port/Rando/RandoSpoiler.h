#pragma once
// Spoiler files: a generated seed written down (seed id, option values, where every
// item went, the loadout) in the folder "randomizer" of the application directory, and
// read back to start a new file from it instead of generating. Also the list of
// spoiler files the settings menu offers.
//
// Game thread for writing and reading (file load); the list is rebuilt on either
// thread and read by the settings menu on the main thread.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The type member every spoiler carries.
constexpr const char* kRandoSpoilerType = "QUORVANE_RANDO_SPOILER";
// The message of every content refusal.
constexpr const char* kRandoSpoilerInvalid = "Spoiler file is not a valid spoiler file";
// Larger files are refused before they are read: a full seed takes about 100 KiB.
constexpr uintmax_t kRandoSpoilerMaxBytes = 4u * 1024u * 1024u;

// The folder holding the spoiler files.
std::string Rando_SpoilerDirectory(void);
// A name the folder may hold: not empty, no separator, not "." or "..", not absolute.
bool Rando_IsPlainSpoilerName(const std::string& name);
// The file name of a seed id: its decimal digits without a sign, then ".json".
std::string Rando_SpoilerFileName(int32_t seedId);
// Whether a file of the folder named so is one a seed's spoiler is written as: a seed's
// file name, or one numbered beside it ("<digits>_<n>.json", n from 2 to 100).
bool Rando_IsSeedSpoilerName(const std::string& name);
// Removes what spoiler saves cut short left in the folder (the temporary names of the
// files Rando_IsSeedSpoilerName names, nothing else); at start, before any is written.
void Rando_RemoveLeftSpoilerFiles(void);

// Fills spoiler from the current slot's record and the loadout settings and answers it:
// the state of every check the seed filed, under its check's name ("RC_UNKNOWN" for
// check 0). Checks left unshuffled hold what every new file starts with and are left
// out.
nlohmann::ordered_json Rando_WriteSpoilerJson(nlohmann::ordered_json spoiler);
// Writes spoiler under name in the folder (through a new temporary file beside it) and refreshes the
// list. A file of that name holding another seed is kept: the spoiler goes to the
// first free "<stem>_2.json", "<stem>_3.json", ... instead (logged). Answers the name
// written, empty on failure (a notification says so), a folder that is a link among
// them.
std::string Rando_SaveSpoilerFile(const std::string& name, const nlohmann::ordered_json& spoiler);
// The parsed spoiler of name; null when the file does not exist or cannot be opened,
// with the reason (also logged) in refusal when given.
// Throws std::runtime_error for a name that is not plain, a file too large, text that
// is not JSON, an object holding a key twice or content that is not a valid spoiler
// (kRandoSpoilerInvalid, with the fault after ": " unless the type is wrong).
nlohmann::json Rando_LoadSpoilerFile(const std::string& name, std::string* refusal = nullptr);
// What makes spoiler invalid as a whole, in one line; empty when it is valid: the type,
// an integer seed, options of numbers or booleans, loadout abilities 0 to 19 and items
// 13, 15 or 16, a "checks" object of 7-element check states (check ids 0 to 1207, known
// item ids, source ids 0 to 1207, three booleans, none obtained or skipped), each under
// the name of its check, that make up a placement the seed can have
// (RandoSpoilerPlacement.h) under its options (the file's, else the current slot's).
std::string Rando_SpoilerFault(const nlohmann::json& spoiler);
bool Rando_IsValidSpoiler(const nlohmann::json& spoiler);
// Applies spoiler to the current slot, whose unshuffled checks hold what a new file
// starts with (Rando_ResetSlotRecord): seed id, check states (also into the run state),
// options, loadout and start flags. False, with nothing applied, for another
// type; throws std::runtime_error (kRandoSpoilerInvalid, then ": " and the fault) for
// invalid content, also with nothing applied: the slot and the run state keep what
// they had.
bool Rando_ReadSpoilerJson(const nlohmann::json& spoiler);

// Rebuilds the list ("Generate New Seed", then the folder's regular "*.json" files) and
// keeps gRandoSettings.SpoilerFileIndex on gRandoSettings.SpoilerFile, or resets both
// when the file is gone. Listing failures are logged, never thrown.
void Rando_ListSpoilerFiles(void);
std::vector<std::string> Rando_SpoilerFiles(void);
