// The queue of packets waiting to be written, past its caps: the team's progress stays,
// each teammate's newest player update stays, and what it cannot hold is told.
#include "port/Network/Kelsto/KelstoOutgoing.h"
#include "port/Network/Kelsto/KelstoPacketBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qztest {
namespace outgoing_queue_test {

namespace {

using json = nlohmann::json;
using Admission = KelstoOutgoingQueue::Admission;

constexpr size_t kCap = 8;

json Update(uint32_t target, int frame) {
    return { { "type", "PLAYER_UPDATE" }, { "targetClientId", target }, { "frame", frame } };
}

Admission Push(KelstoOutgoingQueue& queue, const json& packet) {
    return queue.Push(packet, Kelsto_PacketBytes(packet));
}

// The packets' "type" and, where they have one, "frame" or "n", in order.
std::vector<std::string> Shown(std::deque<json> packets) {
    std::vector<std::string> shown;
    for (const json& packet : packets) {
        std::string text = packet["type"].get<std::string>();
        for (const char* key : { "frame", "n" }) {
            if (packet.contains(key)) {
                text += " " + packet[key].dump();
            }
        }
        shown.push_back(text);
    }
    return shown;
}

// A queue full of player updates for two teammates, frames 0 to kCap - 1.
KelstoOutgoingQueue FullOfUpdates(size_t capBytes = SIZE_MAX) {
    KelstoOutgoingQueue queue(kCap, capBytes);
    for (size_t n = 0; n < kCap; n++) {
        EXPECT_EQ(Push(queue, Update(1 + n % 2, static_cast<int>(n))), Admission::Queued);
    }
    return queue;
}

// Each kind of progress a full queue keeps, in place of the oldest player update.
TEST(OutgoingQueueTest, AFullQueueKeepsEveryKindOfProgress) {
    const json progress[] = {
        { { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 }, { "n", 0 } },
        { { "type", "UNSET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 }, { "n", 1 } },
        { { "type", "COLLECT_ITEM" }, { "kind", 2 }, { "id", 17 }, { "n", 2 } },
        { { "type", "ITEM_COUNT" }, { "item", 5 }, { "count", 30 }, { "n", 3 } },
        { { "type", "PLINKET_SPAWN" }, { "piece", 9 }, { "n", 4 } },
        { { "type", "UPDATE_TEAM_STATE" }, { "state", { { "flags", { 1, 2 } } } }, { "queue", json::array() }, { "n", 5 } },
        { { "type", "PLAYER_TRANSFORM" }, { "id", 3 }, { "n", 6 } },
    };
    for (const json& packet : progress) {
        KelstoOutgoingQueue queue = FullOfUpdates();
        EXPECT_EQ(Push(queue, packet), Admission::Queued) << packet.dump();
        EXPECT_EQ(queue.Size(), kCap);
        const std::vector<std::string> shown = Shown(queue.TakeAll());
        EXPECT_EQ(shown.front(), "PLAYER_UPDATE 1") << packet.dump();
        EXPECT_EQ(shown.back(), Shown({ packet }).front());
    }
}

// A full queue takes each teammate's newest update in place of its waiting one, and
// lets the other per-frame packets go, as well as updates for a teammate none waits for.
TEST(OutgoingQueueTest, AFullQueueKeepsTheNewestPlayerUpdates) {
    KelstoOutgoingQueue queue = FullOfUpdates();
    EXPECT_EQ(Push(queue, Update(1, 100)), Admission::Replaced);
    EXPECT_EQ(Push(queue, Update(2, 101)), Admission::Replaced);
    EXPECT_EQ(Push(queue, Update(1, 102)), Admission::Replaced);
    EXPECT_EQ(Push(queue, Update(3, 103)), Admission::Dropped);
    EXPECT_EQ(Push(queue, { { "type", "PLAYER_ANIM" }, { "id", 4 } }), Admission::Dropped);
    EXPECT_EQ(Push(queue, { { "type", "PLAYER_SUBRANGE" }, { "end", 0.5 } }), Admission::Dropped);
    const std::vector<std::string> expected = { "PLAYER_UPDATE 0", "PLAYER_UPDATE 1", "PLAYER_UPDATE 2",
                                                "PLAYER_UPDATE 3", "PLAYER_UPDATE 4", "PLAYER_UPDATE 5",
                                                "PLAYER_UPDATE 102", "PLAYER_UPDATE 101" };
    EXPECT_EQ(Shown(queue.TakeAll()), expected);
}

// Progress first takes the places of the per-frame packets; the first it finds none for
// is kept past the cap and told as an overflow, once until the queue empties.
TEST(OutgoingQueueTest, ProgressPastWhatTheQueueHoldsIsKeptAndToldOnce) {
    KelstoOutgoingQueue queue = FullOfUpdates();
    for (int n = 0; n < static_cast<int>(kCap); n++) {
        EXPECT_EQ(Push(queue, { { "type", "SET_FLAG" }, { "n", n } }), Admission::Queued);
    }
    EXPECT_EQ(Push(queue, Update(1, 100)), Admission::Dropped);
    EXPECT_EQ(Push(queue, { { "type", "SET_FLAG" }, { "n", 8 } }), Admission::Overflowed);
    EXPECT_EQ(Push(queue, { { "type", "SET_FLAG" }, { "n", 9 } }), Admission::Queued);
    EXPECT_EQ(queue.Size(), kCap + 2);
    std::vector<std::string> flags;
    for (int n = 0; n < 10; n++) {
        flags.push_back("SET_FLAG " + std::to_string(n));
    }
    EXPECT_EQ(Shown(queue.TakeAll()), flags);
    for (int n = 0; n < static_cast<int>(kCap); n++) {
        EXPECT_EQ(Push(queue, { { "type", "SET_FLAG" }, { "n", n } }), Admission::Queued);
    }
    EXPECT_EQ(Push(queue, { { "type", "SET_FLAG" }, { "n", 8 } }), Admission::Overflowed);
}

// The cap in bytes counts as the cap in packets does.
TEST(OutgoingQueueTest, TheByteCapKeepsProgressAsTheCountDoes) {
    const size_t updateBytes = Kelsto_PacketBytes(Update(1, 0));
    KelstoOutgoingQueue queue(1000, 4 * updateBytes);
    for (int n = 0; n < 4; n++) {
        EXPECT_EQ(Push(queue, Update(1 + n % 2, n)), Admission::Queued);
    }
    EXPECT_EQ(Push(queue, Update(2, 100)), Admission::Replaced);
    const json flag = { { "type", "SET_FLAG" }, { "n", 0 } };
    EXPECT_EQ(Push(queue, flag), Admission::Queued);
    EXPECT_LE(queue.Bytes(), 4 * updateBytes);
    EXPECT_EQ(Shown(queue.TakeAll()), (std::vector<std::string> { "PLAYER_UPDATE 1", "PLAYER_UPDATE 2",
                                                                  "PLAYER_UPDATE 100", "SET_FLAG 0" }));
}

// Packets not wholly written go back in front, and a newer update still finds its own.
TEST(OutgoingQueueTest, PacketsPutBackGoFirstAndTheirUpdatesAreReplaced) {
    KelstoOutgoingQueue queue(4, SIZE_MAX);
    EXPECT_EQ(Push(queue, Update(1, 0)), Admission::Queued);
    EXPECT_EQ(Push(queue, Update(2, 1)), Admission::Queued);
    std::deque<json> unsent = queue.TakeAll();
    EXPECT_EQ(Push(queue, { { "type", "SET_FLAG" }, { "n", 0 } }), Admission::Queued);
    queue.PutBack(std::move(unsent));
    EXPECT_EQ(Push(queue, { { "type", "SET_FLAG" }, { "n", 1 } }), Admission::Queued);
    EXPECT_EQ(Push(queue, Update(1, 2)), Admission::Replaced);
    EXPECT_EQ(Shown(queue.TakeAll()),
              (std::vector<std::string> { "PLAYER_UPDATE 2", "PLAYER_UPDATE 1", "SET_FLAG 0", "SET_FLAG 1" }));
}

} // namespace

} // namespace outgoing_queue_test
} // namespace qztest
