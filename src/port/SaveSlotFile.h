#pragma once
// One save slot's file as the port's features read it.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>

// The game numbers its files 1, 3, 2 for slots 0, 1, 2: slots 1 and 2 are stored the
// other way round.
inline constexpr std::array<int32_t, 3> kSlotFileNumbers = { 1, 3, 2 };

// The file name of slot 0, 1 or 2: "file1.json", "file3.json", "file2.json"; empty for
// any other slot.
std::string SaveManager_SlotFileName(int32_t slot);
// The parsed save file of the slot; null when the slot does not exist or the file is
// missing. Throws when the file cannot be read or parsed.
nlohmann::json SaveManager_ParseSlotFile(int32_t slot);
// The parsed save file of the slot; null when the slot does not exist, the file is
// missing, or it cannot be read or parsed (logged).
nlohmann::json SaveManager_ReadSlotFile(int32_t slot);
