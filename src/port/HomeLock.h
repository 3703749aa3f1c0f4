#pragma once
// One program per home: the program holds an advisory lock on "quorvane.lock" in its
// home while it runs, so that a second one started on the same home can stop before it
// writes anything there (each writes its whole configuration, so the last would win).
// The system lets the lock go when the holder ends, however it ends: a crashed
// program leaves nothing that blocks the next start.

#include <string>

inline constexpr const char* kHomeLockFileName = "quorvane.lock";

enum class HomeLockResult {
    // This program holds the home.
    Held,
    // Another program holds it.
    InUse,
    // The lock could not be taken (a home the program cannot write, a lock file that is
    // a link or a folder); error says why.
    Failed,
};

// Takes the lock of the working directory, which is the home. Made when missing, the
// lock file is opened without following a link and only locked when it is a regular file.
HomeLockResult HomeLock_Take(std::string& error);
// Lets the lock go; the program that starts next (a relaunch) may then take it.
void HomeLock_Release();
