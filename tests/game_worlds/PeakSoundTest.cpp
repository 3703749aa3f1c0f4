// Map 127's looping sound: held from the map's start to its end, at the first smoke
// source the map placed.
#include "PeakWorld.h"

#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace peak_sound_test {

namespace {

using namespace peaktest;

// Boots a kit as map 127, reads the sound's slot from the seam log and follows that slot's play
// and release calls through a change to kPeakMap; the log is never cleared, so each count covers
// the whole run so far.
constexpr int32_t kSoundMap = 127;

std::shared_ptr<qztest::WorldKitMap> SoundKit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 2, 1, 2 });
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Spawn(851, { 600, 0, 600 });
    return kit;
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(prefix, 0) == 0;
    }));
}

TEST(PeakSoundTest, MapOneTwentySevenLoopsItsSoundAndReleasesTheSlotWhenLeft) {
    worldtest::WorldRun world(SoundKit(), kSoundMap);
    // The kit for the map changed to later; it holds an 851 as well, so a second slot given out
    // there would show in the count of 296 lines.
    qztest::Seams().kitMaps[kPeakMap] = SoundKit();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // The slot the map's sound was given plays every frame.
    std::string played;
    for (const std::string& line : qztest::SeamLog::Calls()) {
        int slot = 0;
        if (std::sscanf(line.c_str(), "slot_sound(%d, 296)", &slot) == 1) {
            played = fmt::format("sfx_slot_play({})", slot);
        }
    }
    // An empty string would match every line in Count and make the substr(14) below throw.
    ASSERT_FALSE(played.empty());
    EXPECT_GE(Count(qztest::SeamLog::Calls(), played), 3u);
    EXPECT_EQ(Count(qztest::SeamLog::Calls(), "sfx_slot_release("), 0u);
    world.game.OnGameThread([] { gameloop_map_change_request(kPeakMap, 0, 0); });
    // The change is only requested above, so frames are run until it has happened, 90 at the most.
    for (int frame = 0; frame < 90 && map_current_id() != kPeakMap; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(map_current_id(), kPeakMap);
    const auto calls = qztest::SeamLog::Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& line) { return line.find(", 296)") != std::string::npos; }),
              1)
        << "no slot on other maps";
    // Cuts off the 14 characters of "sfx_slot_play(": for slot 2, "sfx_slot_play(2)" leaves "2)",
    // which gives "sfx_slot_release(2)".
    EXPECT_GE(Count(qztest::SeamLog::Calls(), "sfx_slot_release(" + played.substr(14)), 1u);
}

} // namespace

}  // namespace peak_sound_test
