/*
 * The console's defaulted constructor and destructor; no commands are registered.
 */
#include "corran/debug/Console.h"

namespace Corran {

Console::Console() = default;
Console::~Console() = default;

} // namespace Corran
