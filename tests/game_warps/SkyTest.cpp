// Sky models: each map loads the models of its row; maps without a row load none.
#include "core2/hud/text_menus_hud.h"
#include "support/GameLoopHarness.h"
#include "WarpsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qztest {
namespace sky_test {

namespace {

// Checks which models a sky load asks for by reading the seam log, not the loaded models. Fetches
// selects the map, reloads the sky and keeps the model fetch calls in logged order, so the
// comparisons pin the order of a row's slots as well as the ids. Teardown frees the sky before it
// resets the map seam.
class SkyTest : public WarpsTest {
  protected:
    void TearDown() override {
        skybox_free();
        Seams().currentMap.reset();
        WarpsTest::TearDown();
    }
    static std::vector<std::string> Fetches(int32_t map) {
        Seams().currentMap = map;
        skybox_free();
        // Cleared after the free and before the load, so the list holds this load's calls alone.
        SeamLog::Clear();
        skybox_load();
        std::vector<std::string> fetches;
        for (const std::string& call : SeamLog::Calls()) {
            if (call.rfind("asset_fetch_model", 0) == 0) {
                fetches.push_back(call);
            }
        }
        return fetches;
    }
};

TEST_F(SkyTest, EachMapLoadsTheModelsOfItsRow) {
    using Calls = std::vector<std::string>;
    EXPECT_EQ(Fetches(39), (Calls { "asset_fetch_model(1990)", "asset_fetch_model(1991)", "asset_fetch_model(1992)" }));
    EXPECT_EQ(Fetches(117), (Calls { "asset_fetch_model(1995)", "asset_fetch_model(1994)" }));
    EXPECT_EQ(Fetches(18), (Calls { "asset_fetch_model(1985)" })) << "a second slot without a model loads none";
    EXPECT_EQ(Fetches(1), (Calls { "asset_fetch_model(1988)" }));
    EXPECT_EQ(Fetches(151), (Calls { "asset_fetch_model(1997)" }));
    EXPECT_EQ(Fetches(50), Calls {});
}

} // namespace

}  // namespace sky_test
} // namespace qztest
