// Layouts built to hurt the walks over them: very long chains, many commands sharing
// one chain, and modding files that expand through aliases.
#include "GeoLayoutFixtures.h"
#include "factories/qz64/GeoLayoutFactory.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace geo_layout_hostile_test {

namespace {

using geotest::Be;
using geotest::ConsoleLayout;

constexpr uint32_t kSort = 1, kLoadDL = 3;

// n LoadDL commands, each chained to the next 12 bytes on.
ConsoleLayout LongChain(uint32_t n) {
    ConsoleLayout console;
    for (uint32_t i = 0; i < n; i++) {
        console.At(12 * i, kLoadDL, i + 1 < n ? 12 : 0, Be().U16(1).U16(1));
    }
    return console;
}

// Every Sort names the next one as both of its children: 2^n ways down to the last.
ConsoleLayout NestedSorts(uint32_t n) {
    ConsoleLayout console;
    for (uint32_t i = 0; i < n; i++) {
        console.At(40 * i, kSort, 0, Be().F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).U16(0).U16(40).U16(0).U16(40));
    }
    console.At(40 * n, kLoadDL, 0, Be().U16(1).U16(1));
    return console;
}

TEST(GeoLayoutHostile, AChainOfTensOfThousandsOfCommandsIsWalkedAndFreed) {
    constexpr uint32_t kCommands = 40000;
    const auto layout = QZ64::ReadGeoLayout(LongChain(kCommands).Bytes(), "geo_sym");
    ASSERT_EQ(layout->commands.size(), kCommands);
    EXPECT_EQ(layout->commands.back().offset, 12 * (kCommands - 1));
}

TEST(GeoLayoutHostile, ACycleAtTheEndOfALongChainIsStillFound) {
    constexpr uint32_t kCommands = 30000;
    ConsoleLayout console = LongChain(kCommands);
    console.At(12 * (kCommands - 1), kLoadDL, static_cast<uint32_t>(-12 * int64_t { kCommands - 1 }),
               Be().U16(1).U16(1));
    qztest::LogCapture log;
    EXPECT_EQ(QZ64::ReadGeoLayout(console.Bytes(), "geo_sym")->commands.size(), kCommands);
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        "[QZ64:GEO] geo_sym: the command at 0x0 leads back to itself, the walk ends there"))
        << log.Text();
}

TEST(GeoLayoutHostile, ReachingOneChainTwiceIsNoCycle) {
    const auto layout = QZ64::ReadGeoLayout(NestedSorts(3).Bytes(), "geo_sym");
    EXPECT_EQ(layout->commands.size(), 15u); // 1 + 2 + 4 Sorts, 8 LoadDLs
}

TEST(GeoLayoutHostile, AModdingFileOfSharedChainsIsRefusedPastTheCommandBound) {
    const auto layout = QZ64::ReadGeoLayout(NestedSorts(18).Bytes(), "geo_sym");
    EXPECT_THROW(QZ64::GeoLayoutToYaml(*layout, "geo_sym"), std::length_error);

    // A few shared levels are written out at every place that reaches them.
    const std::string small = QZ64::GeoLayoutToYaml(*QZ64::ReadGeoLayout(NestedSorts(2).Bytes(), "geo_sym"), "g");
    size_t loads = 0;
    for (size_t at = small.find("LoadDL"); at != std::string::npos; at = small.find("LoadDL", at + 1)) {
        loads++;
    }
    EXPECT_EQ(loads, 4u);
}

TEST(GeoLayoutHostile, TheModdingExporterLogsAndWritesNothingForALayoutTooLarge) {
    const std::shared_ptr<QZ64::IParsedData> layout = QZ64::ReadGeoLayout(NestedSorts(18).Bytes(), "geo_sym");
    QZ64::GeoLayoutModdingExporter exporter;
    std::ostringstream out;
    std::string entry = "models/geo";
    YAML::Node node;
    node["symbol"] = "geo_big";
    qztest::LogCapture log;
    exporter.Export(out, layout, entry, node, nullptr);
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(log.Has(spdlog::level::err, "[QZ64:GEO] geo_big: no modding file written: the modding file would "
                                            "hold more than 65536 commands (chains shared between several places "
                                            "are written out at each)"))
        << log.Text();
}

// Two draw-distance commands whose child lists name each other: the modding file stops
// at the depth limit and says where, since reading it back gives another layout.
TEST(GeoLayoutHostile, ALoopingLayoutCutAtTheDepthLimitIsLogged) {
    constexpr uint32_t kDrawDistance = 13;
    ConsoleLayout console;
    const auto body = [](int16_t child) {
        return Be().U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(static_cast<uint16_t>(child)).U16(0);
    };
    console.At(0, kDrawDistance, 0, body(24));
    console.At(24, kDrawDistance, 0, body(-24));
    qztest::LogCapture log;
    const auto layout = QZ64::ReadGeoLayout(console.Bytes(), "geo_loop");
    ASSERT_EQ(layout->commands.size(), 2u);
    QZ64::GeoLayoutToYaml(*layout, "geo_loop");
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "[QZ64:GEO] geo_loop: the layout nests deeper than 64 lists"),
              1u)
        << log.Text();
    EXPECT_TRUE(log.Contains("1 chain(s) from the one at 0x0 on are left out")) << log.Text();

    log.Clear();
    QZ64::GeoLayoutToYaml(*QZ64::ReadGeoLayout(NestedSorts(3).Bytes(), "geo_sym"), "geo_sym");
    EXPECT_FALSE(log.Contains("nests deeper")) << "a layout within the limit is written whole";
}

TEST(GeoLayoutHostile, AModdingFileExpandingThroughAliasesIsRefused) {
    // Each level's Selector names the level below twice: 2^40 commands.
    std::string text = "geo:\n  - Selector: &s0 {selectorIndex: 0, Children: []}\n";
    for (int level = 1; level <= 40; level++) {
        text += "  - Selector: &s" + std::to_string(level) + " {selectorIndex: 0, Children: [[Selector: *s" +
                std::to_string(level - 1) + "], [Selector: *s" + std::to_string(level - 1) + "]]}\n";
    }
    try {
        QZ64::GeoLayoutFromYaml(std::vector<uint8_t>(text.begin(), text.end()), "geo");
        FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("makes the layout longer than 65536 commands"));
    }
}

} // namespace

}  // namespace geo_layout_hostile_test
