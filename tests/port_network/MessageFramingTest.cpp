// The co-op framing: NUL-ended messages out of reads of any size, the cap on a message
// that does not end, and the depth cap of the parser.
#include "port/Network/MessageFraming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace message_framing_test {

namespace {

// Takes out all finished messages after each read, before the next is appended, so a case's list
// holds them in the order they were ended. The refusal check is an EXPECT because an ASSERT cannot
// be used in a function that returns a value.
std::vector<std::string> Feed(MessageFramer& framer, const std::vector<std::string>& reads) {
    std::vector<std::string> messages;
    for (const std::string& read : reads) {
        EXPECT_TRUE(framer.Append(reinterpret_cast<const uint8_t*>(read.data()), read.size()));
        std::string message;
        while (framer.Next(message)) {
            messages.push_back(message);
        }
    }
    return messages;
}

using namespace std::string_literals;

struct FramingCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> messages;
    // Bytes left in the framer after the last NUL once all reads are in: "[1]\0[2," leaves "[2,",
    // so 3.
    size_t held;
};

TEST(MessageFramingTest, MessagesComeOutWholeAndInOrderWhateverTheReads) {
    // Texts with a NUL inside need the s suffix: built from a plain literal, the string would end
    // at its first NUL and the framer would never see the rest.
    const FramingCase cases[] = {
        { "three in one read", { "{\"a\":1}\0{\"b\":2}\0{\"c\":3}\0"s }, { "{\"a\":1}", "{\"b\":2}", "{\"c\":3}" }, 0 },
        { "one over three reads", { "{\"a\"", ":1", "}\0"s }, { "{\"a\":1}" }, 0 },
        { "bytes after the last NUL wait", { "[1]\0[2"s, "]\0"s }, { "[1]", "[2]" }, 0 },
        { "an unfinished tail is held", { "[1]\0[2,"s }, { "[1]" }, 3 },
        { "two NULs make an empty message", { "[1]\0\0"s }, { "[1]", "" }, 0 },
        { "nothing yet", { "" }, {}, 0 },
    };
    for (const FramingCase& c : cases) {
        // A new framer for each case, so that a tail held by one cannot run into the next.
        MessageFramer framer;
        EXPECT_EQ(Feed(framer, c.reads), c.messages) << c.name;
        EXPECT_EQ(framer.Held(), c.held) << c.name;
    }
}

TEST(MessageFramingTest, AMessageWithoutItsEndIsRefusedPastTheCap) {
    MessageFramer framer;
    const std::string chunk(64 * 1024, 'x');
    size_t appended = 0;
    bool accepted = true;
    // Ends at the first refusal, or once more than the cap has been offered. The two checks after
    // it need both: a refusal did come, and not before the total, with the refused chunk counted,
    // was past the cap.
    while (accepted && appended <= kMaxReceivedMessageBytes) {
        accepted = framer.Append(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
        appended += chunk.size();
    }
    EXPECT_FALSE(accepted);
    EXPECT_GT(appended, kMaxReceivedMessageBytes);
    // A refusal drops what was held and lasts: even a short whole message is turned away until
    // Clear, after which the same bytes are taken.
    EXPECT_EQ(framer.Held(), 0u);
    const std::string more = "[1]\0"s;
    EXPECT_FALSE(framer.Append(reinterpret_cast<const uint8_t*>(more.data()), more.size()));

    framer.Clear();
    EXPECT_EQ(Feed(framer, { more }), std::vector<std::string> { "[1]" });
}

TEST(MessageFramingTest, AMessageOverTheCapIsRefusedEvenWithItsEndInTheSameRead) {
    MessageFramer framer;
    // Two bytes under the cap, so the "123" that follows makes the message one byte too long
    // before its NUL. The read is refused as a whole: the good "[1]" behind it does not come out
    // either.
    const std::string open(kMaxReceivedMessageBytes - 2, ' ');
    ASSERT_TRUE(framer.Append(reinterpret_cast<const uint8_t*>(open.data()), open.size()));
    const std::string rest = "123\0[1]\0"s;
    EXPECT_FALSE(framer.Append(reinterpret_cast<const uint8_t*>(rest.data()), rest.size()));
    std::string message;
    EXPECT_FALSE(framer.Next(message));
}

// The cap leaves room for what the room server adds to the longest message a peer sends.
TEST(MessageFramingTest, AMessageOfExactlyTheCapIsTaken) {
    // The id is the largest a 32-bit unsigned number can hold, so this is the longest form of the
    // addition: 22 bytes.
    static_assert(kMaxReceivedMessageBytes >= kMaxMessageBytes + std::string_view(",\"clientId\":4294967295").size());
    MessageFramer framer;
    std::string message(kMaxReceivedMessageBytes, ' ');
    message.front() = '[';
    message.back() = ']';
    // Whole messages before it do not count toward its size.
    const std::string before = "[0]\0"s;
    // Not taken out before the long message is appended, so the framer then holds more than the
    // cap in total and must still accept it.
    ASSERT_TRUE(framer.Append(reinterpret_cast<const uint8_t*>(before.data()), before.size()));
    ASSERT_TRUE(framer.Append(reinterpret_cast<const uint8_t*>(message.data()), message.size()));
    // The NUL comes in a read of its own, when the open message is already at the cap: the end
    // mark does not count toward the size.
    const uint8_t end = 0;
    ASSERT_TRUE(framer.Append(&end, 1));
    std::string out;
    ASSERT_TRUE(framer.Next(out));
    EXPECT_EQ(out, "[0]");
    ASSERT_TRUE(framer.Next(out));
    EXPECT_EQ(out.size(), kMaxReceivedMessageBytes);
}

TEST(MessageFramingTest, ParsingRefusesCommentsEmptyTextAndDeepNesting) {
    EXPECT_EQ(Message_Parse("{\"type\":\"MAP_LOAD\"}")["type"], "MAP_LOAD");
    EXPECT_THROW(Message_Parse(""), nlohmann::json::exception);
    EXPECT_THROW(Message_Parse("{\"a\":1} // note"), nlohmann::json::exception);
    EXPECT_NO_THROW(Message_Parse(std::string(kMaxMessageDepth, '[') + std::string(kMaxMessageDepth, ']')));
    // One level past the deepest nesting accepted just above, which pins the limit from both
    // sides.
    const size_t deep = kMaxMessageDepth + 1;
    EXPECT_THROW(Message_Parse(std::string(deep, '[') + std::string(deep, ']')), nlohmann::json::exception);
}

TEST(MessageFramingTest, TheLogShowsTheFirstBytesOfALongMessageAndNeverHalfACharacter) {
    // Exactly at the limit, so it is shown whole and without a size.
    const std::string whole(kMaxLoggedMessageBytes, 'a');
    // A two-byte character whose second byte would be the first one cut.
    const std::string straddling = std::string(kMaxLoggedMessageBytes - 1, 'a') + "\xc3\xa9" + "tail";
    struct Case {
        std::string text;
        std::string shown;
    };
    // The sizes in brackets are those of the full text, and are written out for a limit of 768:
    // 768 + 1 is 769, and 767 + 2 + 4 is 773. If the limit changes, they must change too. The
    // straddling text is cut at 767, one byte short of the limit, as the character's first byte
    // goes with its second.
    const Case cases[] = {
        { "", "" },
        { whole, whole },
        { whole + "b", whole + "... (769 bytes)" },
        { straddling, std::string(kMaxLoggedMessageBytes - 1, 'a') + "... (773 bytes)" },
        // A peer's text that is no JSON cannot start a line of its own in the log.
        { "{\"x\":1\n[error] forged\x1b[2J", "{\"x\":1\\n[error] forged\\x1B[2J" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Message_LogExcerpt(c.text), c.shown) << c.text.size();
    }
}

} // namespace

}  // namespace message_framing_test
