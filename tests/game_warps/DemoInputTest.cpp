// Demo recordings built as bytes: a 4-byte header, then 6-byte frames {stick x,
// stick y, 16-bit buttons, retraces, pad}.
#include "core2/ch/shared_actors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace demo_input_test {

namespace {

// Feeds hand-built recordings to the demo reader and checks what each call hands back. Recording
// turns a list of Frame values into bytes, Next pulls one frame through demo_next_input into a
// Played, and ExpectFallback checks the answer given once nothing is left to play. The reader
// keeps its place between calls, so a test opens a recording, draws its frames in order and leaves
// the freeing to TearDown.
struct Frame {
    int8_t x, y;
    uint16_t buttons;
    uint8_t retraces;
};

// Frame n starts at byte 4 + 6n, so three frames make 22 bytes. The last byte of a frame is 0xAA
// rather than 0, so a reader that took it for data would give a wrong value.
std::vector<uint8_t> Recording(const std::vector<Frame>& frames) {
    std::vector<uint8_t> bytes = { 0xDE, 0xAD, 0xBE, 0xEF };
    for (const Frame& f : frames) {
        uint8_t raw[6] = {};
        std::memcpy(raw, &f.x, 1);
        std::memcpy(raw + 1, &f.y, 1);
        std::memcpy(raw + 2, &f.buttons, 2);
        raw[4] = f.retraces;
        raw[5] = 0xAA;
        bytes.insert(bytes.end(), raw, raw + 6);
    }
    return bytes;
}

struct Played {
    bool more;
    int8_t x, y;
    uint16_t buttons;
    int32_t retraces;
};

// The pad is filled with 0x55 first, so a field the reader leaves unwritten cannot pass for the
// fallback's zero.
Played Next() {
    OSContPad pad;
    std::memset(&pad, 0x55, sizeof(pad));
    Played played = {};
    played.more = demo_next_input(&pad, &played.retraces);
    played.x = pad.stick_x;
    played.y = pad.stick_y;
    played.buttons = pad.button;
    return played;
}

void ExpectFallback(const Played& played) {
    EXPECT_FALSE(played.more);
    EXPECT_EQ(played.x, 0);
    EXPECT_EQ(played.y, 0);
    EXPECT_EQ(played.buttons, 0);
    EXPECT_EQ(played.retraces, 2);
}

class DemoInputTest : public testing::Test {
  protected:
    void TearDown() override {
        demo_free();
    }
};

TEST_F(DemoInputTest, PlaysEveryFrameButTheLastThenTheFallbackFrame) {
    const std::vector<Frame> frames = {
        { 10, -20, 0x8000, 2 },
        { -128, 127, 0x1000, 3 },
        { 0, 5, 0xFFFF, 1 },
    };
    const std::vector<uint8_t> bytes = Recording(frames);
    demo_input_open(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Stops one short of the end: of three frames two are played, and the third must never appear.
    for (size_t i = 0; i + 1 < frames.size(); i++) {
        const Played played = Next();
        EXPECT_TRUE(played.more) << i;
        EXPECT_EQ(played.x, frames[i].x);
        EXPECT_EQ(played.y, frames[i].y);
        EXPECT_EQ(played.buttons, frames[i].buttons);
        EXPECT_EQ(played.retraces, frames[i].retraces);
    }
    for (int i = 0; i < 4; i++) {
        ExpectFallback(Next());
    }
}

TEST_F(DemoInputTest, RecordingsTooShortForAFrameEndAtOnce) {
    // Shorter than the header, the header alone, a partial frame, a single frame.
    for (size_t size : { 0u, 1u, 3u, 4u, 9u, 10u }) {
        std::vector<uint8_t> bytes = Recording({ { 1, 2, 0x1000, 3 }, { 4, 5, 0x2000, 6 } });
        // Of the 16 bytes, 10 keep one whole frame, which is also the last and so is not played; 9
        // cut that frame one byte short.
        bytes.resize(size);
        // Exactly the recording's bytes, so that reading past them is caught.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        demo_input_open(exact.empty() ? nullptr : exact.data(), static_cast<int32_t>(exact.size()));
        ExpectFallback(Next());
        ExpectFallback(Next());
        demo_free();
    }
}

TEST_F(DemoInputTest, NoRecordingAndAFreedOneGiveTheFallbackFrame) {
    ExpectFallback(Next());
    const std::vector<uint8_t> bytes = Recording({ { 1, 1, 1, 1 }, { 2, 2, 2, 2 }, { 3, 3, 3, 3 } });
    demo_input_open(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(Next().more);
    demo_free();
    ExpectFallback(Next());
}

TEST_F(DemoInputTest, OpeningAgainStartsFromTheFirstFrame) {
    const std::vector<uint8_t> bytes = Recording({ { 7, 0, 0, 2 }, { 8, 0, 0, 2 }, { 9, 0, 0, 2 } });
    demo_input_open(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(Next().x, 7);
    EXPECT_EQ(Next().x, 8);
    // Opened again without demo_free in between. Frame 9 is the last one, so without a rewind the
    // next call would give the fallback.
    demo_input_open(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(Next().x, 7);
}

} // namespace

}  // namespace demo_input_test
