// Heard hints: the hint banks loaded are recorded in the save record in play, and the
// quiz draws the right answer of a heard hint's question in yellow.
#include "GameplayFixture.h"

#include "core2/gc/fileselect.h"
#include "port/Save/SaveRecordLayout.h"

#include <gtest/gtest.h>

#include <array>

namespace heard_hints_test {

namespace {

using qztest::Gameplay;

// Raises dialog loads to fill the heard mask in save record 0, and quiz states to choose a
// highlighted box, then asks question 34 about each box. The mask lives in the game's record,
// which the fakes' reset does not touch, so it is zeroed before and after each test.
class HeardHintsTest : public qztest::GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        SetHeard(0);
    }
    void TearDown() override {
        SetHeard(0);
        GameplayTest::TearDown();
    }
    static void SetHeard(uint32_t mask) {
        SaveRecord::Put<uint32_t>(*fileselect_record_get(0), SaveRecord::kHeardHints, mask);
    }
    static uint32_t Heard() { return SaveRecord::Get<uint32_t>(*fileselect_record_get(0), SaveRecord::kHeardHints); }
    static void LoadBank(int32_t bank) {
        DialogLoadedArgs args { false, bank, nullptr };
        Raise(PortEventIds::OnDialogLoaded, &args);
    }
    void Quiz(int32_t state, int32_t category, int32_t question, std::array<uint8_t, 4> order) {
        // The order array is this call's own copy and is gone on return, so a listener has to pick
        // the box while the event runs.
        QuizStateChangeArgs args { false, state, category, question, mBoxes.data(), order.data() };
        Raise(PortEventIds::OnQuizStateChange, &args);
    }
    std::vector<bool> Yellow() {
        std::vector<bool> yellow;
        for (ZoomBox* box : mBoxes) {
            // The 0 passed in means not yellow, so a true comes from the feature alone.
            yellow.push_back(PortEnhancements_VanillaBehavior(34, 0, box));
        }
        return yellow;
    }

    std::array<int, 4> mStorage {};
    // The boxes are only distinct addresses to compare; no ZoomBox exists behind them, so they
    // must not be read through.
    std::array<ZoomBox*, 4> mBoxes { reinterpret_cast<ZoomBox*>(&mStorage[0]), reinterpret_cast<ZoomBox*>(&mStorage[1]),
                                     reinterpret_cast<ZoomBox*>(&mStorage[2]),
                                     reinterpret_cast<ZoomBox*>(&mStorage[3]) };
};

TEST_F(HeardHintsTest, HintBanksLoadedAreRecordedInTheRecordInPlay) {
    LoadBank(4230);
    EXPECT_EQ(Heard(), 0u) << "no record in play records nothing";
    Gameplay().activeRecord = 0;
    // Bank 4227 is bit 0 and 4256 is bit 29, so 4230 gives bit 4230 - 4227 = 3. Banks 4226 and
    // 4257 lie just outside the range and must set nothing.
    for (int32_t bank : { 4226, 4227, 4230, 4256, 4257 }) {
        LoadBank(bank);
    }
    EXPECT_EQ(Heard(), (1u << 0) | (1u << 3) | (1u << 29));
}

TEST_F(HeardHintsTest, TheRightAnswerOfAHeardHintShowsYellow) {
    Gameplay().activeRecord = 0;
    SetHeard(1u << 5);
    const std::vector<bool> none = { false, false, false, false };
    Quiz(2, 3, 5, { 0, 0, 1, 0 });
    EXPECT_EQ(Yellow(), none) << "switched off";

    Commit("gEnhancements.Gameplay.HighlightHeardHints", 1);
    Quiz(2, 3, 5, { 0, 0, 1, 0 });
    EXPECT_EQ(Yellow(), (std::vector<bool> { false, false, true, false }));
    // The 1 has moved to the last box, yet the third stays yellow: state 2 makes the choice, state
    // 4 leaves it and state 10 clears it.
    Quiz(4, 3, 5, { 0, 0, 0, 1 });
    EXPECT_EQ(Yellow(), (std::vector<bool> { false, false, true, false })) << "other states keep it";
    Quiz(10, 3, 5, { 0, 0, 0, 1 });
    EXPECT_EQ(Yellow(), none) << "the quiz ended";

    // Bit 5 is still set, so only the category can rule this question out; the next case keeps
    // category 3 and asks for bit 6, which is not set.
    Quiz(2, 2, 5, { 0, 1, 0, 0 });
    EXPECT_EQ(Yellow(), none) << "another category";
    Quiz(2, 3, 6, { 0, 1, 0, 0 });
    EXPECT_EQ(Yellow(), none) << "a hint not heard";
}

} // namespace

}  // namespace heard_hints_test
