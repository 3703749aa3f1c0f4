/*
 * Checks how two sets of numbered pieces, 1 to 100 and 1 to 24, are stored as bits, counted by
 * level and exposed to the save code. Tests set pieces through the plain setters and compare the
 * raw bytes with what the queries answer. Where a test calls Listen, AnswerPieces sits between a
 * query and its bit, logging the piece and overriding the answer for listed ones. Its static sets
 * outlive a test, so SetUp empties them.
 */
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/GameStateFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace piece_arrays_test {

namespace {

// Pieces that listeners answer for; every other query is left to the game.
std::set<int32_t> sAnswerYes;
std::set<int32_t> sAnswerNo;
std::vector<int32_t> sQueried;

// An unlisted piece is logged but handled stays untouched, so the game's own answer stands. A
// piece in both sets is answered yes, because the result is its count in sAnswerYes.
void AnswerPieces(void* record) {
    auto* query = static_cast<PieceQueryEvent*>(record);
    sQueried.push_back(query->piece);
    if (sAnswerYes.count(query->piece) != 0 || sAnswerNo.count(query->piece) != 0) {
        query->handled = true;
        query->result = sAnswerYes.count(query->piece);
    }
}

class PieceArraysTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        sAnswerYes.clear();
        sAnswerNo.clear();
        sQueried.clear();
    }

    static void Listen(EventID event) {
        EventSystemRegisterListener(event, AnswerPieces, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    }
};

std::vector<uint8_t> Bytes(const uint8_t* array, int32_t size) {
    return { array, array + size };
}

// Byte and bit use different bases: the byte comes from n - 1, the bit from n. Piece 8 is
// therefore byte 7 / 8 = 0, bit 0, while piece 9 is byte 1, bit 1. Piece 100 is byte 99 / 8 = 12,
// bit 4.
TEST_F(PieceArraysTest, PieceNIsBitNModEightOfByteNMinusOneOverEight) {
    struct Case {
        int32_t piece;
        int32_t byte;
        int32_t bit;
    };
    const Case cases[] = { { 1, 0, 1 },  { 7, 0, 7 },  { 8, 0, 0 },   { 9, 1, 1 },
                           { 16, 1, 0 }, { 17, 2, 1 }, { 100, 12, 4 } };
    for (const Case& c : cases) {
        puzzlepiece_clear_all();
        puzzlepiece_set(c.piece, 1);
        std::vector<uint8_t> expected(PLINKET_BYTES, 0);
        expected[c.byte] = static_cast<uint8_t>(1 << c.bit);
        EXPECT_EQ(Bytes(puzzlepiece_array_get(), PLINKET_BYTES), expected) << c.piece;
        EXPECT_TRUE(puzzlepiece_is_collected(c.piece)) << c.piece;
        puzzlepiece_set(c.piece, 0);
        EXPECT_FALSE(puzzlepiece_is_collected(c.piece)) << c.piece;
    }
    const int32_t bonusCases[][3] = { { 1, 0, 1 }, { 8, 0, 0 }, { 16, 1, 0 }, { 24, 2, 0 } };
    for (const auto& [piece, byte, bit] : bonusCases) {
        bonuspiece_clear_all();
        bonuspiece_set(piece, 1);
        std::vector<uint8_t> expected(BONUSPIECE_BYTES, 0);
        expected[byte] = static_cast<uint8_t>(1 << bit);
        EXPECT_EQ(Bytes(bonuspiece_array_get(), BONUSPIECE_BYTES), expected) << piece;
        EXPECT_TRUE(bonuspiece_is_collected(piece)) << piece;
    }
}

TEST_F(PieceArraysTest, TheSaveSectionsAreTheLiveArrays) {
    int32_t size = 0;
    uint8_t* data = nullptr;
    puzzlepiece_save_section(&size, &data);
    EXPECT_EQ(size, 13);
    EXPECT_EQ(data, puzzlepiece_array_get());
    bonuspiece_save_section(&size, &data);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(data, bonuspiece_array_get());

    // A loaded section reads back as collected pieces.
    data[1] = 0x01;
    // Byte 1, bit 0 is piece 16, since 15 / 8 = 1 and 16 % 8 = 0. The write through the section
    // pointer shows at once, with no separate load step.
    EXPECT_TRUE(bonuspiece_is_collected(16));
}

// The limit has to be on the piece number, not on the byte. Pieces 101 and 104 would still land in
// byte 12 of the 13-byte array, and piece 0 would work out as byte 0, bit 0, which is piece 8.
// Bonus piece 25 would fall one byte past the end.
TEST_F(PieceArraysTest, PiecesOutsideTheArraysAreNeverCollected) {
    qztest::LogCapture log;
    for (int32_t n : { -8, 0, 101, 104 }) {
        puzzlepiece_set(n, 1);
        EXPECT_FALSE(puzzlepiece_is_collected(n)) << n;
    }
    for (int32_t n : { 0, 25 }) {
        bonuspiece_set(n, 1);
        EXPECT_FALSE(bonuspiece_is_collected(n)) << n;
    }
    puzzlepiece_visit_set(0, 1);
    puzzlepiece_visit_set(101, 1);
    EXPECT_FALSE(puzzlepiece_is_known(0));
    EXPECT_EQ(Bytes(puzzlepiece_array_get(), PLINKET_BYTES), std::vector<uint8_t>(PLINKET_BYTES, 0));
    EXPECT_EQ(Bytes(bonuspiece_array_get(), BONUSPIECE_BYTES), std::vector<uint8_t>(BONUSPIECE_BYTES, 0));
    EXPECT_TRUE(log.Has(spdlog::level::err, "[plinketscore] seen mark of piece 101 is outside 1..100; ignored"));
}

// Level n owns pieces 10n - 9 to 10n, so 10 counts for level 1 and 11 for level 2. Levels 0, 11
// and 13 own none and give 0.
TEST_F(PieceArraysTest, PlinketsCountByLevelOfTenPieces) {
    for (int32_t n : { 1, 10, 11, 55, 91, 100 }) {
        puzzlepiece_set(n, 1);
    }
    const int32_t counts[][2] = { { 0, 0 }, { 1, 2 }, { 2, 1 }, { 3, 0 }, { 6, 1 }, { 10, 2 }, { 11, 0 }, { 13, 0 } };
    for (const auto& [level, count] : counts) {
        EXPECT_EQ(puzzlepiece_level_count(level), count) << level;
    }
    EXPECT_EQ(puzzlepiece_total(), 6);
}

TEST_F(PieceArraysTest, BonusPiecesCountByTheirLevels) {
    const std::vector<int32_t> levelPieces[] = {
        {}, { 1, 2 },   { 3, 4 },   { 5, 6 },   { 7, 8 },   { 9, 10 },
        {}, { 11, 12 }, { 13, 14 }, { 15, 16 }, { 17, 18 }, { 19, 20, 21, 22, 23, 24 },
        {}, {},
    };
    // One level's pieces are set at a time and all 14 levels are asked, so a piece credited to a
    // wrong level shows up. Level 11 holds six pieces; levels 0, 6, 12 and 13 hold none.
    for (int32_t level = 0; level < 14; level++) {
        bonuspiece_clear_all();
        for (int32_t n : levelPieces[level]) {
            bonuspiece_set(n, 1);
        }
        for (int32_t other = 0; other < 14; other++) {
            const int32_t expected = other == level ? static_cast<int32_t>(levelPieces[level].size()) : 0;
            EXPECT_EQ(bonuspiece_level_count(other), expected) << "pieces of " << level << " counted for " << other;
        }
        EXPECT_EQ(bonuspiece_total(), static_cast<int32_t>(levelPieces[level].size())) << level;
    }
}

// The listener overrules the stored bit both ways, and the counts follow it: 15 counts for level 2
// with no bit set, while 3 has its bit and is left out of level 1.
TEST_F(PieceArraysTest, APlinketTheListenerCallsCollectedCountsWithoutItsBit) {
    Listen(PortEventIds::OnIsPlinketScoreCollected);
    sAnswerYes = { 15 };
    sAnswerNo = { 3 };
    puzzlepiece_set(3, 1);
    EXPECT_TRUE(puzzlepiece_is_collected(15));
    EXPECT_FALSE(puzzlepiece_is_collected(3));
    EXPECT_EQ(puzzlepiece_level_count(2), 1);
    EXPECT_EQ(puzzlepiece_level_count(1), 0);
    EXPECT_EQ(puzzlepiece_total(), 1);
    // Piece 15 would live in byte 1, so a zero there shows that the answer was not written back.
    EXPECT_EQ(puzzlepiece_array_get()[1], 0);

    // Pieces outside 1..100 are never asked about.
    sQueried.clear();
    puzzlepiece_is_collected(101);
    EXPECT_TRUE(sQueried.empty());
}

TEST_F(PieceArraysTest, ABonusPieceTheListenerCallsCollectedCountsWithoutItsBit) {
    Listen(PortEventIds::OnIsHoneycombScoreCollected);
    sAnswerYes = { 20 };
    EXPECT_TRUE(bonuspiece_is_collected(20));
    EXPECT_EQ(bonuspiece_level_count(11), 1);
    EXPECT_EQ(bonuspiece_total(), 1);
    EXPECT_EQ(bonuspiece_array_get()[2], 0);
}

TEST_F(PieceArraysTest, APlinketIsKnownWhenSeenThisVisitOrCollected) {
    puzzlepiece_visit_set(4, 1);
    puzzlepiece_set(5, 1);
    EXPECT_TRUE(puzzlepiece_is_known(4));
    EXPECT_TRUE(puzzlepiece_is_known(5));
    EXPECT_FALSE(puzzlepiece_is_known(6));
    EXPECT_FALSE(puzzlepiece_is_collected(4));

    puzzlepiece_clear_visit();
    EXPECT_FALSE(puzzlepiece_is_known(4));
    EXPECT_TRUE(puzzlepiece_is_known(5));
    puzzlepiece_visit_set(4, 1);
    puzzlepiece_clear_all();
    EXPECT_FALSE(puzzlepiece_is_known(4));
    EXPECT_FALSE(puzzlepiece_is_known(5));
}

// The spawn answer beats the visit mark: 4 was seen yet is unknown, and 7 is known without being
// seen or collected. The log also pins one query per call.
TEST_F(PieceArraysTest, TheSpawnListenerDecidesWhetherAPlinketIsKnown) {
    Listen(PortEventIds::OnIsPlinketScoreSpawned);
    puzzlepiece_visit_set(4, 1);
    sAnswerNo = { 4 };
    sAnswerYes = { 7 };
    EXPECT_FALSE(puzzlepiece_is_known(4));
    EXPECT_TRUE(puzzlepiece_is_known(7));
    EXPECT_EQ(sQueried, (std::vector<int32_t> { 4, 7 }));
}

} // namespace

}  // namespace piece_arrays_test
