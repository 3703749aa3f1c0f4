// Stand-in for the language list: no language listed, no string table.
#include "port/Localization/Language.h"
#include "port/Localization/Localization.h"

namespace Quorvane {
void RescanLanguages() {}
void SetActiveLanguage(const std::string&) {}
} // namespace Quorvane

int Language_GetCount() { return 0; }
std::vector<std::string> Language_GetNames() { return {}; }
std::vector<std::pair<int32_t, const char*>> Language_GetOptions() { return {}; }
int32_t Language_NameId(const std::string&) { return 0; }
const char* Localization_Translate(const char* text) { return text; }
bool Localization_HasStringTable() { return false; }
