#pragma once
// The program started over files an attacker could hand a user, laid in its home
// beside a game archive whose boot map draws a yellow rectangle: it must draw the
// game (and go on drawing it through what a user does with the files), keep below
// 1 GiB, end on a termination signal with status 0 having used at most 2 s of CPU
// time and presented only the frames of its last turn, and leave a configuration
// that reads back.
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace qztest {

// What a stop may take: the CPU time of saving the configuration and taking the
// threads, the window and the renderer down (under the sanitizers), and the frames
// the window presents while the game thread ends the turn it was in.
constexpr int64_t kStopCpuMs = 2000;
constexpr int64_t kStopFrames = 8;

struct HostileFilesAttack {
    const char* name;
    // Lays the attack's files in the program's home.
    std::function<void()> lay;
    // What the log and the files show after the program ended; empty when nothing
    // beyond the common checks.
    std::function<void(const std::string& log)> check;
};

// The most memory the process has held, in bytes (its status' VmHWM); 0 when unknown.
uint64_t PeakMemory(pid_t pid);

// The harness runs the program on the display Harness gives it.
template <typename Harness> class HostileFilesOn : public Harness {
  protected:
    // Lays the game archive, "mods/~lang" and the attack, runs the program through the
    // common checks, then the attack's own. act, when given, is what a user does in the
    // running program once the game is drawn; it leaves the game in view again.
    void RunAttack(const HostileFilesAttack& attack, const std::function<void()>& act = {});
};

extern template class HostileFilesOn<ProgramHarness>;
extern template class HostileFilesOn<SizedScreenHarness>;

// On the shared test screen.
using HostileFilesHarness = HostileFilesOn<ProgramHarness>;
// On a private display of each size the case is instantiated with.
using SizedHostileFilesHarness = HostileFilesOn<SizedScreenHarness>;

} // namespace qztest
