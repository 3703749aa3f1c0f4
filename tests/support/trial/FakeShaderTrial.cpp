// A shader trial process of the tests' own (the real one is in libquillon/trial/): for
// each request it does what its fragment source says: the word after "trial:" in it, else its
// first word: "pass", "fail", "crash"
// (a fault), "spin" (works forever), "sleep" (waits forever), "memory" (says it ran
// out), "vanish" (ends without a word), "chatter" (writes a megabyte to each stream,
// then passes), "deaf" (passes, then reads no more). It says it is on the driver its environment's QZ_FAKE_TRIAL_DRIVER
// names ("fake driver" without one), and answers as the helper does
// (gfx_shader_trial_protocol.h).
#include "yarro/backends/gfx_shader_trial_protocol.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

void Say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

bool ReadInput(void* data, size_t size) {
    return std::fread(data, 1, size, stdin) == size;
}

} // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 2 || getppid() != static_cast<pid_t>(std::strtol(argv[1], nullptr, 10))) {
        return 5;
    }
    const char* driver = std::getenv("QZ_FAKE_TRIAL_DRIVER");
    Say(Yarro::FormatShaderTrialAnswer(
        { Yarro::ShaderTrialAnswerKind::Driver, driver != nullptr ? driver : "fake driver" }));
    for (;;) {
        std::string error;
        const auto request = Yarro::ReadShaderTrialRequest(ReadInput, error);
        if (!request.has_value()) {
            return error.empty() ? 0 : 2;
        }
        const std::string& source = request->fragmentSource;
        const size_t marked = source.find("trial:");
        const size_t start = marked == std::string::npos ? 0 : marked + 6;
        const std::string word = source.substr(start, source.find_first_of(" \n", start) - start);
        if (word == "fail") {
            Say(Yarro::FormatShaderTrialAnswer({ Yarro::ShaderTrialAnswerKind::Failed, "0:1: no such thing" }));
        } else if (word == "crash") {
            std::raise(SIGSEGV);
        } else if (word == "spin") {
            for (volatile uint64_t turn = 0;; turn = turn + 1) {
            }
        } else if (word == "sleep") {
            for (;;) {
                pause();
            }
        } else if (word == "memory") {
            Say(Yarro::FormatShaderTrialAnswer({ Yarro::ShaderTrialAnswerKind::OutOfMemory, {} }));
            return Yarro::kShaderTrialOutOfMemoryStatus;
        } else if (word == "vanish") {
            return 0;
        } else if (word == "deaf") {
            Say(Yarro::FormatShaderTrialAnswer({ Yarro::ShaderTrialAnswerKind::Passed, {} }));
            for (;;) {
                pause();
            }
        } else {
            if (word == "chatter") {
                const std::string noise(size_t { 1 } << 20, 'x');
                std::fwrite(noise.data(), 1, noise.size(), stderr);
                Say(noise);
                Say("\n");
            }
            Say(Yarro::FormatShaderTrialAnswer({ Yarro::ShaderTrialAnswerKind::Passed, {} }));
        }
    }
}
