// The question manager over synthetic question assets: which options become the right
// and the wrong answers, and assets that fail their checks asking nothing. The lines
// are read back as the manager hands them to the relocaliser ("OnQuizUpdate").
#include "QuizWorld.h"

#include "core2/lair/lair.h"
#include "core2/quiz/questionasset.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quiz_question_test {

namespace {

constexpr int32_t kQuestion = 3;

// The texts of the first line of roles 0 to 3 the manager showed last.
struct ShownLines {
    std::string role[4];
};

ShownLines& Shown() {
    static ShownLines sShown;
    return sShown;
}

void NoteUpdate(void* event) {
    auto* args = static_cast<QuizUpdateArgs*>(event);
    for (int32_t r = 0; r < 4; r++) {
        Shown().role[r] = args->lineCount[r] > 0 ? args->lines[r][0] : "";
    }
}

class QuizQuestionTest : public testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<worldtest::WorldRun>(std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat()),
                                                      13);
        ASSERT_TRUE(world->Boot());
        mListener = EventSystemRegisterListener(PortEventIds::OnQuizUpdate, NoteUpdate, 0, __FILE__, __LINE__);
    }
    void TearDown() override { EventSystemUnregisterListener(PortEventIds::OnQuizUpdate, mListener); }

    // Starts question 3 of bank from a fresh manager over the asset's bytes; whether it
    // started. The lines it shows land in Shown().
    bool Start(int32_t bank, const std::vector<uint8_t>& bytes, int32_t variant) {
        bool started = false;
        world->game.OnGameThread([&] {
            quiz_free();
            quiz_manager_create();
            qztest::CacheAsset(static_cast<uint32_t>(quiztest::kBankBase[bank] + kQuestion), bytes);
            Shown() = {};
            started = quiz_manager_start(bank, kQuestion, variant, 10, 0, nullptr);
            quiz_show_question();
        });
        return started;
    }

    std::unique_ptr<worldtest::WorldRun> world;
    uint64_t mListener = 0;
};

struct RightCase {
    int32_t bank;
    int32_t right;
    int32_t wrong;
    int32_t variant;
    // The villain question's stored variant (bank 3).
    uint32_t stored;
    const char* expected;
};

TEST_F(QuizQuestionTest, TheRightOptionFollowsTheVariantWhereThereAreVariants) {
    const RightCase cases[] = {
        { 0, 1, 2, 2, 0, "OPTION 1" },  // one right option: always option 1
        { 0, 1, 2, -1, 0, "OPTION 1" },
        { 0, 3, 2, 1, 0, "OPTION 2" },
        { 0, 3, 2, -1, 0, "OPTION 1" }, // a negative variant outside bank 3: option 1
        { 3, 3, 2, -1, 2, "OPTION 3" }, // bank 3 reads the stored villain variant
        { 3, 3, 2, 0, 2, "OPTION 1" },  // an asked variant wins
        { 3, 1, 2, -1, 2, "OPTION 1" }, // one right option: the stored variant names none
        { 3, 2, 2, -1, 3, "OPTION 1" }, // a stored variant past the right options
        { 0, 2, 2, 3, 0, "OPTION 1" },  // an asked variant past the right options
    };
    for (const RightCase& c : cases) {
        world->game.OnGameThread([&c] { flags_global_write_bits(38 + 2 * kQuestion, c.stored, 2); });
        ASSERT_TRUE(Start(c.bank, quiztest::Options(c.right, c.wrong).Bytes(), c.variant));
        EXPECT_EQ(Shown().role[0], "WHICH ONE?");
        EXPECT_EQ(Shown().role[1], c.expected) << "bank " << c.bank << " R " << c.right << " variant " << c.variant;
        EXPECT_NE(Shown().role[2], Shown().role[1]);
        EXPECT_NE(Shown().role[3], Shown().role[1]);
        EXPECT_NE(Shown().role[2], Shown().role[3]);
    }
}

TEST_F(QuizQuestionTest, MusicQuestionsDrawWrongOptionsFromEveryOptionOthersFromTheWrongPool) {
    std::set<std::string> musicWrong;
    std::set<std::string> gameWrong;
    for (int32_t round = 0; round < 40; round++) {
        ASSERT_TRUE(Start(QUIZ_BANK_MUSIC, quiztest::Options(3, 2).Bytes(), -1));
        musicWrong.insert(Shown().role[2]);
        musicWrong.insert(Shown().role[3]);
        ASSERT_TRUE(Start(QUIZ_BANK_GAME, quiztest::Options(3, 2).Bytes(), -1));
        gameWrong.insert(Shown().role[2]);
        gameWrong.insert(Shown().role[3]);
    }
    EXPECT_TRUE(musicWrong.count("OPTION 2") + musicWrong.count("OPTION 3") > 0)
        << "music questions take wrong answers from the right-answer variants too";
    EXPECT_EQ(musicWrong.count("OPTION 1"), 0u);
    EXPECT_EQ(gameWrong, (std::set<std::string> { "OPTION 4", "OPTION 5" }));
}

// Assets as mods and language packs may bring them: each broken one asks nothing.
TEST_F(QuizQuestionTest, AnAssetThatFailsItsChecksAsksNothing) {
    const std::vector<uint8_t> good = quiztest::Options(1, 2).Bytes();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> broken;
    for (size_t cut : { size_t { 0 }, size_t { 2 }, size_t { 5 }, size_t { 9 }, good.size() - 1 }) {
        broken.push_back({ "cut to " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + cut) });
    }
    auto offsetPast = good;
    offsetPast[3] = 0xFF;
    offsetPast[4] = 0x7F;
    broken.push_back({ "slot offset past the end", offsetPast });
    auto countPast = good;
    countPast[9] = 200;
    broken.push_back({ "more strings than the asset holds", countPast });
    auto lengthPast = good;
    lengthPast[11] = 250;
    broken.push_back({ "a string longer than the asset", lengthPast });
    auto unterminated = good;
    unterminated[10 + 1 + good[11]] = 'X';
    broken.push_back({ "a string without its end", unterminated });
    auto noOptions = good;
    noOptions[1] = 0;
    noOptions[2] = 0;
    broken.push_back({ "no options", noOptions });
    for (const auto& [what, bytes] : broken) {
        EXPECT_FALSE(Start(QUIZ_BANK_GAME, bytes, -1)) << what;
        EXPECT_FALSE(quiz_is_active()) << what;
    }
    EXPECT_TRUE(Start(QUIZ_BANK_GAME, good, -1)) << "the whole asset asks";
}

TEST_F(QuizQuestionTest, ABusyManagerRefusesASecondQuestion) {
    ASSERT_TRUE(Start(QUIZ_BANK_GAME, quiztest::Options(1, 2).Bytes(), -1));
    bool second = true;
    world->game.OnGameThread([&second] { second = quiz_manager_start(QUIZ_BANK_GAME, 4, -1, 10, 0, nullptr); });
    EXPECT_FALSE(second);
    EXPECT_TRUE(quiz_is_active());
}

TEST(QuizAssetTest, ARoleKeepsItsFirstFourLines) {
    quiztest::QuestionAsset asset = quiztest::Options(1, 2);
    for (int32_t n = 2; n <= 5; n++) {
        asset.strings.push_back({ 128, "LINE " + std::to_string(n) });
    }
    const std::vector<uint8_t> bytes = asset.Bytes();
    QuizQuestionLines lines;
    ASSERT_TRUE(quiz_asset_read_lines(bytes.data(), bytes.size(), 0, 1, 2, 3, &lines));
    ASSERT_EQ(lines.count[QUIZ_ROLE_QUESTION], 4);
    EXPECT_STREQ(lines.lines[QUIZ_ROLE_QUESTION][0], "WHICH ONE?");
    EXPECT_STREQ(lines.lines[QUIZ_ROLE_QUESTION][3], "LINE 4");
    EXPECT_EQ(lines.count[QUIZ_ROLE_RIGHT], 1);
    EXPECT_STREQ(lines.lines[QUIZ_ROLE_WRONG2][0], "OPTION 3");
}

TEST(QuizAssetTest, EachLanguageSlotReadsItsOwnSection) {
    // Slot 0 at the first section, slot 1 at a second one after it.
    std::vector<uint8_t> bytes = { 0, 1, 0, 7, 0, 0, 0 };
    const std::vector<uint8_t> first = { 1, 128, 3, 'A', 'B', 0 };
    bytes.insert(bytes.end(), first.begin(), first.end());
    bytes[5] = static_cast<uint8_t>(bytes.size());
    const std::vector<uint8_t> second = { 1, 128, 3, 'C', 'D', 0 };
    bytes.insert(bytes.end(), second.begin(), second.end());
    QuizQuestionLines lines;
    ASSERT_TRUE(quiz_asset_read_lines(bytes.data(), bytes.size(), 1, 1, 0, 0, &lines));
    EXPECT_STREQ(lines.lines[QUIZ_ROLE_QUESTION][0], "CD");
    EXPECT_FALSE(quiz_asset_read_lines(bytes.data(), bytes.size(), 2, 1, 0, 0, &lines)) << "a slot past the table";
}

// The save file's pattern byte alone decides the thirty villain answer variants.
TEST_F(QuizQuestionTest, ThePatternByteGivesTheSameVillainVariants) {
    auto variants = [this](uint32_t pattern) {
        std::vector<uint32_t> out;
        world->game.OnGameThread([&out, pattern] {
            flags_progress_set(92, 1);
            flags_progress_write_bits(211, pattern, 8);
            flags_global_set(98, 0);
            flags_global_write_bits(38, 0, 30);
            flags_global_write_bits(68, 0, 30);
            hub_villain_answers_prepare();
            for (int32_t q = 0; q < 30; q++) {
                out.push_back(flags_global_read_bits(38 + 2 * q, 2));
            }
        });
        return out;
    };
    const std::vector<uint32_t> first = variants(0x5A);
    EXPECT_EQ(variants(0x5A), first);
    EXPECT_NE(variants(0x21), first);
    for (uint32_t v : first) {
        EXPECT_LE(v, 2u);
    }
    world->game.OnGameThread([] { flags_global_write_bits(38, 3, 2); });
    world->game.OnGameThread([] { hub_villain_answers_prepare(); });
    EXPECT_EQ(flags_global_read_bits(38, 2), 3u) << "prepared once per run";
}

} // namespace

}  // namespace quiz_question_test
