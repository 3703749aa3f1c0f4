// The tests' own link between a client and a server, on a clock the case moves: it
// carries no more than its rate allows for the time that passed, nothing while it
// stands still, a half-close once the bytes before it have passed, and after a cut
// resets each new connection until it is restored.
#include "support/LoopbackAddress.h"
#include "support/ManualClock.h"
#include "support/ThrottledLink.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace qztest {
namespace throttled_link_test {

namespace {

constexpr int64_t kTenthNs = 100'000'000;
constexpr uint64_t kRate = 10'000;

// A socket of the case's, closed with it.
struct Socket {
    explicit Socket(int descriptor = -1) : fd(descriptor) {}
    ~Socket() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int fd;
};

// Connects to the port; -1 when refused.
int Connect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads what waits; -1 once the peer closed or reset, else the bytes read.
ssize_t Drain(int fd, std::string& into) {
    ssize_t total = 0;
    char block[4096];
    for (;;) {
        const ssize_t count = ::recv(fd, block, sizeof(block), MSG_DONTWAIT);
        if (count > 0) {
            into.append(block, static_cast<size_t>(count));
            total += count;
            continue;
        }
        return count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) ? -1 : total;
    }
}

class ThrottledLinkTest : public testing::Test {
  protected:
    void SetUp() override {
        mListener.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = LoopbackAddress(0);
        socklen_t length = sizeof(address);
        ASSERT_EQ(::bind(mListener.fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        ASSERT_EQ(::listen(mListener.fd, 4), 0);
        ASSERT_EQ(::getsockname(mListener.fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        mLink = std::make_unique<ThrottledLink>(ntohs(address.sin_port), mClock);
        ASSERT_TRUE(mLink->Start());
    }

    // A client through the link and the server's end of its connection.
    void Open(Socket& client, Socket& server) {
        client.fd = Connect(mLink->Port());
        ASSERT_GE(client.fd, 0);
        server.fd = ::accept4(mListener.fd, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(server.fd, 0);
    }

    void Move(int64_t ns) {
        ASSERT_TRUE(mClock->Advance(ns, 0));
        ASSERT_TRUE(mLink->Settle());
    }

    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    Socket mListener;
    std::unique_ptr<ThrottledLink> mLink;
};

TEST_F(ThrottledLinkTest, ItCarriesWhatTheRateAllowsForTheTimeThatPassed) {
    Socket client;
    Socket server;
    Open(client, server);
    mLink->SetRates(kRate, ThrottledLink::kUnlimited);
    const std::string offered(20'000, 'x');
    ASSERT_EQ(::send(client.fd, offered.data(), offered.size(), 0), static_cast<ssize_t>(offered.size()));
    std::string arrived;
    for (int tenth = 1; tenth <= 10; tenth++) {
        Move(kTenthNs);
        ASSERT_TRUE(WaitWithin([&] {
            Drain(server.fd, arrived);
            return mLink->Uploaded() == arrived.size();
        }));
        EXPECT_LE(arrived.size(), kRate * tenth / 10) << tenth;
        EXPECT_GE(arrived.size() + kRate / 10, kRate * tenth / 10) << tenth;
    }
    // Standing still, it carries nothing however far the clock moves.
    mLink->SetRates(0, ThrottledLink::kUnlimited);
    const uint64_t carried = mLink->Uploaded();
    Move(10 * kTenthNs);
    EXPECT_EQ(mLink->Uploaded(), carried);
    EXPECT_GT(mLink->WaitingUpload(), 0u);
    EXPECT_TRUE(mLink->HoldsUpload("xxx"));

    // Unlimited, the rest and then the client's end pass at once.
    mLink->SetRates(ThrottledLink::kUnlimited, ThrottledLink::kUnlimited);
    ASSERT_EQ(::shutdown(client.fd, SHUT_WR), 0);
    ASSERT_TRUE(WaitWithin([&] { return Drain(server.fd, arrived) < 0; }));
    EXPECT_EQ(arrived, offered);
    // The other way still carries after the client's end.
    ASSERT_EQ(::send(server.fd, "back", 4, 0), 4);
    std::string back;
    ASSERT_TRUE(WaitWithin([&] {
        Drain(client.fd, back);
        return back == "back";
    }));
}

TEST_F(ThrottledLinkTest, ACutResetsBothEndsAndEachNewConnectionUntilRestored) {
    Socket client;
    Socket server;
    Open(client, server);
    mLink->Cut();
    std::string ignored;
    EXPECT_TRUE(WaitWithin([&] { return Drain(client.fd, ignored) < 0 && Drain(server.fd, ignored) < 0; }));
    Socket refused(Connect(mLink->Port()));
    ASSERT_GE(refused.fd, 0);
    EXPECT_TRUE(WaitWithin([&] { return Drain(refused.fd, ignored) < 0; })) << "a new connection was carried";
    mLink->Restore();
    Socket again;
    Socket served;
    Open(again, served);
    ASSERT_EQ(::send(again.fd, "hello", 5, 0), 5);
    std::string arrived;
    EXPECT_TRUE(WaitWithin([&] {
        Drain(served.fd, arrived);
        return arrived == "hello";
    }));
}

} // namespace

} // namespace throttled_link_test
} // namespace qztest
