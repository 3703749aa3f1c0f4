// A termination or interrupt signal requests the stop that the program's loops and
// long reads look at, and leaves the process running.
#include "corran/utils/StopRequest.h"

#include <gtest/gtest.h>

#include <csignal>

namespace stop_request_test {

namespace {

TEST(StopRequest, ATerminationOrInterruptSignalRequestsTheStopInsteadOfEndingTheProcess) {
    Corran::InstallStopSignalHandlers();
    for (const int signal : { SIGTERM, SIGINT }) {
        Corran::ClearStopRequest();
        EXPECT_FALSE(Corran::IsStopRequested());
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(Corran::IsStopRequested()) << signal;
        EXPECT_EQ(Corran::StopSignal(), signal);
    }
    Corran::ClearStopRequest();
    EXPECT_EQ(Corran::StopSignal(), 0);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

} // namespace

}  // namespace stop_request_test
