#pragma once
// The dialog languages: the game's own language plus one per language pack, and
// the active one. A language's identity in the configuration is the 31-bit FNV-1a
// hash of its name. Main thread.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvane {
// Rebuilds the list of dialog languages from the mounted archives and activates the
// configured one (or the first).
void RescanLanguages();
// Activates the language of that name; an unknown name changes nothing.
void SetActiveLanguage(const std::string& name);
} // namespace Quorvane

int Language_GetCount();
// The names in list order.
std::vector<std::string> Language_GetNames();
// {id, name} per language in list order; the names live until the next rescan.
std::vector<std::pair<int32_t, const char*>> Language_GetOptions();
int32_t Language_NameId(const std::string& name);
