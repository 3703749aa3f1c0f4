/*
 * Wraps the Windows process services: the C locale, the system timer's resolution and starting a
 * second copy of the running program.
 */
#include "ProcessPlatform.h"

#include <windows.h>

#include <clocale>
#include <timeapi.h>

namespace {

constexpr UINT kTimerResolutionMs = 1;

} // namespace

void Process_SetUtf8Locale() {
    std::setlocale(LC_ALL, ".UTF8");
}

void Process_BeginTimerResolution() {
    timeBeginPeriod(kTimerResolutionMs);
}

// Windows wants each timeBeginPeriod matched by a timeEndPeriod with the same value, hence the
// shared constant.
void Process_EndTimerResolution() {
    timeEndPeriod(kTimerResolutionMs);
}

int Process_StartNewInstance() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that doesn't fit is cut and reported as MAX_PATH itself, so that length counts as a
    // failure too.
    if (length == 0 || length >= MAX_PATH) {
        return static_cast<int>(GetLastError());
    }
    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return static_cast<int>(GetLastError());
    }
    // Closing the handles doesn't end the new process; it only keeps them from leaking here.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
