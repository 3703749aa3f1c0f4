#pragma once
// The lists of mapping ids that buttons, sticks and the output parts keep in one string
// console variable: every id followed by a comma ("P0-B32768-KB45,").
#include "corran/controller/controldevice/controller/ControllerConfigSaveBatch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corran {

// The ids in list order; empty pieces (",," or a leading comma) are skipped.
std::vector<std::string> SplitMappingIds(const std::string& list);
// Each id followed by a comma.
std::string JoinMappingIds(const std::vector<std::string>& ids);
// Stores a non-empty list under key, removes the key for an empty one; does not save.
void StoreMappingIds(const std::string& key, const std::vector<std::string>& ids);
// The text of the list stored under key, empty when there is none.
std::string LoadMappingIds(const std::string& key);
// Calls make with every id of the list stored under key; make answers whether the id
// gave a mapping. Ids that gave none are removed from the stored list and the
// configuration saved, with one warning that counts them, so that stale ids cost
// their messages at one start only.
void LoadMappingIdList(const std::string& key, const std::function<bool(const std::string&)>& make);
// "gSettings.Controllers.Port<port + 1>.": every per-port key starts so.
std::string PortConfigPrefix(uint8_t portIndex);
// Sets the port's "HasConfig" to 1; does not save.
void MarkPortConfigured(uint8_t portIndex);
// Writes the console variables to the configuration file; inside a batch on this
// thread, only notes that a write is due.
void SaveControllerConfig();

} // namespace Corran
