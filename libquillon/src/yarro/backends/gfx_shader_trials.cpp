/*
 * Tries the shader sources of mods in a separate helper process and answers whether a template
 * passed, is refused or still waits. Consider looks up a verdict by a hash of the sources or
 * queues a trial. One worker thread takes each trial through Next, Try and Record, which stores
 * the verdict and refuses the waiting templates it rules out. mMutex guards the queues, waiters,
 * refusals and verdicts, while the helper, its unread answers and the session counters belong to
 * the worker. Trials run without the lock, so a slow shader does not hold up callers.
 */
#include "yarro/backends/gfx_shader_trials.h"

#include "corran/utils/LogText.h"
#include "corran/utils/StopRequest.h"
#include "yarro/backends/gfx_shader_trial_process.h"

#include <algorithm>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

// How often a wait looks whether the program stops.
constexpr std::chrono::milliseconds kLook { 50 };
// A helper tries at most this many programs before the next one starts afresh, so that
// what its driver keeps of each never adds up to its memory.
constexpr int kTrialsPerSession = 32;
// The most of what a crashed helper wrote that the log line quotes.
constexpr size_t kMaxSaid = 200;

std::string Shown(const ShaderTemplateOrigin& origin) {
    return fmt::format("\"{}\" of \"{}\"", Corran::EscapeForLog(origin.path), Corran::EscapeForLog(origin.archive));
}

// What a refusal says the trial did.
std::string TrialFault(ShaderVerdict verdict, const ShaderTrialSettings& settings) {
    switch (verdict) {
        case ShaderVerdict::FailedToCompile:
            return "did not compile";
        case ShaderVerdict::Crashed:
            return "crashed";
        case ShaderVerdict::Held:
            return fmt::format("took longer than {} s", settings.processorLimit.count() / 1000.0);
        case ShaderVerdict::OutOfMemory:
            return fmt::format("needed more than {} MiB", kShaderTrialMemoryBytes >> 20);
        case ShaderVerdict::Passed:
            break;
    }
    return "passed";
}

// A compile failure counts against a template only when it was drawn with, because a trial ahead
// of need uses sample features that the game may never ask for. A crash, a hang or memory
// exhaustion refuses under either use.
bool Refusing(ShaderVerdict verdict, ShaderTrialUse use) {
    return verdict != ShaderVerdict::Passed &&
           (use == ShaderTrialUse::Drawn || verdict != ShaderVerdict::FailedToCompile);
}

// The length goes in before the text so that neighbouring parts cannot run together: "ab" then "c"
// and "a" then "bc" would otherwise give the same digest.
void Digest(EVP_MD_CTX* context, std::string_view text) {
    const uint64_t size = text.size();
    EVP_DigestUpdate(context, &size, sizeof(size));
    EVP_DigestUpdate(context, text.data(), text.size());
}

} // namespace

// mVerdicts takes its path from mSettings, so mSettings has to be declared before it in the class.
// The verdicts are loaded before the thread starts, which is why Load needs no lock here.
ShaderTrials::ShaderTrials(ShaderTrialSettings settings, std::string driver)
    : mSettings(std::move(settings)), mDriver(std::move(driver)), mVerdicts(mSettings.verdicts) {
    mVerdicts.Load();
    mThread = std::thread([this] { Run(); });
}

ShaderTrials::~ShaderTrials() {
    Stop();
}

// The build and the driver are part of the hash, so a verdict reached under another build or
// driver is simply not found and the sources are tried again. The use is not part of it: one
// stored verdict serves both uses and is judged anew for each.
ShaderSourceHash ShaderTrials::HashOf(const ShaderTrialRequest& sources) const {
    ShaderSourceHash hash {};
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    for (std::string_view part : { std::string_view(mSettings.build), std::string_view(mDriver),
                                   std::string_view(sources.vertexSource), std::string_view(sources.fragmentSource) }) {
        Digest(context, part);
    }
    for (const ShaderTrialAttribute& attribute : sources.attributes) {
        // The float count is appended as one character, so "aPos" with 4 floats is hashed as
        // "aPos4". This stays a digit for counts from 0 to 9.
        Digest(context, attribute.name + static_cast<char>('0' + attribute.floats));
    }
    EVP_DigestFinal_ex(context, hash.data(), nullptr);
    EVP_MD_CTX_free(context);
    return hash;
}

// A refusal belongs to the origin and comes first: once refused, a template stays refused in this
// run even when it brings other sources. A stored compile failure met ahead of need answers
// Waiting, since it neither passes nor refuses.
ShaderTrials::Standing ShaderTrials::Consider(const ShaderTemplateOrigin& origin, const ShaderTrialRequest& sources,
                                              ShaderTrialUse use) {
    const ShaderSourceHash hash = HashOf(sources);
    std::lock_guard lock(mMutex);
    if (mRefused.contains(origin)) {
        return Standing::Refused;
    }
    if (const auto verdict = mVerdicts.Find(hash)) {
        if (Refusing(*verdict, use)) {
            RefuseOrigin(origin, *verdict);
            return Standing::Refused;
        }
        return *verdict == ShaderVerdict::Passed ? Standing::Passed : Standing::Waiting;
    }
    // Nothing is queued once trials are left out or the program stops, but verdicts already known
    // are still answered above.
    if (mLeftOut || mStopping) {
        return Standing::Waiting;
    }
    // An entry with waiters means that these sources are queued or being tried, since Record
    // removes the entry only after the trial. Later templates with the same hash join the waiters
    // instead of starting a second trial.
    auto& waiting = mWaiting[hash];
    if (waiting.empty()) {
        (use == ShaderTrialUse::Drawn ? mDrawnQueue : mForeseenQueue).push_back({ origin, sources, use, hash });
        mWake.notify_one();
    } else if (use == ShaderTrialUse::Drawn) {
        // Sources a pair now draws with go before the templates tried ahead of need.
        const auto foreseen = std::find_if(mForeseenQueue.begin(), mForeseenQueue.end(),
                                           [&](const Pending& pending) { return pending.hash == hash; });
        if (foreseen != mForeseenQueue.end()) {
            mDrawnQueue.push_back(std::move(*foreseen));
            mForeseenQueue.erase(foreseen);
        }
    }
    waiting.insert({ origin, use });
    return Standing::Waiting;
}

bool ShaderTrials::Refuses(const ShaderTemplateOrigin& origin) const {
    std::lock_guard lock(mMutex);
    return mRefused.contains(origin);
}

uint64_t ShaderTrials::Generation() const {
    std::lock_guard lock(mMutex);
    return mGeneration;
}

// mRunning stays set from the moment Next hands out a trial until the worker asks for another, so
// this turns true only after the last trial has been recorded.
bool ShaderTrials::Idle() const {
    std::lock_guard lock(mMutex);
    return !mRunning && mDrawnQueue.empty() && mForeseenQueue.empty();
}

// May run more than once, as the destructor calls it again after an explicit stop: the join is
// skipped the second time. The lock is released before the join because the worker needs it to
// finish, and the save comes after it so that the last recorded verdict is included.
void ShaderTrials::Stop() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        mWake.notify_all();
    }
    if (mThread.joinable()) {
        mThread.join();
    }
    std::lock_guard lock(mMutex);
    mVerdicts.Save();
}

// Takes mMutex itself, so the worker calls it from places where it does not hold the lock.
bool ShaderTrials::Stopping() const {
    std::lock_guard lock(mMutex);
    return mStopping || Corran::IsStopRequested();
}

// Hands the worker its next trial, drawn sources before foreseen ones, and blocks while there is
// none. An empty result means stop and ends Run.
std::optional<ShaderTrials::Pending> ShaderTrials::Next() {
    std::unique_lock lock(mMutex);
    mRunning = false;
    for (;;) {
        if (mStopping) {
            return std::nullopt;
        }
        auto& queue = !mDrawnQueue.empty() ? mDrawnQueue : mForeseenQueue;
        if (!queue.empty()) {
            Pending pending = std::move(queue.front());
            queue.pop_front();
            // Sources that only templates refused meanwhile wait on need no trial.
            auto& waiting = mWaiting[pending.hash];
            std::erase_if(waiting, [this](const auto& waiter) { return mRefused.contains(waiter.first); });
            if (waiting.empty()) {
                mWaiting.erase(pending.hash);
                continue;
            }
            mRunning = true;
            return pending;
        }
        // Nothing to try: the helper goes, and what was reached is kept.
        if (mProcess != nullptr) {
            // Ending the helper can take several looks, so the lock is let go meanwhile. The
            // queues may have changed by then, hence the new round instead of going on to wait.
            lock.unlock();
            EndSession();
            lock.lock();
            continue;
        }
        // Reached on every idle look. Save returns at once when nothing has changed, so the
        // repetition costs no write.
        mVerdicts.Save();
        mWake.wait_for(lock, kLook);
        // A stop request does not signal mWake, so the wait is timed and the request is polled
        // here.
        if (Corran::IsStopRequested()) {
            mStopping = true;
        }
    }
}

void ShaderTrials::Run() {
    while (const auto pending = Next()) {
        Record(*pending, Try(*pending));
    }
    EndSession();
}

// Runs one trial on the worker. An outcome without a verdict means that nothing was learned,
// through a stop, a spent budget or a helper that did not start, and Record then stores nothing.
ShaderTrials::Outcome ShaderTrials::Try(const Pending& pending) {
    if (mLeftOut) {
        return {};
    }
    // The budget counts the time helpers have been up, ended sessions plus the current one, and
    // not the time spent idle without one. It is compared between trials, so a trial already begun
    // may run past it.
    const auto spent =
        mSpent + (mProcess != nullptr ? mSettings.now() - mSessionStart : std::chrono::steady_clock::duration {});
    if (spent >= mSettings.budget) {
        LeaveOut(fmt::format("the trials of this start took their {} s", mSettings.budget.count() / 1000),
                 "Not every shader of the mods could be tried in time: the rest draw as the game's own until a "
                 "later start tries them.");
        return {};
    }
    if ((mProcess == nullptr || mSessionTrials == kTrialsPerSession) && !StartSession()) {
        return {};
    }
    mSessionTrials++;
    // The trial's time runs from its announcement: what reads the log may move the clock.
    const auto started = mSettings.now();
    SPDLOG_INFO("Trying the shader template {} in process {}", Shown(pending.origin), mProcess->Id());
    if (!SendRequest(EncodeShaderTrialRequest(pending.sources), started)) {
        if (Stopping()) {
            mProcess->Kill();
            return {};
        }
        // A helper that no longer reads its input crashed or holds on the one before.
        const auto end = mProcess->Ended();
        EndSession();
        return { end.has_value() ? ShaderVerdict::Crashed : ShaderVerdict::Held, "it took no request" };
    }
    Outcome outcome = AwaitAnswer(started);
    // A helper that crashed or was killed tries nothing more: the next starts afresh.
    if (mProcess->Ended().has_value()) {
        EndSession();
    }
    return outcome;
}

// Sends the request in pieces, because a pipe takes only what fits and the helper may be slow to
// read. Each Write waits at most one look, so a stop or the clock limit is noticed between pieces.
// False means that the request did not get through whole.
bool ShaderTrials::SendRequest(std::string_view bytes, std::chrono::steady_clock::time_point started) {
    const auto deadline = started + mSettings.clockLimit;
    while (!bytes.empty()) {
        const auto taken = mProcess->Write(bytes, kLook);
        if (!taken.has_value()) {
            return false;
        }
        bytes.remove_prefix(*taken);
        if (!bytes.empty() && (Stopping() || mSettings.now() > deadline)) {
            return false;
        }
    }
    return true;
}

// Replaces any running helper and waits for its first answer, which has to name the same driver as
// the program, since verdicts are stored under that driver's name. Failures leave trials out for
// the rest of this start, except when the wait was cut short by a stop.
bool ShaderTrials::StartSession() {
    EndSession();
    std::string error;
    mProcess = StartTrialProcess(mSettings.helper, error);
    if (mProcess == nullptr) {
        LeaveOut(fmt::format("{} cannot be started: {}", Corran::EscapeForLog(mSettings.helper.string()), error),
                 "The shaders of mods cannot be tried: their trial program cannot be started. The game draws with "
                 "its own shaders.");
        return false;
    }
    mSessionStart = mSettings.now();
    mSessionTrials = 0;
    // Bytes left from the previous helper would otherwise be read as answers of this one.
    mAnswers.clear();
    SPDLOG_INFO("Started the shader trial process {}", mProcess->Id());
    const auto deadline = mSessionStart + mSettings.clockLimit;
    while (mSettings.now() < deadline && !Stopping() && !mProcess->Ended().has_value()) {
        mProcess->Read(kLook, mAnswers);
        const auto answer = NextAnswer();
        if (!answer.has_value()) {
            continue;
        }
        if (answer->kind == ShaderTrialAnswerKind::Driver && answer->text == mDriver) {
            return true;
        }
        LeaveOut(fmt::format("the trial process is on the driver \"{}\", the program on \"{}\"",
                             Corran::EscapeForLog(answer->text), Corran::EscapeForLog(mDriver)),
                 "The shaders of mods cannot be tried: their trial program runs on another graphics driver. The "
                 "game draws with its own shaders.");
        EndSession();
        return false;
    }
    if (!Stopping()) {
        LeaveOut(fmt::format("the trial process made no context: {}", Corran::EscapeForLog(mProcess->Chatter())),
                 "The shaders of mods cannot be tried: their trial program found no graphics driver. The game "
                 "draws with its own shaders.");
    }
    EndSession();
    return false;
}

void ShaderTrials::EndSession() {
    if (mProcess == nullptr) {
        return;
    }
    // A helper reading the end of its input ends by itself; one that does not is killed.
    mProcess->CloseInput();
    // The grace is four looks, 200 ms, measured on the real clock and not on the one from the
    // settings, so it passes even if that one stands still.
    const auto deadline = std::chrono::steady_clock::now() + kLook * 4;
    while (!mProcess->Ended().has_value() && std::chrono::steady_clock::now() < deadline) {
        mProcess->Read(kLook, mAnswers);
    }
    mProcess->Kill();
    mProcess.reset();
    // Added after the helper is gone, so its shutdown counts against the budget too.
    mSpent += mSettings.now() - mSessionStart;
}

// Takes one whole line off mAnswers. A partial line stays there until a later Read completes it.
std::optional<ShaderTrialAnswer> ShaderTrials::NextAnswer() {
    const size_t end = mAnswers.find('\n');
    if (end == std::string::npos) {
        // A line past the longest an answer has is no answer.
        if (mAnswers.size() > kMaxTrialAnswerLine) {
            mAnswers.clear();
        }
        return std::nullopt;
    }
    std::string_view line = std::string_view(mAnswers).substr(0, end);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    // The line is a view into mAnswers, so it has to be parsed before the erase below.
    ShaderTrialAnswer answer = ParseShaderTrialAnswer(line);
    mAnswers.erase(0, end + 1);
    return answer;
}

ShaderTrials::Outcome ShaderTrials::AwaitAnswer(std::chrono::steady_clock::time_point started) {
    // One helper serves many trials, so its processor time is measured from here: with 900 ms used
    // before and 1000 ms now, this trial has used 100 ms.
    const auto processorAtStart = mProcess->ProcessorTime();
    for (;;) {
        mProcess->Read(kLook, mAnswers);
        // Answers are looked at before the stop, the end and the limits, so a verdict that has
        // arrived counts even if the helper ended or ran late just after it.
        while (const auto answer = NextAnswer()) {
            switch (answer->kind) {
                case ShaderTrialAnswerKind::Passed:
                    return { ShaderVerdict::Passed, {} };
                case ShaderTrialAnswerKind::Failed:
                    return { ShaderVerdict::FailedToCompile, answer->text };
                case ShaderTrialAnswerKind::OutOfMemory:
                    mProcess->Kill();
                    return { ShaderVerdict::OutOfMemory, {} };
                case ShaderTrialAnswerKind::Driver:
                case ShaderTrialAnswerKind::Unknown:
                    break;
            }
        }
        if (Stopping()) {
            mProcess->Kill();
            return {};
        }
        if (const auto end = mProcess->Ended()) {
            // The helper may have answered right before it ended. What is left in the pipe is
            // fetched, and a whole line sends the loop round once more to be parsed instead of
            // being taken for a crash.
            mProcess->Read(std::chrono::milliseconds(0), mAnswers);
            if (!mAnswers.empty() && mAnswers.find('\n') != std::string::npos) {
                continue;
            }
            if (!end->crashed && end->code == static_cast<uint32_t>(kShaderTrialOutOfMemoryStatus)) {
                return { ShaderVerdict::OutOfMemory, {} };
            }
            const std::string& said = mProcess->Chatter();
            // Ending without an answer counts as a crash whatever the exit status, 0 included.
            return { ShaderVerdict::Crashed,
                     fmt::format("{} {}{}{}", end->crashed ? "signal" : "exit status", end->code,
                                 said.empty() ? "" : "; it said: ", said.substr(0, kMaxSaid)) };
        }
        const auto used = mProcess->ProcessorTime() - processorAtStart;
        const auto elapsed = mSettings.now() - started;
        // Two limits, because a helper that sleeps or deadlocks uses hardly any processor time,
        // while on a busy machine the clock runs on without the shader being at fault.
        if (used > mSettings.processorLimit || elapsed > mSettings.clockLimit) {
            mProcess->Kill();
            return { ShaderVerdict::Held,
                     fmt::format("{} ms of processor time in {} ms", used.count(),
                                 std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) };
        }
    }
}

void ShaderTrials::Record(const Pending& pending, const Outcome& outcome) {
    std::lock_guard lock(mMutex);
    // The waiters are taken out even when there is no verdict, so that a later Consider finds no
    // entry and can queue the same sources again.
    const auto waiting = mWaiting.extract(pending.hash);
    if (!outcome.verdict.has_value()) {
        return;
    }
    const ShaderVerdict verdict = *outcome.verdict;
    mVerdicts.Add(pending.hash, verdict);
    mGeneration++;
    const std::string detail = outcome.detail.empty() ? "" : " (" + Corran::EscapeForLog(outcome.detail) + ")";
    if (Refusing(verdict, pending.use)) {
        SPDLOG_ERROR("The trial of the shader template {} {}{}", Shown(pending.origin), TrialFault(verdict, mSettings),
                     detail);
    } else {
        SPDLOG_INFO("The trial of the shader template {} {}{}", Shown(pending.origin),
                    verdict == ShaderVerdict::Passed ? "passed" : "did not compile with sample features", detail);
    }
    if (waiting.empty()) {
        return;
    }
    for (const auto& [origin, use] : waiting.mapped()) {
        // Each waiter is judged by its own use: after a compile failure the templates drawn with
        // are refused, while those tried ahead of need are not.
        if (Refusing(verdict, use)) {
            RefuseOrigin(origin, verdict);
        }
    }
}

// Both callers, Consider and Record, hold mMutex, so the tell callback runs under it too, on
// whichever thread got here.
void ShaderTrials::RefuseOrigin(const ShaderTemplateOrigin& origin, ShaderVerdict verdict) {
    if (!mRefused.insert(origin).second) {
        return;
    }
    mGeneration++;
    SPDLOG_ERROR("Refusing the shader template {}: its trial {}; its programs are built from the framework's own "
                 "templates",
                 Shown(origin), TrialFault(verdict, mSettings));
    // The player is told once of each mod, however many of its templates are refused.
    if (mSettings.tell && mToldArchives.insert(origin.archive).second) {
        mSettings.tell(fmt::format("The shaders of \"{}\" are refused: their trial {}.",
                                   Corran::EscapeForLog(origin.archive), TrialFault(verdict, mSettings)));
    }
}

// Ends trials for the rest of this run, as nothing clears mLeftOut again. It locks mMutex itself,
// so it must be called without it. The first reason is the one logged and told.
void ShaderTrials::LeaveOut(const std::string& why, const std::string& told) {
    std::lock_guard lock(mMutex);
    if (mLeftOut) {
        return;
    }
    mLeftOut = true;
    mDrawnQueue.clear();
    mForeseenQueue.clear();
    SPDLOG_ERROR("The shaders of mods are not tried in this start: {}; their programs are built from the framework's "
                 "own templates",
                 why);
    if (mSettings.tell) {
        mSettings.tell(told);
    }
}

} // namespace Yarro
