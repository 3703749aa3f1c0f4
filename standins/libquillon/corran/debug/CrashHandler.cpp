/*
 * Construction and destruction are defaulted, so no crash hook is installed.
 */
#include "corran/debug/CrashHandler.h"

namespace Corran {

CrashHandler::CrashHandler() = default;
CrashHandler::~CrashHandler() = default;

} // namespace Corran
