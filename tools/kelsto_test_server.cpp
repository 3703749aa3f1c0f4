// kelsto-test-server [--port N]: the co-op tests' room server (tests/support), on
// 127.0.0.1 at port N or a free one. It prints "listening on 127.0.0.1 port N" once it
// accepts connections and runs until SIGINT or SIGTERM. For trying the co-op client by
// hand on one machine; it never listens beyond this machine.
#include "support/KelstoTestServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    long port = 0;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: kelsto-test-server [--port N]\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || port < 0 || port > 0xFFFF) {
                std::fprintf(stderr, "kelsto-test-server: --port wants a number from 0 to 65535\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: kelsto-test-server [--port N]\n");
            return 2;
        }
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    qztest::KelstoTestServer server;
    if (!server.Start(static_cast<uint16_t>(port))) {
        return 1;
    }
    std::printf("listening on 127.0.0.1 port %u\n", server.Port());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
