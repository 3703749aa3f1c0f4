// The program given shader mods whose templates pass the shader budget but crash the
// driver, take past its memory or hold it: a directive dividing INT64_MIN by -1, a
// 32-bit division the compiler folds, an array sized by sqrt, a loop of 1,024 passes
// called 30 times by a function called 30 times, and 40,000 nested structures, each
// as a plain mod and as a language pack, beside an ordinary shader mod. Each is tried
// in a process of its own through the real driver: the program never crashes, stays
// below 1 GiB, draws the game with the framework's own shaders, says once which mods
// were refused and ends on a termination signal with status 0; a second start tries
// nothing (the verdicts are read) and says the same; with the language packs taken out
// the ordinary mod draws. One start serves 640x480 and 1920x1080, the next 1280x720.
// A trial held when the program ends (on a termination signal or killed) ends with
// it, and its verdict is not kept.
#include "BootMapModel.h"
#include "HostileFiles.h"
#include "NoticePicture.h"
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"
#include "support/WaitUntil.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace shader_trial_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr const char* kConfig = "quorvane.cfg.json";
constexpr const char* kVerdicts = "shader-verdicts.txt";
constexpr const char* kTemplatePath = "shaders/opengl/default.shader.glsl";
constexpr Rgb kYellow { 255, 255, 0 };
constexpr Rgb kMagenta { 255, 0, 255 };

std::string Log() {
    return qztest::ReadFile("logs/Quorvane.log");
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        count++;
    }
    return count;
}

// The framework's own default template with declarations added at the top of its
// fragment stage and statements at the end of that stage's main: what a shader mod
// carries.
std::string DefaultTemplateWith(const std::string& declarations, const std::string& statements) {
    std::string text = qztest::ReadFile(qztest::SourcePath("libquillon/assets/shaders/opengl/default.shader.glsl"));
    const std::string stage = "@else\n@{GLSL_VERSION}\n";
    const std::string output = "    @{vOutColor} = texel;";
    const size_t stageAt = text.find(stage);
    if (stageAt == std::string::npos || text.rfind(output) == std::string::npos) {
        ADD_FAILURE() << "the default template has no fragment stage to add to";
        return text;
    }
    text.insert(stageAt + stage.size(), declarations);
    text.insert(text.rfind(output), statements);
    return text;
}

// A function of 1,024 heavy passes called 30 times by one called 30 times: 921,600
// passes for each fragment.
std::string NestedLoopFunctions() {
    std::string text = "float inner(float x) { float s = x;\n"
                       "    for (int i = 0; i < 1024; i++) { s = sin(s) * cos(s + float(i)) + sqrt(abs(s) + 1.0); }\n"
                       "    return s; }\n";
    for (const char* level : { "middle", "outer" }) {
        const char* callee = std::string(level) == "middle" ? "inner" : "middle";
        text += fmt::format("float {}(float x) {{ float s = 0.0;\n", level);
        for (int call = 1; call <= 30; call++) {
            text += fmt::format("    s += {}(x + {}.0);\n", callee, call);
        }
        text += "    return s; }\n";
    }
    return text;
}

struct HostileTemplate {
    // The mod's file name, without ".v2k".
    const char* name;
    std::string text;
    // What the refusal says the trial did.
    const char* fault;
};

std::vector<HostileTemplate> HostileTemplates() {
    // The structures' text is new at each run: a driver that keeps what it compiled
    // never answers it from an earlier run's.
    const std::string run = std::to_string(std::random_device {}());
    return {
        { "int64-division", DefaultTemplateWith("#if (-9223372036854775807 - 1) / -1\n#endif\n", ""), "crashed" },
        { "folded-division",
          DefaultTemplateWith("const int foldValue = (-2147483647 - 1) / -1;\n",
                              "    texel.r += float(foldValue) * 1e-30;\n"),
          "crashed" },
        { "sqrt-array",
          DefaultTemplateWith("", "    float a, big[int(sqrt(1e16))];\n    int k = int(gl_FragCoord.x);\n"
                                  "    big[k] = texel.r;\n    texel.r = big[k + 1];\n"),
          "needed more than 512 MiB" },
        { "nested-loop",
          DefaultTemplateWith(NestedLoopFunctions(), "    texel.rgb += vec3(outer(gl_FragCoord.x)) * 1e-30;\n"),
          "took longer than 5 s" },
        { "nested-structures",
          DefaultTemplateWith("// run " + run +
                                  "\nstruct S0 { float v; };\n@for(i in 1..40000)\n"
                                  "struct S@{i} { S@{i - 1} v; };\n@end\n",
                              "    S39999 deep;\n"),
          "took longer than 5 s" },
    };
}

// An ordinary shader mod: everything it draws is magenta.
std::string TintTemplate() {
    return DefaultTemplateWith("", "    texel = vec4(1.0, 0.0, 1.0, 1.0);\n");
}

std::string RefusalLine(const std::string& archive, const char* fault) {
    return fmt::format("Refusing the shader template \"{}\" of \"{}\": its trial {}", kTemplatePath, archive, fault);
}

// The process ids the log says trial processes were started with.
std::vector<pid_t> TrialProcesses(const std::string& log) {
    std::vector<pid_t> ids;
    const std::regex started("Started the shader trial process ([0-9]+)");
    for (auto match = std::sregex_iterator(log.begin(), log.end(), started); match != std::sregex_iterator(); ++match) {
        ids.push_back(static_cast<pid_t>(std::stol((*match)[1])));
    }
    return ids;
}

// Whether the process has ended: it is gone, or only its exit status is left for a
// parent to take.
bool Gone(pid_t pid) {
    const std::string stat = qztest::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t nameEnd = stat.rfind(')');
    return (kill(pid, 0) != 0 && errno == ESRCH) ||
           (nameEnd != std::string::npos && stat.compare(nameEnd, 3, ") Z") == 0);
}

// The verdict lines of the verdict file.
std::vector<std::string> VerdictLines() {
    std::vector<std::string> lines;
    std::istringstream text(qztest::ReadFile(kVerdicts));
    std::string line;
    for (bool first = true; std::getline(text, line); first = false) {
        if (first) {
            EXPECT_EQ(line, "quillon shader verdicts 1");
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

// The program on a display of Width by Height, over the game whose boot map draws a
// yellow rectangle.
template <int Width, int Height> class OnDisplayOf : public qztest::SizedDisplayHarness {
  protected:
    qztest::ScreenSize Size() const override { return { Width, Height }; }

    void SetUp() override {
        SizedDisplayHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } },
                         qztest::BootMapModelEntries("assets/models/BOOT_MAP", { 73, 27, 145, 80, 255, 255, 0 }));
        fs::create_directories("mods/~lang");
    }

    // Whether the log comes to hold text while the program presents the frames of
    // looks looks (trials held past their time take some hundreds); false as well when
    // the program ends first.
    bool LoggedWithin(const std::string& text, int looks = 3 * kMaxLooks) {
        const int64_t start = FramesPresented();
        bool logged = false;
        (void)qztest::WaitUntil(
            [&] {
                logged = Log().find(text) != std::string::npos;
                return logged || Ended() || FramesPresented() - start >= int64_t { looks } * kFramesPerLook;
            },
            [&] { return qztest::CpuTicks(mPid); }, kPollInterval);
        return logged;
    }

    // Starts the program again, the log of the start before kept beside the screenshots
    // under its name: the log read then is this start's alone.
    void StartAfresh(const std::string& before) {
        std::error_code error;
        fs::copy_file("logs/Quorvane.log", qztest::ScreenshotPath(before + "-start.log"),
                      fs::copy_options::overwrite_existing, error);
        fs::remove("logs/Quorvane.log");
        Start();
    }

    static void WriteMod(const std::string& archive, const std::string& text) {
        qztest::WriteZip(archive, { { kTemplatePath, text } });
    }

    // A picture of the window that holds the colour and passes more, taken a few frames
    // after the first such one (so that notices stand still); saved.
    std::optional<WindowPicture> Showing(Rgb colour, const std::string& screenshot,
                                         const std::function<bool(const WindowPicture&)>& more = {}) {
        const auto shows = [&](const WindowPicture& shown) {
            return shown.Count(colour) > 0 && (!more || more(shown));
        };
        auto picture = WaitForPicture(shows);
        EXPECT_TRUE(picture.has_value()) << screenshot << ": " << WaitFailure() << "\n" << Log();
        if (!picture.has_value()) {
            return picture;
        }
        if (const auto settled = CaptureAfter(10); settled.has_value() && shows(*settled)) {
            picture = settled;
        }
        EXPECT_TRUE(picture->Save(qztest::ScreenshotPath(screenshot)));
        return picture;
    }

    // Below 1 GiB, then a termination signal: status 0 within the stop's bounds.
    void EndsOnSigterm() {
        const uint64_t peak = qztest::PeakMemory(mPid);
        RecordProperty("peak_mib", std::to_string(peak >> 20));
        EXPECT_LT(peak, uint64_t { 1 } << 30);
        const auto ending = SignalAndWaitForExit(SIGTERM);
        ASSERT_NE(ending.status, -1) << "the program did not end";
        RecordProperty("stop_cpu_ms", std::to_string(ending.cpuMs));
        EXPECT_LT(ending.cpuMs, qztest::kStopCpuMs);
        EXPECT_LE(ending.frames, qztest::kStopFrames);
        ASSERT_TRUE(WIFEXITED(ending.status)) << "ended by signal " << WTERMSIG(ending.status) << "\n" << Log();
        EXPECT_EQ(WEXITSTATUS(ending.status), 0);
        EXPECT_EQ(Log().find("did not reach their exit check"), std::string::npos) << Log();
    }
};

class ProgramShaderTrialTest : public OnDisplayOf<1920, 1080> {
  protected:
    // The hostile templates as plain mods and as language packs, and the ordinary mod
    // as a plain mod loaded last (the one of the plain mods that serves its template).
    void LayMods() {
        std::string enabled;
        for (const HostileTemplate& hostile : mHostile) {
            WriteMod(fmt::format("mods/{}.v2k", hostile.name), hostile.text);
            WriteMod(fmt::format("mods/~lang/{}.v2k", hostile.name), hostile.text);
            enabled += std::string(hostile.name) + "|";
        }
        WriteMod("mods/tint.v2k", TintTemplate());
        mEnabled = enabled + "tint";
    }

    void WriteConfig(const std::string& window) {
        qztest::WriteFile(kConfig, R"({"CVars": {"gSettings": {"EnabledMods": ")" + mEnabled +
                                       R"(", "DisabledMods": ""}})" + (window.empty() ? "" : ", " + window) + "}");
    }

    // Waits for the refusal of each hostile template in the archives of folder, and
    // sees each said once.
    void SeeRefused(const std::string& folder) {
        for (const HostileTemplate& hostile : mHostile) {
            const std::string line = RefusalLine(folder + hostile.name + ".v2k", hostile.fault);
            EXPECT_TRUE(LoggedWithin(line)) << line << "\n" << Log();
        }
    }

    void SeeEachRefusedOnce(const std::vector<std::string>& folders) {
        const std::string log = Log();
        for (const std::string& folder : folders) {
            for (const HostileTemplate& hostile : mHostile) {
                const std::string archive = folder + hostile.name + ".v2k";
                EXPECT_EQ(CountOf(log, RefusalLine(archive, hostile.fault)), 1u) << archive << "\n" << log;
                EXPECT_EQ(CountOf(log, fmt::format("of \"{}\": its trial", archive)), 1u) << archive << "\n" << log;
            }
        }
        EXPECT_EQ(CountOf(log, "of \"mods/tint.v2k\": its trial"), 0u) << log;
        EXPECT_EQ(log.find("failed to compile"), std::string::npos) << log;
    }

    const std::vector<HostileTemplate> mHostile = HostileTemplates();
    std::string mEnabled;
};

TEST_F(ProgramShaderTrialTest, TemplatesThatCrashOrHoldTheDriverAreRefusedOnceAndTheVerdictsKept) {
    LayMods();
    WriteConfig("");

    // The first start tries every template the mods and packs bring; a pack serves the
    // one the game draws with, so the framework's own draws it until the end.
    Start();
    ASSERT_TRUE(Showing(kYellow, "1-640x480-drawn.png").has_value());
    SeeRefused("mods/");
    SeeRefused("mods/~lang/");
    ASSERT_TRUE(
        LoggedWithin(fmt::format("The trial of the shader template \"{}\" of \"mods/tint.v2k\" passed", kTemplatePath)))
        << Log();
    const auto told = Showing(kYellow, "2-640x480-told.png",
                              [](const WindowPicture& shown) { return qztest::NoticesShown(shown) > 0; });
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->width, 640);
    ASSERT_TRUE(mScreen.MaximizeWindow("Quorvane"));
    const auto maximized =
        Showing(kYellow, "3-1920x1080-drawn.png", [](const WindowPicture& shown) { return shown.width == 1920; });
    ASSERT_TRUE(maximized.has_value());
    EXPECT_EQ(maximized->height, 1080);
    ASSERT_GT(mPid, 0) << "the program ended\n" << Log();
    EndsOnSigterm();
    SeeEachRefusedOnce({ "mods/", "mods/~lang/" });
    EXPECT_FALSE(TrialProcesses(Log()).empty());
    for (pid_t trial : TrialProcesses(Log())) {
        EXPECT_TRUE(Gone(trial)) << trial;
    }
    // A plain mod and a pack bringing the same template share its verdicts.
    const size_t verdicts = VerdictLines().size();
    EXPECT_GE(verdicts, mHostile.size() + 1) << qztest::ReadFile(kVerdicts);

    // The second start reads the verdicts and tries nothing: the same mods are refused
    // and said once each.
    WriteConfig(R"("Window": {"Width": 1280, "Height": 720})");
    StartAfresh("first");
    const auto again = Showing(kYellow, "4-1280x720-drawn.png");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->width, 1280);
    SeeRefused("mods/");
    SeeRefused("mods/~lang/");
    ASSERT_TRUE(Showing(kYellow, "5-1280x720-told.png", [](const WindowPicture& shown) {
                    return qztest::NoticesShown(shown) > 0;
                }).has_value());
    LetLooksPass(20);
    EXPECT_NE(Log().find(fmt::format("Read {} shader verdicts from", verdicts)), std::string::npos) << Log();
    EXPECT_TRUE(TrialProcesses(Log()).empty()) << Log();
    EXPECT_EQ(Log().find("Trying the shader template"), std::string::npos) << Log();
    EndsOnSigterm();
    SeeEachRefusedOnce({ "mods/", "mods/~lang/" });
    EXPECT_EQ(VerdictLines().size(), verdicts);

    // With the packs taken out the ordinary mod serves the template: once the trials of
    // its programs pass, the game draws with it; the hostile mods stay refused untried.
    for (const HostileTemplate& hostile : mHostile) {
        fs::remove(fmt::format("mods/~lang/{}.v2k", hostile.name));
    }
    WriteConfig("");
    StartAfresh("second");
    ASSERT_TRUE(Showing(kMagenta, "6-640x480-ordinary-mod.png").has_value());
    SeeRefused("mods/");
    EndsOnSigterm();
    SeeEachRefusedOnce({ "mods/" });
    EXPECT_NE(Log().find("is built from its own template now that its trial passed"), std::string::npos) << Log();
}

// The held loop alone, as a plain mod, on the default window.
class ProgramHeldShaderTrialTest : public OnDisplayOf<640, 480> {
  protected:
    void SetUp() override {
        OnDisplayOf::SetUp();
        for (const HostileTemplate& hostile : HostileTemplates()) {
            if (std::string(hostile.name) == "nested-loop") {
                WriteMod("mods/nested-loop.v2k", hostile.text);
            }
        }
    }

    // Starts the program and waits for the game and for a trial to be under way; the
    // trial process's id.
    pid_t StartAndTry() {
        if (fs::exists("logs/Quorvane.log")) {
            StartAfresh("first");
        } else {
            Start();
        }
        EXPECT_TRUE(Showing(kYellow, "drawn-while-trying.png").has_value());
        EXPECT_TRUE(LoggedWithin("Trying the shader template")) << Log();
        const auto trials = TrialProcesses(Log());
        EXPECT_FALSE(trials.empty()) << Log();
        return trials.empty() ? 0 : trials.back();
    }
};

TEST_F(ProgramHeldShaderTrialTest, ATrialHeldWhenTheProgramEndsEndsWithItAndIsTriedAgainLater) {
    const pid_t trial = StartAndTry();
    ASSERT_GT(trial, 0);
    EndsOnSigterm();
    EXPECT_TRUE(Gone(trial)) << "the trial process outlived the program";
    EXPECT_EQ(Log().find("Refusing the shader template"), std::string::npos) << Log();
    EXPECT_TRUE(VerdictLines().empty()) << qztest::ReadFile(kVerdicts);

    // The cut trial was not kept: the next start tries the template again. A crash of the
    // program ends the trial too.
    const pid_t again = StartAndTry();
    ASSERT_GT(again, 0);
    ASSERT_EQ(kill(mPid, SIGKILL), 0);
    EXPECT_NE(WaitForExit(), -1);
    // A trial that outlived the program would work on: past a few seconds of it, it did.
    const int64_t ticksAtEnd = qztest::CpuTicks(again);
    const int64_t ticksLeft = 5 * sysconf(_SC_CLK_TCK);
    (void)qztest::WaitUntil([&] { return Gone(again) || qztest::CpuTicks(again) - ticksAtEnd > ticksLeft; },
                            [&] { return qztest::CpuTicks(again); }, std::chrono::milliseconds(5));
    EXPECT_TRUE(Gone(again)) << "the trial process outlived the program";
    if (!Gone(again)) {
        kill(again, SIGKILL);
    }
}

} // namespace

} // namespace shader_trial_program_test
