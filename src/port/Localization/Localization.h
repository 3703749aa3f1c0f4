#pragma once
// Language packs as start-up uses them.

namespace Quorvane {
// Rebuilds the list of dialog languages from the mounted archives.
void RescanLanguages();
} // namespace Quorvane
