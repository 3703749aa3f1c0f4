#include "worlds/ChildRuns.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace benchworld {
namespace {

constexpr const char kRepetitionsFlag[] = "--benchmark_repetitions=";
constexpr int kMaxRepetitions = 100;

// The write end of the pipe to the parent, in a child.
int sReportTo = -1;
volatile sig_atomic_t sChild = 0;

// Ends the running child at once (its game may be stuck in a wait), then the parent as
// SIGTERM would have.
void OnTerminate(int signal) {
    if (sChild > 0) {
        kill(static_cast<pid_t>(sChild), SIGKILL);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

// Takes --benchmark_repetitions=N out of the arguments, since the library would repeat a
// scene in one process; 1 without it, 0 when N is not a whole number from 1 to 100.
int TakeRepetitions(int& argc, char** argv) {
    int repetitions = 1;
    int kept = 1;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], kRepetitionsFlag, sizeof(kRepetitionsFlag) - 1) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* text = argv[i] + sizeof(kRepetitionsFlag) - 1;
        const char* end = text + std::strlen(text);
        const auto [rest, error] = std::from_chars(text, end, repetitions);
        if (error != std::errc() || rest != end || repetitions < 1 || repetitions > kMaxRepetitions) {
            std::fprintf(stderr, "%s'%s': give a whole number from 1 to %d\n", kRepetitionsFlag, text, kMaxRepetitions);
            return 0;
        }
    }
    argc = kept;
    return repetitions;
}

// Everything the child wrote to fd until it closed it.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}

// Blocks SIGTERM while alive: one that comes meanwhile is handled once it ends.
class HeldTerminate {
  public:
    HeldTerminate() {
        sigset_t terminate;
        sigemptyset(&terminate);
        sigaddset(&terminate, SIGTERM);
        sigprocmask(SIG_BLOCK, &terminate, &mBefore);
    }
    ~HeldTerminate() { sigprocmask(SIG_SETMASK, &mBefore, nullptr); }
    HeldTerminate(const HeldTerminate&) = delete;
    HeldTerminate& operator=(const HeldTerminate&) = delete;

  private:
    sigset_t mBefore;
};

// Runs the scene in a child; its reported figures are added to figures when it passed.
// False when the child failed.
bool RunInAChild(const Scene& scene, std::map<std::string, std::vector<double>>& figures) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    std::fflush(nullptr);
    pid_t child = -1;
    {
        // A SIGTERM between the fork and the parent's noting the child would leave the
        // child running, so the signal waits until the handler can see it.
        const HeldTerminate held;
        child = fork();
        if (child == 0) {
            struct sigaction standard {};
            standard.sa_handler = SIG_DFL;
            sigaction(SIGTERM, &standard, nullptr);
        } else if (child > 0) {
            sChild = child;
        }
    }
    if (child == 0) {
        close(pipeEnds[0]);
        sReportTo = pipeEnds[1];
        scene.configure(benchmark::RegisterBenchmark(scene.name, scene.run));
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        std::fflush(nullptr);
        _exit(0);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return false;
    }
    // The child's figures are a few lines, well within the pipe's buffer until it ends.
    std::istringstream lines(ReadAll(pipeEnds[0]));
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) != child) {
        if (errno != EINTR) {
            sChild = 0;
            return false;
        }
    }
    sChild = 0;
    // A killed or failed child's figures may be part of a run: they are left out.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    std::string figure;
    double value = 0.0;
    while (lines >> figure >> value) {
        figures[figure].push_back(value);
    }
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// The summary counts the repetitions whose figures it gives, and tells of those that failed.
void PrintSummary(const char* scene, int passed, int failed,
                  const std::map<std::string, std::vector<double>>& figures) {
    if (figures.empty()) {
        return;
    }
    std::printf("%s over %d repetition%s", scene, passed, passed == 1 ? "" : "s");
    if (failed > 0) {
        std::printf(" (%d more failed)", failed);
    }
    std::printf(": median [least, most]\n");
    for (const auto& [figure, values] : figures) {
        const auto [least, most] = std::minmax_element(values.begin(), values.end());
        std::printf("  %-16s %12.3f [%.3f, %.3f]\n", figure.c_str(), Median(values), *least, *most);
    }
    std::fflush(stdout);
}

} // namespace

void Report(const char* figure, double value) {
    if (sReportTo < 0) {
        return;
    }
    char line[128];
    const int length = std::snprintf(line, sizeof(line), "%s %.17g\n", figure, value);
    if (length > 0 && write(sReportTo, line, static_cast<size_t>(length)) < 0) {
        std::perror("a figure for the summary");
    }
}

int RunEachInAChild(int argc, char** argv, const std::vector<Scene>& scenes) {
    const int repetitions = TakeRepetitions(argc, argv);
    if (repetitions == 0) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    struct sigaction terminate {};
    terminate.sa_handler = OnTerminate;
    sigaction(SIGTERM, &terminate, nullptr);
    bool allPassed = true;
    for (const Scene& scene : scenes) {
        std::map<std::string, std::vector<double>> figures;
        int failed = 0;
        for (int run = 0; run < repetitions; run++) {
            if (!RunInAChild(scene, figures)) {
                std::fprintf(stderr, "%s: its process failed\n", scene.name);
                failed++;
            }
        }
        PrintSummary(scene.name, repetitions - failed, failed, figures);
        allPassed = allPassed && failed == 0;
    }
    return allPassed ? 0 : 1;
}

} // namespace benchworld
