#include "UncheckedModelDraws.h"

#include "core2/model/modeladmit.h"

#include <gtest/gtest.h>

namespace qztest {
namespace {

class UncheckedModelDraws : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override { mAtStart = model_unadmitted_count(); }

    // Called while the case is still the current one, before the result printer.
    void OnTestEnd(const testing::TestInfo&) override {
        const uint32_t drawn = model_unadmitted_count() - mAtStart;
        EXPECT_EQ(drawn, 0u) << "model_draw was handed " << drawn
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
        testing::UnitTest::GetInstance()->listeners().Append(new UncheckedModelDraws);
    }
}

} // namespace qztest
