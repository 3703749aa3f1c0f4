// A box program for the error box process's cases: tied to its parent as the real one
// is, it writes its process id and the message it was handed to the file that
// QZTEST_BOX_RECORD names ("<pid>\n<title>\0<text>", replaced whole), then ends, or
// with QZTEST_BOX_HOLD set waits as an open box does until a signal ends it.
#include "corran/utils/ErrorBoxMessage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* record = std::getenv("QZTEST_BOX_RECORD");
    if (argc != 3 || record == nullptr) {
        return 2;
    }
    if (!Corran::TieToParentProcess(static_cast<pid_t>(std::strtol(argv[1], nullptr, 10)))) {
        return 1;
    }
    std::string title;
    std::string text;
    if (!Corran::ReadErrorBoxMessage(static_cast<int>(std::strtol(argv[2], nullptr, 10)), title, text)) {
        return 3;
    }
    const std::string partial = std::string(record) + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << getpid() << '\n' << title << '\0' << text;
    }
    std::rename(partial.c_str(), record);
    if (std::getenv("QZTEST_BOX_HOLD") != nullptr) {
        for (;;) {
            pause();
        }
    }
    return 0;
}
