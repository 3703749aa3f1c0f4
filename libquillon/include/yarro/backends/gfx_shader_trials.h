#pragma once
// Shader trials: no program whose template a mod or a language pack brings reaches the
// program's own driver untried. Its sources are first compiled, linked and drawn once
// in a process of their own (gfx_shader_trial_process.h, the helper of trial/), on
// the same driver, with a limit on its processor time, its time on the clock, its
// memory (kShaderTrialMemoryBytes past what its context takes) and what it writes.
// A trial that crashes, is held past its time, passes its memory or fails to compile
// refuses the template: every program of it is built from the framework's own
// templates instead, and one line on the screen names the mod.
//
// The trials run one at a time on a thread of their own, all of a start within one
// budget of time; a stop of the program (or of this object) ends the one running at
// once. Each verdict is kept in the verdict file (gfx_shader_verdicts.h) under the
// hash of the sources, the driver and the build, so that the same sources are not
// tried again at a later start; sources that change are tried again.
#include "yarro/backends/gfx_shader_trial_protocol.h"
#include "yarro/backends/gfx_shader_verdicts.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace Yarro {

class TrialProcess;

struct ShaderTrialSettings {
    // The helper program, and the verdict file.
    std::filesystem::path helper;
    std::filesystem::path verdicts;
    // Names the build in each verdict's hash: a verdict holds for the build that reached it.
    std::string build;
    // A trial is held past its time once it used processorLimit of processor time, or
    // clockLimit on the clock (a driver held without working uses none).
    std::chrono::milliseconds processorLimit { 5000 };
    std::chrono::milliseconds clockLimit { 20000 };
    // The time on the clock the trials of a start may take together.
    std::chrono::milliseconds budget { 60000 };
    // Shows a line to the player; called on the trials' thread.
    std::function<void(const std::string&)> tell;
    // The clock the limits and the budget are measured on.
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};

// Where a program's template comes from, as a refusal names it: the archive (mod or
// language pack) and the template's path in it.
struct ShaderTemplateOrigin {
    std::string archive;
    std::string path;

    auto operator<=>(const ShaderTemplateOrigin&) const = default;
};

enum class ShaderTrialUse : uint8_t {
    // The program of a shader pair the game draws: any failure refuses its template.
    Drawn,
    // A template tried with sample features before any pair needs it: a failure to
    // compile says nothing of the pairs it serves, and refuses it not; a crash, a hold
    // or its memory do.
    Foreseen,
};

class ShaderTrials {
  public:
    enum class Standing : uint8_t {
        Passed,
        Refused,
        // Not tried yet (or not to be tried in this start): built from the framework's
        // own templates meanwhile.
        Waiting,
    };

    // driver names the driver of the program's own context; a helper whose context is
    // on another one tries nothing.
    ShaderTrials(ShaderTrialSettings settings, std::string driver);
    // Stops.
    ~ShaderTrials();
    ShaderTrials(const ShaderTrials&) = delete;
    ShaderTrials& operator=(const ShaderTrials&) = delete;

    // Where the program of sources from origin stands; sources not tried yet are queued
    // for a trial. Any thread.
    Standing Consider(const ShaderTemplateOrigin& origin, const ShaderTrialRequest& sources, ShaderTrialUse use);
    // Whether a trial refused the template of origin in this start.
    bool Refuses(const ShaderTemplateOrigin& origin) const;
    // Counts the verdicts reached in this start: a caller with programs waiting asks
    // again when it changes.
    uint64_t Generation() const;
    // Whether no trial is queued or running.
    bool Idle() const;
    // Kills the trial running, if any, leaves the rest untried and saves the verdicts.
    void Stop();

    // The hash a verdict of sources is kept under on this driver and build.
    ShaderSourceHash HashOf(const ShaderTrialRequest& sources) const;

  private:
    struct Pending {
        ShaderTemplateOrigin origin;
        ShaderTrialRequest sources;
        ShaderTrialUse use;
        ShaderSourceHash hash;
    };
    // How a trial ended: a verdict, or none when it was cut by a stop or could not run.
    struct Outcome {
        std::optional<ShaderVerdict> verdict;
        // What the log says of it: the signal, the driver's message.
        std::string detail;
    };

    void Run();
    // The next request to try; nothing once stopping.
    std::optional<Pending> Next();
    Outcome Try(const Pending& pending);
    // Starts the helper and reads which driver it is on; false (the trials then
    // unavailable for this start) when it cannot.
    bool StartSession();
    void EndSession();
    // Writes a request to the helper; false when it took it not whole: it ended, held
    // it past the clock's limit from the trial's start, or a stop came.
    bool SendRequest(std::string_view bytes, std::chrono::steady_clock::time_point started);
    // Reads answer lines until one answers the request, the helper ends, the trial's
    // time since it started is up or a stop comes.
    Outcome AwaitAnswer(std::chrono::steady_clock::time_point started);
    std::optional<ShaderTrialAnswer> NextAnswer();
    bool Stopping() const;
    void Record(const Pending& pending, const Outcome& outcome);
    // Refuses origin for this start and tells it once; the lock held.
    void RefuseOrigin(const ShaderTemplateOrigin& origin, ShaderVerdict verdict);
    void LeaveOut(const std::string& why, const std::string& told);

    const ShaderTrialSettings mSettings;
    const std::string mDriver;

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    ShaderVerdictFile mVerdicts;
    // The drawn requests are tried before the foreseen ones.
    std::deque<Pending> mDrawnQueue;
    std::deque<Pending> mForeseenQueue;
    // The templates waiting on the trial of each sources queued or running: the same
    // sources from another template are tried once, and their verdict is theirs too.
    std::map<ShaderSourceHash, std::set<std::pair<ShaderTemplateOrigin, ShaderTrialUse>>> mWaiting;
    std::set<ShaderTemplateOrigin> mRefused;
    std::set<std::string> mToldArchives;
    uint64_t mGeneration = 0;
    bool mRunning = false;
    bool mStopping = false;
    // Set once trials cannot run in this start (no helper, another driver, the budget spent).
    bool mLeftOut = false;

    // The trials' thread alone.
    std::unique_ptr<TrialProcess> mProcess;
    std::string mAnswers;
    int mSessionTrials = 0;
    std::chrono::steady_clock::duration mSpent {};
    std::chrono::steady_clock::time_point mSessionStart;

    std::thread mThread;
};

} // namespace Yarro
