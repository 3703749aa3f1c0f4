#pragma once
// Files of SDL gamepad mapping lines that the user keeps in the program's home (the
// controller database and the user's own mappings): read without waiting on what the
// name stands for, only as a regular file and only up to a cap, and added only up to a
// number of mappings, since SDL adds each mapping by a search of those it holds, so
// that adding n of them costs n squared.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corran {

// The controller database "gamecontrollerdb.txt": the community's database holds a
// few thousand mappings in well under a megabyte.
inline constexpr uint64_t kMaxControllerDatabaseBytes = 2 * 1024 * 1024;
// The most mappings one file adds for this platform: the community's database holds
// fewer than a thousand for any one platform.
inline constexpr size_t kMaxSdlMappings = 4096;

// The whole file, at most maxBytes of it; nothing when it does not exist, and nothing
// with an error line when it is larger, not a regular file or cannot be read.
std::optional<std::string> ReadSdlMappingsFile(const std::string& path, uint64_t maxBytes);

// The lines of text that SDL adds on the platform, in their order: those whose
// "platform:" field, up to its comma, names it (in any case). A line ends at its line
// feed, or at a zero byte for what SDL reads of it.
std::vector<std::string_view> SdlMappingLines(std::string_view text, std::string_view platform);

// Hands the mapping lines of text for this platform to SDL, at most maxMappings of
// them (those past them refused with an error line naming source), and stops at a
// requested stop: the number of new mappings, a line SDL refuses skipped as SDL's own
// reading of a file skips it. Any thread may call it.
int AddSdlMappingsText(std::string_view text, const std::string& source, size_t maxMappings = kMaxSdlMappings);

} // namespace Corran
