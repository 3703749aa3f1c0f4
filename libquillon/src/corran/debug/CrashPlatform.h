#pragma once
// What the crash report needs of the platform: catching faults, walking the stack
// and telling the user. Windows uses its debugging services, other hosts fatal
// signals and the C library's backtrace.
#include "corran/debug/CrashHandler.h"

#include <functional>
#include <string>

namespace Corran::CrashPlatform {

// Makes CrashHandler::ExceptionFilter the process's handler of unhandled faults.
void InstallFilter();
// Calls onFrame for each frame from context outwards, innermost first; the walk may change context.
void WalkStack(CONTEXT& context, const std::function<void(const CrashFrame&)>& onFrame);
// Modal message with the caption "Crash"; returns once the user has closed it. The
// window's close while it shows ends the process as the fault would; on POSIX hosts so
// does a stop signal (SIGTERM, SIGINT) while it shows, and a stop asked before shows none.
void ShowCrashMessage(const std::string& text);

} // namespace Corran::CrashPlatform
