// The spell book's pages: found in any order they tell the first, second and third
// find; a found page talks again only when B is pressed beside it; walking near a page
// fades its music in to the track's own volume, walking off fades it out and lets it go.
#include "HubWorld.h"
#include "PadPlay.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core2/gc/dialog.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_page_test {

namespace {

const Vec3i kSpots[] = { { -1200, 0, 1200 }, { 0, 0, 1200 }, { 1200, 0, 1200 } };

std::shared_ptr<qztest::WorldKitMap> Pages() {
    auto kit = hubtest::Floor();
    for (int32_t page = 0; page < 3; page++) {
        kit->Node(qztest::KitSpawn(469 + page, kSpots[page]));
    }
    return kit;
}

// Walks up to the page, lets its text open, and closes it.
std::vector<std::string> Visit(worldtest::WorldRun& world, int32_t page, bool pressB = false) {
    world.ClearTrace();
    const Vec3f at = { static_cast<float>(kSpots[page].x) + 100.0f, 0.0f, static_cast<float>(kSpots[page].z) };
    world.game.OnGameThread([at] { player_pos_set(&at); });
    EXPECT_TRUE(world.Step(3));
    if (pressB) {
        EXPECT_TRUE(world.game.Press(PAD_BIT_B, 2));
        EXPECT_TRUE(world.Step(2));
    }
    const auto dialogs = world.TraceOf("dialog");
    world.game.OnGameThread([] { dialog_close(); });
    EXPECT_TRUE(world.Step(3));
    // Away again, so that the next visit comes near anew.
    world.game.OnGameThread([] {
        const Vec3f away = { 0.0f, 0.0f, -1500.0f };
        player_pos_set(&away);
    });
    EXPECT_TRUE(world.Step(2));
    return dialogs;
}

TEST(HubPageTest, PagesFoundInAnyOrderTellTheFirstSecondAndThirdFind) {
    worldtest::WorldRun world(Pages(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Visit(world, 2), std::vector<std::string> { "dialog(4005)" });
    EXPECT_TRUE(flags_progress_get(175));
    EXPECT_EQ(Visit(world, 0), std::vector<std::string> { "dialog(4006)" });
    EXPECT_TRUE(flags_progress_get(173));
    EXPECT_EQ(Visit(world, 1), std::vector<std::string> { "dialog(4007)" });
    EXPECT_TRUE(flags_progress_get(174));
    EXPECT_TRUE(Visit(world, 2).empty()) << "a found page waits for B";
    EXPECT_EQ(Visit(world, 2, true), std::vector<std::string> { "dialog(3973)" });
}

constexpr int32_t kPageTrack = 121;

// The page track's volume now; -1 while it does not play.
int32_t PageTrackVolume() {
    return music_track_is_playing(kPageTrack) ? music_slot_volume_get(music_slot_index_of(kPageTrack)) : -1;
}

TEST(HubPageTest, NearAPageItsMusicFadesToTheTracksOwnVolumeAndAwayItIsLetGo) {
    worldtest::WorldRun world(Pages(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(PageTrackVolume(), -1) << "the entrance lies beyond every page's reach";
    worldtest::PadPlay pad(world);
    // Within the music's reach of the first page, short of its text.
    ASSERT_TRUE(pad.WalkTo({ -1200.0f, 0.0f, 300.0f }));
    int32_t loudest = 0;
    for (int32_t frame = 0; frame < 90; frame++) {
        ASSERT_TRUE(pad.Idle(1));
        loudest = std::max(loudest, PageTrackVolume());
    }
    const int32_t own = music_track_default_volume(kPageTrack);
    ASSERT_NE(own, 32000) << "the case wants a track whose own volume is not the loudest";
    EXPECT_EQ(PageTrackVolume(), own);
    EXPECT_EQ(loudest, own) << "the fade stops at the track's own volume";
    ASSERT_TRUE(pad.WalkTo({ 1500.0f, 0.0f, -1800.0f }));
    ASSERT_TRUE(pad.Idle(90));
    EXPECT_EQ(PageTrackVolume(), -1) << "faded out, the track is let go";
    EXPECT_FALSE(music_track_is_playing(kPageTrack));
}

} // namespace

}  // namespace hub_page_test
