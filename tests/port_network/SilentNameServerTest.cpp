// Disable, and the client's end at quit, while the system's resolver waits on a name
// server that never answers: a real lookup (the C library's) of the room server's host
// against our own name server on a loopback address, which reads every query and
// answers none, in a mount namespace whose resolv.conf names it.
#include "CoopFixture.h"
#include "support/BoundedCall.h"
#include "support/FakeGameServices.h"
#include "support/ManualClock.h"
#include "support/SilentNameServer.h"

#include <chrono>
#include <memory>

namespace qztest {
namespace silent_name_server_test {

namespace {

constexpr const char* kHost = "rooms.quorvane-coop.test";
constexpr const char* kLetGo = "[Network] Disabled while looking up the room server's host; the lookup is let go";
// Hang guards, far past what they guard: the query on its way, and Disable (meant for
// half a second; the resolver waits 30 s).
constexpr auto kQueryGuard = std::chrono::seconds(20);
constexpr auto kDisableGuard = std::chrono::seconds(5);

class SilentNameServerTest : public CoopTest, public testing::WithParamInterface<bool> {
  protected:
    FakeGameServices mGame;
    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
};

TEST_P(SilentNameServerTest, CoopEndsAtOnceWhileTheNameServerNeverAnswers) {
    const bool quit = GetParam();
    SilentNameServer names;
    if (!names.Start()) {
        GTEST_SKIP() << "no name server of our own here: " << names.Error();
    }
    CVarSetString("gRemote.Kelsto.Host", kHost);
    CVarSetInteger("gRemote.Kelsto.Port", mServer.Port());
    CVarSetString("gRemote.Kelsto.RoomId", "test-room");
    auto client = std::make_unique<Kelsto>(mClock);

    const bool inside = names.RunWhereNamesGoToIt([&] {
        client->Enable();
        const auto giveUp = std::chrono::steady_clock::now() + kQueryGuard;
        while (names.Queries() == 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(names.Queries(), 1u) << "the lookup never asked the name server";
        BoundedCall ending([&] {
            if (quit) {
                client.reset();
            } else {
                client->Disable();
            }
        });
        EXPECT_TRUE(ending.ReturnedWithin(kDisableGuard)) << "co-op waited for the name server";
    });
    if (!inside) {
        GTEST_SKIP() << "no mount namespace of our own here: " << names.Error();
    }
    EXPECT_EQ(mLog.Count(spdlog::level::info, kLetGo), 1u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Network] SDLNet_ResolveHost"), 0u)
        << "the lookup ended before co-op did";
    EXPECT_EQ(names.Queries(), 1u);
    EXPECT_EQ(mServer.AcceptedCount(), 0u);
    if (client != nullptr) {
        EXPECT_FALSE(client->IsEnabled());
        EXPECT_EQ(client->GetUnfoundHost(), "");
        Game_DrainGameThreadTasks();
        client.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(DisableOrQuit, SilentNameServerTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Quit" : "Disable"; });

} // namespace

} // namespace silent_name_server_test
} // namespace qztest
