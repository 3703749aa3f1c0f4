#pragma once
// The user's own gamepad mappings, "usergamepadmappings.txt" in the application
// directory: one SDL mapping line per device, loaded into SDL after its own database
// so that its entries win. The file is always rewritten whole, through a temporary file.
#include <string>
#include <vector>

namespace Mapper {

inline constexpr const char* kUserMappingsFileName = "usergamepadmappings.txt";

std::string GetUserMappingsPath();
// Every line of the file in order, comments and empty lines included, without a
// trailing CR; nothing when the file cannot be read.
std::vector<std::string> ReadUserMappingLines();
// Writes the file's two comment lines and then lines, each ended by LF; false (logged)
// when the file could not be written or moved into place.
bool WriteUserMappingLines(const std::vector<std::string>& lines);
// The first mapping line whose GUID matches guidText apart from its CRC digits, or "".
std::string FindUserMappingLine(const std::string& guidText);
// The same among lines already read.
std::string FindMappingLine(const std::vector<std::string>& lines, const std::string& guidText);
// Hands the line to SDL, then replaces the line of the same device (GUID and CRC
// field) in the file or appends it; false when the line has no GUID, SDL refuses it
// (the file is then left alone) or the file cannot be written.
bool SaveUserMapping(const std::string& line);
// Drops every line of the device, whatever its CRC field; false when it had none or
// the file cannot be written. SDL keeps the mapping until the program restarts.
bool RemoveUserMapping(const std::string& guidText);
// Hands the whole file to SDL; false when it does not exist or SDL refuses it.
bool LoadUserMappings();

} // namespace Mapper
