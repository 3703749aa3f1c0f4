// Stand-in for the language list: only the game's own language.
#include "port/Localization/Localization.h"

namespace Quorvane {
void RescanLanguages() {}
} // namespace Quorvane
