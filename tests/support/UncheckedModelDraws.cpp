/*
 * A test event listener notes model_unadmitted_count at the start of each case and compares the
 * growth at its end with sExpected. The start also resets sExpected to 0, so
 * ExpectUncheckedModelDraws has to be called while the case runs.
 */
#include "UncheckedModelDraws.h"

#include "core2/model/modeladmit.h"

#include <gtest/gtest.h>

namespace qztest {
namespace {

uint32_t sExpected = 0;

class UncheckedModelDraws : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override {
        // The counter is not reset here, so the difference is what counts.
        mAtStart = model_unadmitted_count();
        sExpected = 0;
    }

    // Called while the case is still the current one, before the result printer.
    void OnTestEnd(const testing::TestInfo&) override {
        const uint32_t drawn = model_unadmitted_count() - mAtStart;
        EXPECT_EQ(drawn, sExpected) << "model_draw was handed " << drawn
                                    << " model(s) that did not come through asset_fetch_model";
    }

  private:
    uint32_t mAtStart = 0;
};

} // namespace

void CheckModelDrawsInEveryCase() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        // The listener list takes ownership and deletes the object.
        testing::UnitTest::GetInstance()->listeners().Append(new UncheckedModelDraws);
    }
}

void ExpectUncheckedModelDraws(uint32_t count) {
    sExpected = count;
}

} // namespace qztest
