// The shader trials over a stand-in for the trial process (tests/support/trial/):
// each way a trial can end gives its verdict, a refusal names the template and the
// mod once and refuses every program of that template, a trial held past its time or
// cut by a stop leaves no process behind, verdicts kept in the file spare a later
// start every trial while sources that change are tried again, and trials that cannot
// run leave the programs to the framework's own templates with one line.
#include "support/LogCapture.h"
#include "support/ProjectPaths.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "yarro/backends/gfx_shader_trials.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <future>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

namespace shader_trials_test {

namespace {

using namespace Yarro;
using Standing = ShaderTrials::Standing;
using namespace std::chrono_literals;

const ShaderTemplateOrigin kOrigin { "./mods/waves.v2k", "shaders/opengl/default.shader.glsl" };

// A request the stand-in answers by the first word of its fragment source.
ShaderTrialRequest Doing(const std::string& word, const std::string& rest = "") {
    return { "void main() {}\n", word + " " + rest, { { "aVtxPos", 4 } } };
}

// A clock the case moves.
struct MovedClock {
    std::atomic<int64_t> milliseconds { 0 };
    std::chrono::steady_clock::time_point Now() const {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(milliseconds.load()));
    }
};

class ShaderTrialsTest : public testing::Test {
  protected:
    ShaderTrialSettings Settings() {
        ShaderTrialSettings settings;
        settings.helper = qztest::BuildPath("tests/fake-shader-trial");
        settings.verdicts = "shader-verdicts.txt";
        settings.build = "build 1";
        settings.processorLimit = 200ms;
        settings.clockLimit = 10s;
        settings.budget = 600s;
        settings.tell = [this](const std::string& line) {
            std::lock_guard lock(mToldMutex);
            mTold.push_back(line);
        };
        settings.now = [this] { return mClock.Now(); };
        return settings;
    }

    std::unique_ptr<ShaderTrials> Make(ShaderTrialSettings settings) {
        return std::make_unique<ShaderTrials>(std::move(settings), "fake driver");
    }
    std::unique_ptr<ShaderTrials> Make() { return Make(Settings()); }

    // The standing once the trial of sources came to an end.
    Standing Tried(ShaderTrials& trials, const ShaderTrialRequest& sources,
                   const ShaderTemplateOrigin& origin = kOrigin, ShaderTrialUse use = ShaderTrialUse::Drawn) {
        const Standing first = trials.Consider(origin, sources, use);
        if (first != Standing::Waiting) {
            return first;
        }
        EXPECT_TRUE(qztest::WaitUntil([&] { return trials.Idle(); }, [this] { return Progress(); }, 1ms));
        return trials.Consider(origin, sources, use);
    }

    // The progress of the trials: what they logged, each start of a process, trial and
    // verdict one step. A trial held on (its limits not kept) makes none, however long
    // the trials' thread keeps looking at it.
    int64_t Progress() const { return static_cast<int64_t>(log.Messages().size()); }

    std::vector<std::string> Told() {
        std::lock_guard lock(mToldMutex);
        return mTold;
    }

    // The process ids the log says trial processes were started with.
    std::vector<pid_t> Started() const {
        std::vector<pid_t> ids;
        const std::regex started("Started the shader trial process ([0-9]+)");
        for (const std::string& text : log.Texts()) {
            std::smatch match;
            if (std::regex_search(text, match, started)) {
                ids.push_back(static_cast<pid_t>(std::stol(match[1])));
            }
        }
        return ids;
    }

    static bool Gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

    // Leaves the trials writing a request far larger than a pipe holds to a process that
    // answered the one before and reads no more: a trial held until the clock moves
    // keeps both queued behind it, so that one process takes them one after the other.
    void WriteToADeafProcess(ShaderTrials& trials) {
        EXPECT_EQ(trials.Consider(kOrigin, Doing("sleep"), ShaderTrialUse::Drawn), Standing::Waiting);
        ASSERT_TRUE(qztest::WaitUntil([&] { return log.Contains("Trying the shader template"); },
                                      [this] { return Progress(); }, 1ms));
        EXPECT_EQ(trials.Consider(kDeaf, Doing("deaf"), ShaderTrialUse::Drawn), Standing::Waiting);
        EXPECT_EQ(trials.Consider(kLarge, Doing("pass", std::string(size_t { 8 } << 20, 'x')), ShaderTrialUse::Drawn),
                  Standing::Waiting);
        mClock.milliseconds += 10001;
        ASSERT_TRUE(qztest::WaitUntil([&] { return log.Contains("of \"" + kLarge.archive + "\" in process"); },
                                      [this] { return Progress(); }, 1ms));
    }

    const ShaderTemplateOrigin kDeaf { "./mods/deaf.v2k", kOrigin.path };
    const ShaderTemplateOrigin kLarge { "./mods/large.v2k", kOrigin.path };

    qztest::TempDir dir;
    qztest::LogCapture log;
    MovedClock mClock;
    std::mutex mToldMutex;
    std::vector<std::string> mTold;
};

TEST_F(ShaderTrialsTest, EachEndOfATrialGivesItsVerdictAndARefusalIsToldOnceNamingTheMod) {
    const struct {
        const char* word;
        Standing standing;
        const char* fault;
    } cases[] = {
        { "pass", Standing::Passed, "" },
        { "chatter", Standing::Passed, "" },
        { "fail", Standing::Refused, "did not compile" },
        { "crash", Standing::Refused, "crashed" },
        { "vanish", Standing::Refused, "crashed" },
        { "memory", Standing::Refused, "needed more than 512 MiB" },
        { "spin", Standing::Refused, "took longer than 0.2 s" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.word);
        mTold.clear();
        log.Clear();
        const ShaderTemplateOrigin origin { "./mods/~lang/" + std::string(entry.word) + ".v2k", kOrigin.path };
        const auto trials = Make();
        EXPECT_EQ(Tried(*trials, Doing(entry.word), origin), entry.standing) << log.Text();
        if (entry.standing == Standing::Refused) {
            const std::vector<std::string> told = { "The shaders of \"" + origin.archive +
                                                    "\" are refused: their trial " + entry.fault + "." };
            EXPECT_EQ(Told(), told);
            EXPECT_TRUE(trials->Refuses(origin));
            // Every other program of the template is refused without a trial, and the mod
            // is told of no more, another template of it refused too.
            EXPECT_EQ(trials->Consider(origin, Doing("pass", "another pair"), ShaderTrialUse::Drawn),
                      Standing::Refused);
            EXPECT_EQ(Tried(*trials, Doing("crash", "another template"), { origin.archive, "shaders/other.glsl" }),
                      Standing::Refused);
            EXPECT_EQ(Told().size(), 1u);
        } else {
            EXPECT_TRUE(Told().empty());
            EXPECT_FALSE(trials->Refuses(origin));
        }
        trials->Stop();
        for (pid_t pid : Started()) {
            EXPECT_TRUE(Gone(pid)) << pid;
        }
    }
}

TEST_F(ShaderTrialsTest, TheTrialsAfterOneThatEndsItsProcessRunInAFreshOne) {
    const auto trials = Make();
    const ShaderTemplateOrigin other { "./mods/other.v2k", kOrigin.path };
    const ShaderTemplateOrigin third { "./mods/third.v2k", kOrigin.path };
    EXPECT_EQ(trials->Consider(kOrigin, Doing("crash"), ShaderTrialUse::Drawn), Standing::Waiting);
    EXPECT_EQ(trials->Consider(other, Doing("spin"), ShaderTrialUse::Drawn), Standing::Waiting);
    EXPECT_EQ(Tried(*trials, Doing("pass"), third), Standing::Passed) << log.Text();
    EXPECT_TRUE(trials->Refuses(kOrigin));
    EXPECT_TRUE(trials->Refuses(other));
    EXPECT_EQ(Started().size(), 3u) << log.Text();
}

TEST_F(ShaderTrialsTest, TheSameSourcesOfTwoTemplatesAreTriedOnceAndTheVerdictRefusesBoth) {
    const auto trials = Make();
    const ShaderTemplateOrigin pack { "./mods/~lang/waves.v2k", kOrigin.path };
    EXPECT_EQ(trials->Consider(kOrigin, Doing("crash"), ShaderTrialUse::Foreseen), Standing::Waiting);
    EXPECT_EQ(trials->Consider(pack, Doing("crash"), ShaderTrialUse::Foreseen), Standing::Waiting);
    ASSERT_TRUE(qztest::WaitUntil([&] { return trials->Idle(); }, [this] { return Progress(); }, 1ms));
    // Neither asks again: the one verdict refuses both.
    EXPECT_TRUE(trials->Refuses(kOrigin));
    EXPECT_TRUE(trials->Refuses(pack));
    EXPECT_EQ(Told().size(), 2u);
    EXPECT_EQ(log.CountContaining(spdlog::level::info, "Trying the shader template"), 1u) << log.Text();
}

TEST_F(ShaderTrialsTest, ATrialHeldWithoutWorkingIsEndedWhenItsClockRunsOut) {
    const auto trials = Make();
    EXPECT_EQ(trials->Consider(kOrigin, Doing("sleep"), ShaderTrialUse::Drawn), Standing::Waiting);
    ASSERT_TRUE(qztest::WaitUntil([&] { return log.Contains("Trying the shader template"); },
                                  [this] { return Progress(); }, 1ms));
    // It uses no processor time: only the clock ends it.
    mClock.milliseconds += 10001;
    EXPECT_EQ(Tried(*trials, Doing("sleep")), Standing::Refused) << log.Text();
    EXPECT_TRUE(log.Contains("took longer than 0.2 s (0 ms of processor time in 10001 ms)")) << log.Text();
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_TRUE(Gone(Started()[0]));
}

TEST_F(ShaderTrialsTest, AStopEndsTheTrialRunningAndLeavesNoVerdictOfIt) {
    ShaderTrialSettings settings = Settings();
    settings.processorLimit = 3600s;
    auto trials = Make(settings);
    EXPECT_EQ(trials->Consider(kOrigin, Doing("spin"), ShaderTrialUse::Drawn), Standing::Waiting);
    EXPECT_EQ(trials->Consider(kOrigin, Doing("pass"), ShaderTrialUse::Drawn), Standing::Waiting);
    ASSERT_TRUE(qztest::WaitUntil([&] { return log.Contains("Trying the shader template"); },
                                  [this] { return Progress(); }, 1ms));
    auto stopped = std::async(std::launch::async, [&] { trials->Stop(); });
    ASSERT_EQ(stopped.wait_for(qztest::kStallGuard), std::future_status::ready) << "the stop waited on the trial";
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_TRUE(Gone(Started()[0]));
    EXPECT_FALSE(trials->Refuses(kOrigin));
    trials.reset();
    // Neither the one cut nor the one left is kept: the next start tries both.
    log.Clear();
    const auto next = Make();
    EXPECT_EQ(Tried(*next, Doing("pass")), Standing::Passed);
    EXPECT_EQ(Started().size(), 1u);
}

TEST_F(ShaderTrialsTest, AStopEndsTheWriteOfARequestThatTheTrialProcessDoesNotRead) {
    ShaderTrialSettings settings = Settings();
    settings.processorLimit = 3600s;
    auto trials = Make(settings);
    ASSERT_NO_FATAL_FAILURE(WriteToADeafProcess(*trials));
    auto stopped = std::async(std::launch::async, [&] { trials->Stop(); });
    ASSERT_EQ(stopped.wait_for(qztest::kStallGuard), std::future_status::ready) << "the stop waited on the write";
    for (pid_t pid : Started()) {
        EXPECT_TRUE(Gone(pid)) << pid;
    }
    EXPECT_FALSE(trials->Refuses(kLarge));
}

TEST_F(ShaderTrialsTest, ARequestTheTrialProcessDoesNotTakeWithinTheClocksLimitIsHeld) {
    const auto trials = Make();
    ASSERT_NO_FATAL_FAILURE(WriteToADeafProcess(*trials));
    ASSERT_TRUE(qztest::WaitUntil(
        [&] {
            mClock.milliseconds += 10001;
            return trials->Idle();
        },
        [this] { return Progress(); }, 1ms));
    EXPECT_TRUE(trials->Refuses(kLarge));
    EXPECT_TRUE(log.Contains("took longer than 0.2 s (it took no request)")) << log.Text();
}

TEST_F(ShaderTrialsTest, AVerdictKeptSparesTheNextStartItsTrialAndChangedSourcesAreTriedAgain) {
    {
        const auto first = Make();
        EXPECT_EQ(first->Consider(kOrigin, Doing("pass"), ShaderTrialUse::Drawn), Standing::Waiting);
        EXPECT_EQ(Tried(*first, Doing("crash"), { "./mods/bad.v2k", "shaders/bad.glsl" }), Standing::Refused);
        EXPECT_EQ(first->Consider(kOrigin, Doing("pass"), ShaderTrialUse::Drawn), Standing::Passed);
    }
    ASSERT_EQ(Started().size(), 1u) << "one process tries both";
    log.Clear();
    mTold.clear();
    {
        const auto second = Make();
        EXPECT_EQ(second->Consider(kOrigin, Doing("pass"), ShaderTrialUse::Drawn), Standing::Passed);
        EXPECT_EQ(second->Consider({ "./mods/bad.v2k", "shaders/bad.glsl" }, Doing("crash"), ShaderTrialUse::Drawn),
                  Standing::Refused);
        // Refused at this start as well, and told once again.
        EXPECT_EQ(Told().size(), 1u);
        EXPECT_TRUE(second->Idle());
        EXPECT_TRUE(Started().empty()) << log.Text();
        // A change of one byte is tried.
        EXPECT_EQ(Tried(*second, Doing("pass", "changed")), Standing::Passed);
        EXPECT_EQ(Started().size(), 1u);
    }
}

TEST_F(ShaderTrialsTest, AVerdictHoldsForItsDriverAndBuildAlone) {
    const auto trials = Make();
    const ShaderTrialRequest sources = Doing("pass");
    ShaderTrialSettings otherBuild = Settings();
    otherBuild.build = "build 2";
    ShaderTrialRequest otherLayout = sources;
    otherLayout.attributes[0].floats = 3;
    ShaderTrialRequest stagesSwapped = sources;
    std::swap(stagesSwapped.vertexSource, stagesSwapped.fragmentSource);
    const ShaderSourceHash hash = trials->HashOf(sources);
    EXPECT_EQ(ShaderTrials(Settings(), "fake driver").HashOf(sources), hash);
    EXPECT_NE(ShaderTrials(Settings(), "another driver").HashOf(sources), hash);
    EXPECT_NE(ShaderTrials(otherBuild, "fake driver").HashOf(sources), hash);
    EXPECT_NE(trials->HashOf(otherLayout), hash);
    EXPECT_NE(trials->HashOf(stagesSwapped), hash);
}

TEST_F(ShaderTrialsTest, AForeseenTemplateThatDoesNotCompileIsNotRefused) {
    const auto trials = Make();
    EXPECT_EQ(Tried(*trials, Doing("fail"), kOrigin, ShaderTrialUse::Foreseen), Standing::Waiting);
    EXPECT_FALSE(trials->Refuses(kOrigin));
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(Tried(*trials, Doing("crash"), kOrigin, ShaderTrialUse::Foreseen), Standing::Refused);
    EXPECT_EQ(Told().size(), 1u);
}

TEST_F(ShaderTrialsTest, TrialsThatCannotRunLeaveTheProgramsWaitingAndSaySoOnce) {
    const struct {
        const char* name;
        std::string helper;
        const char* driver;
        const char* logged;
    } cases[] = {
        { "no helper", "no-such-trial-program", nullptr, "cannot be started" },
        { "another driver", "", "another driver", "is on the driver \"another driver\"" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        mTold.clear();
        log.Clear();
        ShaderTrialSettings settings = Settings();
        if (!entry.helper.empty()) {
            settings.helper = entry.helper;
        }
        if (entry.driver != nullptr) {
            setenv("QZ_FAKE_TRIAL_DRIVER", entry.driver, 1);
        }
        const auto trials = Make(settings);
        EXPECT_EQ(Tried(*trials, Doing("pass")), Standing::Waiting);
        EXPECT_EQ(Tried(*trials, Doing("pass", "another")), Standing::Waiting);
        unsetenv("QZ_FAKE_TRIAL_DRIVER");
        EXPECT_TRUE(log.Contains(entry.logged)) << log.Text();
        EXPECT_EQ(Told().size(), 1u);
        EXPECT_LE(Started().size(), 1u);
        EXPECT_FALSE(trials->Refuses(kOrigin));
    }
}

TEST_F(ShaderTrialsTest, TrialsPastTheBudgetOfTheStartAreLeftForALaterOne) {
    ShaderTrialSettings settings = Settings();
    settings.budget = 1000ms;
    const auto trials = Make(settings);
    EXPECT_EQ(Tried(*trials, Doing("pass")), Standing::Passed);
    mClock.milliseconds += 1000;
    EXPECT_EQ(Tried(*trials, Doing("pass", "second")), Standing::Waiting);
    EXPECT_TRUE(log.Contains("the trials of this start took their 1 s")) << log.Text();
    EXPECT_EQ(Told().size(), 1u);
}

} // namespace

} // namespace shader_trials_test
