// Every form's jump rises at -1200 while A is held; letting go of A at once gives the
// default gravity while rising: a lower jump.
#include "FormMap.h"

#include <string>

namespace form_jump_test {

namespace {

struct JumpCase {
    const char* name;
    int32_t transform;
    MoveStateId standing;
    MoveStateId jump;
};

class FormJumpTest : public playertest::FormMapTest, public testing::WithParamInterface<JumpCase> {
  protected:
    void SetUp() override {
        FormMapTest::SetUp();
        EnterForm(GetParam().transform, GetParam().standing);
    }
};

TEST_P(FormJumpTest, LettingGoOfAAtOnceJumpsLower) {
    const float full = JumpPeak(GetParam().jump, GetParam().standing, 30);
    const float cut = JumpPeak(GetParam().jump, GetParam().standing, 0);
    EXPECT_GT(full, 150.0f);
    EXPECT_LT(cut, full - 40.0f);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormJumpTest,
                         testing::Values(JumpCase { "Ant", 2, 53, 55 }, JumpCase { "Walrus", 4, 103, 105 },
                                         JumpCase { "Crocodile", 5, 94, 96 }, JumpCase { "Bee", 6, 133, 135 }),
                         [](const testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace form_jump_test
