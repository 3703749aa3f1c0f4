/*
 * Schedules callbacks on the delayed-call queue, moves its time on by updates of one sixtieth of a
 * second, and compares what ran with what was expected. The callbacks append a text to one shared
 * list, so both their order and the arguments they received can be read from it. The fixture
 * empties that list and creates the queue before each test, and frees the queue afterwards. Some
 * tests instead inspect the queued record that a scheduling function returns, without letting the
 * call run.
 */
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/map/mapspecificflags.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace delay_call_test {

namespace {

// What the callbacks saw, in call order.
std::vector<std::string> sCalls;

void Call(const std::string& text) {
    sCalls.push_back(text);
}

void NoArguments() {
    Call("0");
}
// The digit before the colon tells which callback ran, so a call sent to the wrong function shows
// up even when its words are right.
void OneWord(uint64_t a) {
    Call("1:" + std::to_string(a));
}
void TwoWords(uint64_t a, uint64_t b) {
    Call("2:" + std::to_string(a) + "," + std::to_string(b));
}
void ThreeWords(uint64_t a, uint64_t b, uint64_t c) {
    Call("3:" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
}
void FourWords(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    Call("4:" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d));
}
void FiveWords(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint64_t e) {
    Call("5:" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d) + "," +
         std::to_string(e));
}
// Reads the payload as text up to its terminator, so callers that let it run must count the
// terminator in the size.
void Payload(void* data) {
    Call(std::string("6:") + static_cast<const char*>(data));
}
// The word is a character code, which keeps the expected orders short to write.
void Named(uint64_t name) {
    Call(std::string(1, static_cast<char>(name)));
}
// Runs, then adds a call named 'z' with the delay given in thousandths of a second.
void AddsAnother(uint64_t delayThousandths) {
    Call("adder");
    // Adds to the queue while the queue is running this very callback, so an update or a flush has
    // to cope with a list that grows under it.
    delay_call_1(static_cast<float>(delayThousandths) / 1000, Named, 'z');
}

class DelayCallTest : public testing::Test {
  protected:
    void SetUp() override {
        sCalls.clear();
        frametime_reset();
        // One retrace makes an update a sixtieth of a second; the update counts expected in the
        // tests depend on it.
        frametime_set_retraces(1);
        flags_map_clear();
        delaycall_init();
    }
    // Also runs after the test that has already freed the queue, so freeing has to work without
    // one.
    void TearDown() override { delaycall_free(); }

    // Updates until something runs; the number of the update that ran it (0 when none did).
    int32_t UpdatesUntilACall(int32_t limit) {
        // The list must be empty on entry; an old entry would end the loop at the first update.
        // Tests that count a second time clear it first.
        for (int32_t update = 1; update <= limit; update++) {
            delaycall_update();
            if (!sCalls.empty()) {
                return update;
            }
        }
        return 0;
    }
};

TEST_F(DelayCallTest, NoDelayOnAnEmptyQueueRunsAtTheNextUpdate) {
    ASSERT_NE(delay_call(0, NoArguments), nullptr);
    EXPECT_FALSE(delaycall_queue_empty());
    // Even a call without delay is not run while it is being added; it waits for an update.
    EXPECT_TRUE(sCalls.empty());
    delaycall_update();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "0" }));
    EXPECT_TRUE(delaycall_queue_empty());
}

TEST_F(DelayCallTest, HalfASecondAtSixtyFramesRunsOnTheThirtiethUpdate) {
    delay_call(0.5f, NoArguments);
    EXPECT_EQ(UpdatesUntilACall(60), 30);
}

TEST_F(DelayCallTest, ACallAddedWithoutDelayFromACallbackRunsInTheSameUpdate) {
    // Both calls are due at 0.1 seconds, the sixth update. The first adds 'z' without delay during
    // that update, and 'z' still runs in it, but behind 'b', which was already waiting.
    delay_call_1(0.1f, AddsAnother, 0);
    delay_call_1(0.1f, Named, 'b');
    EXPECT_EQ(UpdatesUntilACall(60), 6);
    EXPECT_EQ(sCalls, (std::vector<std::string> { "adder", "b", "z" }));
    EXPECT_TRUE(delaycall_queue_empty());
}

TEST_F(DelayCallTest, ACallAddedWithADelayFromACallbackWaitsForIt) {
    // The argument 100 stands for a delay of 0.1 seconds, counted from the update that runs the
    // adder, hence six further updates below.
    delay_call_1(0, AddsAnother, 100);
    delaycall_update();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "adder" }));
    sCalls.clear();
    EXPECT_EQ(UpdatesUntilACall(60), 6);
    EXPECT_EQ(sCalls, (std::vector<std::string> { "z" }));
}

TEST_F(DelayCallTest, CallsRunByDueTimeAndEqualDueTimesInTheOrderAdded) {
    delay_call_1(0.2f, Named, 'a');
    delay_call_1(0.1f, Named, 'b');
    delay_call_1(0.2f, Named, 'c');
    delay_call_1(0.05f, Named, 'd');
    delay_call_1(0.1f, Named, 'e');
    // Twenty updates cover a third of a second, enough for the latest call at 0.2.
    for (int32_t i = 0; i < 20; i++) {
        delaycall_update();
    }
    EXPECT_EQ(sCalls, (std::vector<std::string> { "d", "b", "e", "a", "c" }));
}

TEST_F(DelayCallTest, DelaysCountFromTheQueueTimeOfTheirAdding) {
    delay_call_1(1.0f, Named, 'a');
    for (int32_t i = 0; i < 30; i++) {
        delaycall_update();
    }
    // Half a second has passed: a call in 0.24 s comes before the one still 0.5 s away.
    delay_call_1(0.24f, Named, 'b');
    // The call is due at 0.5 + 0.24 = 0.74 seconds. Fourteen updates reach about 0.733 and the
    // fifteenth 0.75, while 'a' waits until 1.0.
    EXPECT_EQ(UpdatesUntilACall(60), 15);
    EXPECT_EQ(sCalls, (std::vector<std::string> { "b" }));
}

TEST_F(DelayCallTest, EachKindReachesItsCallbackWithItsArguments) {
    // The kind decides how many words are passed on, so the five given here are dropped and the
    // callback is called without arguments.
    delaycall_add(0, DELAYCALL_KIND_WORDS_0, NoArguments, 1, 2, 3, 4, 5);
    delay_call_1(0, OneWord, 11);
    delay_call_2(0, TwoWords, 21, 22);
    delay_call_3(0, ThreeWords, 31, 32, 33);
    delay_call_4(0, FourWords, 41, 42, 43, 44);
    // The cast hides the real signature, so the kind has to match the function's five parameters.
    // The last word is 2 to the power of 40 less 1, which would lose its upper bits if words were
    // cut to 32.
    delaycall_add(0, DELAYCALL_KIND_WORDS_5, reinterpret_cast<DelayedCallFn>(FiveWords), 51, 52, 53, 54,
                  0xFFFFFFFFFFull);
    const char text[] = "copied";
    delay_call_payload(0, Payload, text, sizeof(text));
    // Kind 7 matches none of the callbacks' forms: nothing is recorded for it, and it does not
    // stay behind in the queue.
    delaycall_add(0, 7, NoArguments, 0, 0, 0, 0, 0);
    delaycall_update();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "0", "1:11", "2:21,22", "3:31,32,33", "4:41,42,43,44",
                                                  "5:51,52,53,54,1099511627775", "6:copied" }));
    EXPECT_TRUE(delaycall_queue_empty());
}

TEST_F(DelayCallTest, ThePayloadIsCopiedWhenTheCallIsAdded) {
    char text[] = "before";
    delay_call_payload(0, Payload, text, sizeof(text));
    // The new text is as long as the old one, so it fits the array. Had the queue kept the
    // pointer, the callback would record this text.
    std::strcpy(text, "after!");
    delaycall_update();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "6:before" }));
}

TEST_F(DelayCallTest, APayloadLargerThanACallHoldsIsRefusedWithALogLine) {
    qztest::LogCapture log;
    uint8_t data[DELAYCALL_PAYLOAD_SIZE + 1];
    std::memset(data, 0x5A, sizeof(data));
    EXPECT_EQ(delay_call_payload(0, Payload, data, sizeof(data)), nullptr);
    // A negative size is refused as well, before it could be taken for a huge length.
    EXPECT_EQ(delay_call_payload(0, Payload, data, -1), nullptr);
    EXPECT_TRUE(delaycall_queue_empty());
    EXPECT_TRUE(log.Has(spdlog::level::err, "[delaycall] payload of 161 bytes refused: a call carries at most 160"));

    // Exactly 160 bytes still fit. The copy is compared in the queued record and not by running
    // the call, because Payload needs a terminator and these bytes have none.
    const DelayedCall* call = delay_call_payload(0, Payload, data, DELAYCALL_PAYLOAD_SIZE);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(std::memcmp(call->payload, data, DELAYCALL_PAYLOAD_SIZE), 0);
}

TEST_F(DelayCallTest, ClearingDropsEveryCallWithoutRunningIt) {
    delay_call(0, NoArguments);
    delay_call(0.5f, NoArguments);
    delaycall_clear();
    EXPECT_TRUE(delaycall_queue_empty());
    // The flush would run calls whatever their due time, and the 60 updates after it pass the half
    // second, so neither call can have survived the clearing.
    delaycall_flush_all();
    EXPECT_EQ(UpdatesUntilACall(60), 0);
}

TEST_F(DelayCallTest, FlushingRunsEveryCallInOrderAndThoseTheyAdd) {
    delay_call_1(5.0f, Named, 'a');
    // The adder runs first and adds 'z' with a delay of 10 seconds, which places it behind 'a' at
    // 5. The flush carries on until that one has run too.
    delay_call_1(1.0f, AddsAnother, 10000);
    delay_call_1(3.0f, Named, 'b');
    delaycall_flush_all();
    EXPECT_EQ(sCalls, (std::vector<std::string> { "adder", "b", "a", "z" }));
    EXPECT_TRUE(delaycall_queue_empty());
}

TEST_F(DelayCallTest, WithoutAQueueCallsAreRefusedAndNothingRuns) {
    qztest::LogCapture log;
    // The log is already being captured here, so the refusal below is recorded. Updating, flushing
    // and clearing then have to do nothing when there is no queue.
    delaycall_free();
    EXPECT_EQ(delay_call(0, NoArguments), nullptr);
    EXPECT_TRUE(delaycall_queue_empty());
    delaycall_update();
    delaycall_flush_all();
    delaycall_clear();
    EXPECT_TRUE(sCalls.empty());
    EXPECT_TRUE(log.Has(spdlog::level::err, "[delaycall] call of kind 0 refused: no queue"));
}

TEST_F(DelayCallTest, AMapFlagIsSetWhenItsCallRuns) {
    delay_map_flag_set(0.1f, 5);
    EXPECT_FALSE(flags_map_get(5));
    for (int32_t i = 0; i < 6; i++) {
        delaycall_update();
    }
    EXPECT_TRUE(flags_map_get(5));
    // The fixture cleared the map flags, so the whole word equals bit 5, and a neighbouring flag
    // set by mistake would show.
    EXPECT_EQ(flags_map_word_get(), 1u << 5);
}

TEST_F(DelayCallTest, ReadyMadeCallsCarryTheirArguments) {
    struct Case {
        const char* name;
        // Returns the queued record, so a case can be checked without moving the camera or playing
        // a sound.
        std::function<const DelayedCall*()> schedule;
        uint8_t kind;
        std::vector<int32_t> words;
    };
    // Pitches travel as whole thousandths, cut and not rounded: 1.2346 becomes 1234, and -0.5
    // becomes -500.
    const Case cases[] = {
        { "camera release", [] { return delay_camera_release(1); }, DELAYCALL_KIND_WORDS_0, {} },
        { "camera reset", [] { return delay_camera_reset(1); }, DELAYCALL_KIND_WORDS_0, {} },
        { "static camera", [] { return delay_static_camera(1, 12); }, DELAYCALL_KIND_WORDS_1, { 12 } },
        { "music play", [] { return delay_music_play(1, 45, 32000); }, DELAYCALL_KIND_WORDS_2, { 45, 32000 } },
        { "music stop", [] { return delay_music_stop(1, 98); }, DELAYCALL_KIND_WORDS_1, { 98 } },
        { "sound",
          [] { return delay_sfx_play(1, 140, 1.2346f, 32000); },
          DELAYCALL_KIND_WORDS_3,
          { 140, 1234, 32000 } },
        { "low sound", [] { return delay_sfx_play(1, 7, -0.5f, 100); }, DELAYCALL_KIND_WORDS_3, { 7, -500, 100 } },
        { "player control", [] { return delay_player_control(1, 3); }, DELAYCALL_KIND_WORDS_1, { 3 } },
        { "map flag", [] { return delay_map_flag_set(1, 12); }, DELAYCALL_KIND_WORDS_1, { 12 } },
    };
    for (const Case& c : cases) {
        // Drops the previous case's call unrun. No update happens in this test, so the queue time
        // stays at its start and the due time equals the delay of 1.
        delaycall_clear();
        const DelayedCall* call = c.schedule();
        ASSERT_NE(call, nullptr) << c.name;
        EXPECT_EQ(call->kind, c.kind) << c.name;
        EXPECT_FLOAT_EQ(call->due, 1.0f) << c.name;
        for (size_t i = 0; i < c.words.size(); i++) {
            // The word is read as a signed 64-bit number, so -500 matches only if its sign was
            // extended to the full width when it was stored.
            EXPECT_EQ(static_cast<int64_t>(call->args[i]), c.words[i]) << c.name << " word " << i;
        }
    }
}

TEST_F(DelayCallTest, PositionalCallsCarryACopyOfTheirRecord) {
    const Vec3f position = { 1.5f, -2.0f, 300.0f };
    const DelayedCall* sound = delay_sfx_at(0.35f, 272, 1.0f, 32000, &position, 1250.0f, 2500.0f);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->kind, DELAYCALL_KIND_PAYLOAD);
    // Mirrors the order and sizes of the payload's fields, eight of four bytes each. A change to
    // the record that delay_sfx_at stores has to be repeated here, or the copy puts values under
    // the wrong names.
    struct {
        int32_t id;
        float pitch;
        int32_t volume;
        float x, y, z;
        float nearDistance, farDistance;
    } soundRecord;
    std::memcpy(&soundRecord, sound->payload, sizeof(soundRecord));
    EXPECT_EQ(soundRecord.id, 272);
    EXPECT_EQ(soundRecord.pitch, 1.0f);
    EXPECT_EQ(soundRecord.volume, 32000);
    EXPECT_EQ(soundRecord.y, -2.0f);
    EXPECT_EQ(soundRecord.z, 300.0f);
    EXPECT_EQ(soundRecord.nearDistance, 1250.0f);
    EXPECT_EQ(soundRecord.farDistance, 2500.0f);

    const DelayedCall* piece = delay_piece_spawn(2.0f, 48, &position);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->kind, DELAYCALL_KIND_PAYLOAD);
    // Here the identifier is followed directly by the position, 16 bytes in all.
    struct {
        int32_t piece;
        float x, y, z;
    } pieceRecord;
    std::memcpy(&pieceRecord, piece->payload, sizeof(pieceRecord));
    EXPECT_EQ(pieceRecord.piece, 48);
    EXPECT_EQ(pieceRecord.x, 1.5f);
}

TEST_F(DelayCallTest, ADialogIsScheduledUnlessThePortTakesItOver) {
    // The result 0 goes with a call that waits in the queue, and the flush then runs it without
    // waiting out the 2.25 seconds.
    EXPECT_EQ(delay_dialog_start(2.25f, 3379, 15, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(delaycall_queue_empty());
    delaycall_flush_all();
    EXPECT_TRUE(delaycall_queue_empty());
}

} // namespace

}  // namespace delay_call_test
