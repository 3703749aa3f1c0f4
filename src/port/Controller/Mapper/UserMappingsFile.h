#pragma once
// The user's own gamepad mappings, "usergamepadmappings.txt" in the application
// directory: one SDL mapping line per device, loaded into SDL after its own database
// so that its entries win. The file is always rewritten whole, through a temporary file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Mapper {

inline constexpr const char* kUserMappingsFileName = "usergamepadmappings.txt";
// A larger file is refused: a few mappings take a few kilobytes, and SDL's reading
// of a long mapping list grows with the square of its length.
inline constexpr uintmax_t kMaxUserMappingsBytes = 1024 * 1024;

std::string GetUserMappingsPath();
// Removes what saves of the file cut short left at its temporary names; at start,
// before any save.
void RemoveLeftMappingsFiles();
// Every line of the file in order, comments and empty lines included, without a
// trailing CR; nothing when the file does not exist; no lines (logged) when it
// cannot be read or is larger than kMaxUserMappingsBytes.
std::optional<std::vector<std::string>> ReadUserMappingLines();
// Writes the file's two comment lines and then lines, each ended by LF; false (logged)
// when the file could not be written or moved into place.
bool WriteUserMappingLines(const std::vector<std::string>& lines);
// The first mapping line whose GUID matches guidText apart from its CRC digits, or "".
std::string FindUserMappingLine(const std::string& guidText);
// The same among lines already read.
std::string FindMappingLine(const std::vector<std::string>& lines, const std::string& guidText);
// Hands the line to SDL, then replaces the line of the same device (GUID and CRC
// field) in the file or appends it; false when the line has no GUID, SDL refuses it
// or the file cannot be read or written (the file is then left alone).
bool SaveUserMapping(const std::string& line);
// Drops every line of the device, whatever its CRC field; false when it had none or
// the file cannot be read or written. SDL keeps the mapping until the program restarts.
bool RemoveUserMapping(const std::string& guidText);
// The whole file, read without waiting on what its name stands for; nothing when it
// does not exist, is too large, is not a regular file or cannot be read (logged, but
// for a missing file).
std::optional<std::string> ReadUserMappingsText();
// Hands text (the file's) to SDL and nothing else, so any thread may call it: the
// number of new mappings.
int AddMappingTextToSdl(const std::string& text);
// Hands the whole file to SDL and nothing else, so any thread may call it: the
// number of mappings added, or -1 when the file does not exist, is too large, cannot
// be read or SDL refuses it (logged, but for a missing file).
int AddUserMappingsToSdl();
// Lets the game see the pads whose mapping changed. Main thread.
void RefreshGamepads();
// AddUserMappingsToSdl, then RefreshGamepads; false when nothing was added. Main thread.
bool LoadUserMappings();

} // namespace Mapper
