// Our room server with members that read slowly or not at all, on a clock the cases
// move: the rest of the room is served on, a burst waits for its slow reader, and what
// a slow reader gets late is its teammates' progress and their newest positions.
#include "support/KelstoTestServer.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"
#include "support/LoopbackAddress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qztest {
namespace slow_reader_test {

namespace {

using json = nlohmann::json;

constexpr int64_t kNsPerMs = 1'000'000;
constexpr int64_t kFramesPerSecond = 30;
constexpr int64_t kFrameNs = 1'000'000'000 / kFramesPerSecond;
constexpr const char* kRoom = "ZQVslow";

// A member of the room on a socket of its own, read on the test's thread as fast or as
// slowly as the case says. It keeps of what it reads only what the cases look at: each
// sender's newest frame, the player updates counted, and each sender's flags in order.
class RoomMember {
  public:
    explicit RoomMember(uint16_t port) {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        // A small window, so that what the member has not read waits in the server.
        const int window = 32 * 1024;
        ::setsockopt(mFd, SOL_SOCKET, SO_RCVBUF, &window, sizeof(window));
        const int one = 1;
        ::setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        sockaddr_in address = qztest::LoopbackAddress(port);
        mConnected = ::connect(mFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RoomMember() { Close(); }
    RoomMember(const RoomMember&) = delete;
    RoomMember& operator=(const RoomMember&) = delete;

    void Close() {
        if (mFd >= 0) {
            ::close(mFd);
            mFd = -1;
        }
    }

    // Joins the room; the id it was given, 0 when none came.
    uint32_t Join(const std::string& room) {
        Send(json({ { "type", "HANDSHAKE" },
                    { "roomId", room },
                    { "clientId", 0 },
                    { "clientState", { { "name", "member" }, { "teamId", "red" } } } })
                 .dump());
        const bool joined = WaitUntil(
            [&] {
                Read(SIZE_MAX);
                return mId != 0 || mClosed;
            },
            [&] { return static_cast<int64_t>(mBytesRead); });
        return joined ? mId : 0;
    }

    // Writes the text and its NUL; blocks while the server takes nothing of this member.
    void Send(std::string text) { SendMessages(text + '\0'); }

    // Writes messages each ended by its NUL, in one write.
    void SendMessages(const std::string& text) {
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t count = ::send(mFd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                return;
            }
            sent += static_cast<size_t>(count);
        }
    }

    // Reads at most budget bytes of what has arrived; answers the budget left.
    size_t Read(size_t budget) {
        pollfd entry { mFd, POLLIN, 0 };
        while (budget > 0 && mFd >= 0 && !mClosed && ::poll(&entry, 1, 0) > 0) {
            char block[16 * 1024];
            const ssize_t count = ::recv(mFd, block, std::min(sizeof(block), budget), 0);
            if (count <= 0) {
                mClosed = count == 0 || (errno != EAGAIN && errno != EINTR);
                break;
            }
            budget -= static_cast<size_t>(count);
            mBytesRead += static_cast<size_t>(count);
            mBuffer.append(block, static_cast<size_t>(count));
            size_t start = 0;
            for (size_t end; (end = mBuffer.find('\0', start)) != std::string::npos; start = end + 1) {
                Take(mBuffer.substr(start, end - start));
            }
            mBuffer.erase(0, start);
        }
        return budget;
    }

    bool Connected() const { return mConnected; }
    bool Closed() const { return mClosed; }
    size_t BytesRead() const { return mBytesRead; }
    // The newest frame of the sender's that came; -1 before any.
    int64_t NewestFrame(uint32_t sender) const {
        const auto found = mNewestFrame.find(sender);
        return found != mNewestFrame.end() ? found->second : -1;
    }
    size_t Updates() const { return mUpdates; }
    std::vector<int> Flags(uint32_t sender) const {
        const auto found = mFlags.find(sender);
        return found != mFlags.end() ? found->second : std::vector<int> {};
    }

  private:
    // Most messages are player updates: their few numbers are found without a parse.
    void Take(const std::string& text) {
        const std::string type = StringAfter(text, "\"type\":\"");
        if (type == "ALL_CLIENT_STATE" && mId == 0) {
            const json all = json::parse(text);
            for (const json& entry : all["state"]) {
                if (entry.value("self", false)) {
                    mId = entry["clientId"].get<uint32_t>();
                }
            }
        } else if (type == "PLAYER_UPDATE") {
            mUpdates++;
            mNewestFrame[static_cast<uint32_t>(NumberAfter(text, "\"clientId\":"))] = NumberAfter(text, "\"frame\":");
        } else if (type == "SET_FLAG") {
            mFlags[static_cast<uint32_t>(NumberAfter(text, "\"clientId\":"))].push_back(
                static_cast<int>(NumberAfter(text, "\"flag\":")));
        }
    }

    static std::string StringAfter(const std::string& text, const std::string& key) {
        const size_t start = text.find(key);
        return start == std::string::npos ? "" : text.substr(start + key.size(), text.find('"', start + key.size()) - start - key.size());
    }

    // The number after the key's first appearance (the cases' keys appear once, at the top level).
    static int64_t NumberAfter(const std::string& text, const std::string& key) {
        const size_t start = text.find(key);
        return start == std::string::npos ? -1 : std::stoll(text.substr(start + key.size(), 24));
    }

    int mFd = -1;
    bool mConnected = false;
    bool mClosed = false;
    uint32_t mId = 0;
    size_t mBytesRead = 0;
    std::string mBuffer;
    std::map<uint32_t, int64_t> mNewestFrame;
    size_t mUpdates = 0;
    std::map<uint32_t, std::vector<int>> mFlags;
};

// A teammate's player update for one other as the game sends it every frame, of its
// ordinary size.
std::string PlayerUpdate(uint32_t target, int64_t frame) {
    static const std::string kBody =
        R"("map":12,"exit":0,"pos":[1532.25,-210.5,4410.75],"rot":[0.0,0.0,271.5],"direction":1,)"
        R"("updateType":2,"velocity":[112.5,0.0,-36.25],"velRanges":[0.0,1200.0,0.0,0.5],"scalable":true,)"
        R"("durationScale":1.0,"duration":0.4,"durationRange":[0.2,1.2],"subrange_end":1.0,)"
        R"("ripsyUpper":false,"ripsyLower":false,"ripsyFeet":false,"ripsyTurbos":false,"ripsyBoots":false,)"
        R"("tolvarLeftEye":0.5,"tolvarRightEye":0.5,"dorrelsBonus":0,"carry":0,"quiet":true)";
    return R"({"type":"PLAYER_UPDATE","targetClientId":)" + std::to_string(target) +
           R"(,"frame":)" + std::to_string(frame) + "," + kBody + "}";
}

std::string Flag(int flag) {
    return R"({"type":"SET_FLAG","space":1,"flag":)" + std::to_string(flag) + "}";
}

// How a member reads: every frame as much as came, a share of a rate each frame, a block
// now and then, or nothing.
struct Reading {
    enum Kind { Everything, Rate, Blocks, Nothing } kind = Everything;
    size_t bytes = 0;      // per second (Rate) or per block (Blocks)
    int64_t everyMs = 0;   // Blocks: between blocks
};

std::vector<int> Count(int count) {
    std::vector<int> numbers;
    for (int n = 0; n < count; n++) {
        numbers.push_back(n);
    }
    return numbers;
}

class SlowReaderTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(mServer.Start()); }

    std::unique_ptr<RoomMember> Joined(const std::string& room, uint32_t& id) {
        auto member = std::make_unique<RoomMember>(mServer.Port());
        EXPECT_TRUE(member->Connected());
        id = member->Join(room);
        EXPECT_NE(id, 0u);
        return member;
    }

    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    KelstoTestServer mServer { mClock };
};

// Sixteen teammates in ordinary play, each sending every other one its player update
// 30 times a second of the clock and a flag each second; one of them stopped, one
// reading at 64 KiB/s, one taking 64 KiB every 20 s. Every frame of every sender reaches
// every teammate who reads before the clock moves on, nobody is cut off, and once the
// three read again they get every flag in order and each sender's newest frame, the
// stopped one far fewer updates than were sent to it.
TEST_F(SlowReaderTest, AStoppedOrSlowTeammateHoldsNoOtherBack) {
    constexpr size_t kTeam = 16;
    std::vector<Reading> readings(kTeam);
    readings[3] = { Reading::Nothing };
    readings[7] = { Reading::Rate, 64 * 1024 };
    readings[11] = { Reading::Blocks, 64 * 1024, 20'000 };
    std::vector<std::unique_ptr<RoomMember>> members;
    std::vector<uint32_t> ids(kTeam);
    for (size_t i = 0; i < kTeam; i++) {
        members.push_back(Joined(kRoom, ids[i]));
        ASSERT_NE(ids[i], 0u);
    }
    // The stopped one sends nothing either.
    const auto sends = [&](size_t i) { return readings[i].kind != Reading::Nothing; };
    const auto readsAll = [&](size_t i) { return readings[i].kind == Reading::Everything; };
    const auto bytesReadByAll = [&] {
        int64_t bytes = 0;
        for (const auto& member : members) {
            bytes += static_cast<int64_t>(member->BytesRead());
        }
        return bytes;
    };
    // Each member's reads meanwhile go through the loop below: the joins' words are read now.
    for (size_t i = 0; i < kTeam; i++) {
        if (readsAll(i)) {
            members[i]->Read(SIZE_MAX);
        }
    }

    // Past the mark, twice past the drop's delay, and once past a block of the third.
    int64_t frame = 0;
    int64_t frameAtMark = -1;
    int flags = 0;
    std::vector<int64_t> lastBlockMs(kTeam, 0);
    const int64_t behindFrames = KelstoTestServer::kBehindMs * kFramesPerSecond / 1000;
    for (; frameAtMark < 0 || frame < frameAtMark + 3 * behindFrames || frame < 21 * kFramesPerSecond; frame++) {
        ASSERT_LT(frame, 120 * kFramesPerSecond) << "the stopped member's backlog never reached the mark";
        const bool flagFrame = frame % kFramesPerSecond == 0;
        for (size_t i = 0; i < kTeam; i++) {
            if (!sends(i)) {
                continue;
            }
            std::string messages;
            for (size_t j = 0; j < kTeam; j++) {
                if (j != i) {
                    messages += PlayerUpdate(ids[j], frame) + '\0';
                }
            }
            if (flagFrame) {
                messages += Flag(flags) + '\0';
            }
            members[i]->SendMessages(messages);
        }
        flags += flagFrame ? 1 : 0;
        const int64_t nowMs = frame * kFrameNs / kNsPerMs;
        for (size_t i = 0; i < kTeam; i++) {
            if (readings[i].kind == Reading::Rate) {
                members[i]->Read(readings[i].bytes / kFramesPerSecond);
            } else if (readings[i].kind == Reading::Blocks && nowMs - lastBlockMs[i] >= readings[i].everyMs) {
                lastBlockMs[i] = nowMs;
                members[i]->Read(readings[i].bytes);
            }
        }
        const bool delivered = WaitUntil(
            [&] {
                for (size_t i = 0; i < kTeam; i++) {
                    if (!readsAll(i)) {
                        continue;
                    }
                    members[i]->Read(SIZE_MAX);
                    for (size_t j = 0; j < kTeam; j++) {
                        if (j != i && sends(j) && members[i]->NewestFrame(ids[j]) != frame && !members[i]->Closed()) {
                            return false;
                        }
                    }
                }
                return true;
            },
            bytesReadByAll);
        ASSERT_TRUE(delivered) << "frame " << frame << " (" << frame * 1000 / kFramesPerSecond
                               << " ms of the clock) did not reach every teammate who reads";
        for (size_t i = 0; i < kTeam; i++) {
            ASSERT_FALSE(members[i]->Closed()) << "member " << i << " was cut off at frame " << frame;
        }
        if (frame % 10 == 0) {
            if (frameAtMark < 0 && mServer.MostPendingBytes() >= KelstoTestServer::kPaceBytes) {
                frameAtMark = frame;
            }
        }
        ASSERT_TRUE(mClock->Advance(kFrameNs, 0));
    }
    const int64_t lastFrame = frame - 1;
    EXPECT_EQ(mServer.OpenConnections(), kTeam);

    // The three read again, as fast as the rest.
    const std::vector<int> everyFlag = Count(flags);
    size_t senders = 0;
    for (size_t i = 0; i < kTeam; i++) {
        senders += sends(i) ? 1 : 0;
        RoomMember& member = *members[i];
        const bool caughtUp = WaitUntil(
            [&] {
                member.Read(SIZE_MAX);
                for (size_t j = 0; j < kTeam; j++) {
                    if (j != i && sends(j) && member.NewestFrame(ids[j]) != lastFrame && !member.Closed()) {
                        return false;
                    }
                }
                return true;
            },
            [&] { return static_cast<int64_t>(member.BytesRead()); });
        ASSERT_TRUE(caughtUp) << "member " << i << " did not get its teammates' newest frame";
        ASSERT_FALSE(member.Closed()) << "member " << i << " was cut off";
        for (size_t j = 0; j < kTeam; j++) {
            if (j != i && sends(j)) {
                EXPECT_EQ(member.Flags(ids[j]), everyFlag) << "member " << i << ", flags of member " << j;
            }
        }
    }
    const size_t updatesSent = static_cast<size_t>(lastFrame + 1) * senders;
    EXPECT_LT(members[3]->Updates(), updatesSent / 2) << "the stopped member was sent every stale position";
}


// A burst of progress from a teammate to one who reads 64 KiB a second of the clock: the
// burst waits for the reader, who is not cut off while it reads however long it stays
// behind, and what the third teammate sends the burst's sender meanwhile comes at once.
TEST_F(SlowReaderTest, ABurstToASlowReaderWaitsForItAndNeitherIsCut) {
    uint32_t senderId = 0;
    uint32_t readerId = 0;
    uint32_t thirdId = 0;
    const auto sender = Joined(kRoom, senderId);
    const auto reader = Joined(kRoom, readerId);
    const auto third = Joined(kRoom, thirdId);
    ASSERT_TRUE(senderId != 0 && readerId != 0 && thirdId != 0);
    constexpr int kBurst = 12;
    const std::string padding(1u << 20, 'x');
    std::thread bursting([&] {
        for (int n = 0; n < kBurst; n++) {
            sender->Send(R"({"type":"SET_FLAG","space":1,"flag":)" + std::to_string(n) + R"(,"targetClientId":)" +
                         std::to_string(readerId) + R"(,"padding":")" + padding + "\"}");
        }
    });
    constexpr size_t kReadPerSecond = 64 * 1024;
    // Seconds in a row that something waited for the reader, and the most.
    int64_t secondsBehind = 0;
    int64_t longestBehind = 0;
    int second = 0;
    bool served = true;
    for (; served && reader->Flags(senderId).size() < kBurst && !reader->Closed(); second++) {
        if (second == 1000) {
            ADD_FAILURE() << "the burst never reached its reader";
            break;
        }
        third->Send(R"({"type":"SET_FLAG","space":1,"flag":)" + std::to_string(second) + R"(,"targetClientId":)" +
                    std::to_string(senderId) + "}");
        size_t left = kReadPerSecond;
        served = WaitUntil(
            [&] {
                left = reader->Read(left);
                sender->Read(SIZE_MAX);
                return (left == 0 || reader->Flags(senderId).size() == kBurst || reader->Closed()) &&
                       sender->Flags(thirdId).size() == static_cast<size_t>(second + 1);
            },
            [&] { return static_cast<int64_t>(reader->BytesRead() + sender->BytesRead()); });
        EXPECT_TRUE(served) << "second " << second << ": the reader or the burst's sender was not served";
        secondsBehind = mServer.MostPendingBytes() > 0 ? secondsBehind + 1 : 0;
        longestBehind = std::max(longestBehind, secondsBehind);
        EXPECT_TRUE(mClock->Advance(1000 * kNsPerMs, 0));
    }
    if (!served || reader->Flags(senderId).size() < kBurst) {
        reader->Close(); // lets the burst go
    }
    bursting.join();
    EXPECT_FALSE(reader->Closed());
    EXPECT_EQ(reader->Flags(senderId), Count(kBurst));
    EXPECT_EQ(sender->Flags(thirdId), Count(second));
    EXPECT_GT(longestBehind * 1000, KelstoTestServer::kStalledReaderMs) << "the reader never stayed behind for long";
    EXPECT_EQ(mServer.OpenConnections(), 3u);
}

// A member of another room who reads nothing of a burst sent to it holds back that
// burst's sender alone: this room's teammates are served on.
TEST_F(SlowReaderTest, AStoppedReaderOfAnotherRoomHoldsNoTeammateBack) {
    uint32_t bursterId = 0;
    uint32_t stoppedId = 0;
    uint32_t red1Id = 0;
    uint32_t red2Id = 0;
    const auto burster = Joined("ZQVother", bursterId);
    auto stopped = Joined("ZQVother", stoppedId);
    const auto red1 = Joined(kRoom, red1Id);
    const auto red2 = Joined(kRoom, red2Id);
    ASSERT_TRUE(bursterId != 0 && stoppedId != 0 && red1Id != 0 && red2Id != 0);
    const std::string padding(1u << 20, 'x');
    std::thread bursting([&] {
        for (int n = 0; n < 8; n++) {
            burster->Send(R"({"type":"SET_FLAG","space":1,"flag":)" + std::to_string(n) + R"(,"padding":")" +
                          padding + "\"}");
        }
    });
    const bool behind = WaitUntil([&] { return mServer.MostPendingBytes() >= KelstoTestServer::kPaceBytes; },
                                  [&] { return static_cast<int64_t>(mServer.BytesWritten()); });
    EXPECT_TRUE(behind) << "the stopped member never fell behind";
    constexpr int kFlags = 100;
    for (int n = 0; n < kFlags; n++) {
        red1->Send(Flag(n));
    }
    const bool came = WaitUntil(
        [&] {
            red2->Read(SIZE_MAX);
            return red2->Flags(red1Id).size() == kFlags || red2->Closed();
        },
        [&] { return static_cast<int64_t>(red2->BytesRead()); });
    EXPECT_TRUE(came) << "the other room's stopped member held this room back";
    EXPECT_EQ(red2->Flags(red1Id), Count(kFlags));
    // Gone, it holds nobody: the burst ends.
    stopped->Close();
    bursting.join();
}

} // namespace

} // namespace slow_reader_test
} // namespace qztest
