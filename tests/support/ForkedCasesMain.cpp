// The test programs whose cases boot the whole game: the game's state lives for the
// process, so every selected case runs in a child process of its own, forked before
// anything has booted. One run of the program (one CTest entry per suite) still runs
// many cases, without paying the program's start-up once per case. --gtest_repeat
// repeats the selection here, each case again in a fresh child. A failing case
// shows its own GoogleTest output; the parent ends with the list of those that failed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// GoogleTest's wildcard match: '*' any run of characters, '?' one character.
bool MatchesPattern(const char* pattern, const char* name) {
    for (; *pattern != '\0'; pattern++, name++) {
        if (*pattern == '*') {
            for (const char* rest = name;; rest++) {
                if (MatchesPattern(pattern + 1, rest)) {
                    return true;
                }
                if (*rest == '\0') {
                    return false;
                }
            }
        }
        if (*name == '\0' || (*pattern != '?' && *pattern != *name)) {
            return false;
        }
    }
    return *name == '\0';
}

bool MatchesAnyOf(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    while (start <= patterns.size()) {
        const size_t end = std::min(patterns.find(':', start), patterns.size());
        if (MatchesPattern(patterns.substr(start, end - start).c_str(), name.c_str())) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The filter "positive[-negative]", each a ':'-separated list of patterns; an empty
// positive part selects everything.
bool Selected(const std::string& filter, const std::string& name) {
    const size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
    return (positive.empty() || MatchesAnyOf(positive, name)) && (negative.empty() || !MatchesAnyOf(negative, name));
}

bool Disabled(const testing::TestSuite& suite, const testing::TestInfo& info) {
    return std::string(suite.name()).rfind("DISABLED_", 0) == 0 || std::string(info.name()).rfind("DISABLED_", 0) == 0;
}

std::vector<std::string> SelectedCases() {
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool runDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
    std::vector<std::string> cases;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); s++) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); t++) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string name = std::string(suite.name()) + "." + info.name();
            if ((runDisabled || !Disabled(suite, info)) && Selected(filter, name)) {
                cases.push_back(name);
            }
        }
    }
    return cases;
}

// Runs one case in a child; true when it passed.
bool RunInChild(const std::string& name) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        GTEST_FLAG_SET(filter, name);
        // A second boot in one process would wait forever for the first one's threads.
        GTEST_FLAG_SET(repeat, 1);
        std::exit(RUN_ALL_TESTS());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("waitpid");
            return false;
        }
    }
    if (WIFSIGNALED(status)) {
        std::printf("[  FORKED  ] %s ended by signal %d\n", name.c_str(), WTERMSIG(status));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const std::vector<std::string> cases = SelectedCases();
    // A negative count repeats until stopped, as GoogleTest's own.
    const int repeat = GTEST_FLAG_GET(repeat);
    std::vector<std::string> failed;
    size_t runs = 0;
    for (int round = 0; repeat < 0 || round < std::max(repeat, 1); round++) {
        for (const std::string& name : cases) {
            runs++;
            if (!RunInChild(name)) {
                failed.push_back(name);
            }
        }
    }
    std::printf("[  FORKED  ] %zu case runs, each in a process of its own; %zu failed\n", runs, failed.size());
    for (const std::string& name : failed) {
        std::printf("[  FAILED  ] %s\n", name.c_str());
    }
    return failed.empty() ? 0 : 1;
}
