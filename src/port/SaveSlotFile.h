#pragma once
// One save slot's file as the port's features read it.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

// The game numbers its files 1, 3, 2 for slots 0, 1, 2: slots 1 and 2 are stored the
// other way round.
inline constexpr std::array<int32_t, 3> kSlotFileNumbers = { 1, 3, 2 };

// A slot file that exists but could not be opened or read (permission denied, locked):
// unlike one that was read and does not parse, it is no sign of a damaged save.
class SaveFileOpenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The largest slot file read: a randomizer file of every check state is far smaller.
constexpr uintmax_t kMaxSaveFileSize = 16u << 20;

// The number the player knows slot 0, 1 or 2 by, and its file is named after: 1, 3, 2;
// 0 for any other slot.
int SaveManager_SlotFileNumber(int32_t slot);
// The file name of slot 0, 1 or 2: "file1.json", "file3.json", "file2.json"; empty for
// any other slot.
std::string SaveManager_SlotFileName(int32_t slot);
// The parsed save file of the slot; null when the slot does not exist or the file is
// missing. Throws SaveFileOpenError when the file cannot be opened or read, and another
// exception when what was read is not JSON (or is larger than kMaxSaveFileSize).
nlohmann::json SaveManager_ParseSlotFile(int32_t slot);
// The parsed save file of the slot; null when the slot does not exist, the file is
// missing, or it cannot be read or parsed (logged).
nlohmann::json SaveManager_ReadSlotFile(int32_t slot);
