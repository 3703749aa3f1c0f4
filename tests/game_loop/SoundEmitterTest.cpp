// The sound emitter actor placed on a kit map: it spawns from the map's setup and plays
// its loop while the scripted player is within its hearing distance. The map ambience
// sounds on maps that place both of its markers.
#include "support/GameLoopHarness.h"
#include "support/WorldKitRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace sound_emitter_test {

namespace {

constexpr int32_t kEmitterId = 651;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(SoundEmitterTest, TheEmitterSoundsWithinItsFarDistanceAndStopsBeyondItsMargin) {
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    map->Spawn(kEmitterId, { 0, 0, 0 });
    qztest::WorldKitScript script;
    script.actorIds = { kEmitterId };
    script.logSounds = true;
    // Kind 0 hears from 3,200 on and lets go beyond 3,300.
    const float steps[] = { 5000, 3199, 3299, 3301, 3100 };
    const int32_t states[] = { 1, 2, 2, 1, 2 };
    for (float x : steps) {
        script.player.push_back({ { x, 0.0f, 0.0f }, 0.0f });
    }
    script.frames = static_cast<int32_t>(script.player.size());
    std::ostringstream out;
    ASSERT_TRUE(qztest::RunWorldKit(map, script, out)) << out.str();
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2 + script.player.size()) << out.str();
    EXPECT_EQ(lines[1].rfind("actor 651 slot 0", 0), 0u) << lines[1];
    for (size_t frame = 0; frame < script.player.size(); frame++) {
        EXPECT_NE(lines[2 + frame].find("651#0 state " + std::to_string(states[frame])), std::string::npos)
            << lines[2 + frame];
    }
    const std::vector<std::string> sounds = qztest::SeamLog::Calls({ "sfx_slot_play", "sfx_slot_release" });
    ASSERT_EQ(sounds.size(), 3u) << out.str();
    EXPECT_EQ(sounds[0].rfind("sfx_slot_play(", 0), 0u);
    EXPECT_EQ(sounds[1], "sfx_slot_release" + sounds[0].substr(sounds[0].find('(')));
    EXPECT_EQ(sounds[2].rfind("sfx_slot_play(", 0), 0u);
}

// The sound-slot starts of two frames on a kit map that places the ambience's markers.
size_t AmbienceStarts(bool bothMarkers) {
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    map->Spawn(47, { -500, 0, 0 });
    if (bothMarkers) {
        map->Spawn(48, { 500, 0, 0 });
    }
    qztest::WorldKitScript script;
    script.frames = 2;
    script.logSounds = true;
    std::ostringstream out;
    EXPECT_TRUE(qztest::RunWorldKit(map, script, out)) << out.str();
    return qztest::SeamLog::Calls({ "sfx_slot_play" }).size();
}

TEST(SoundEmitterTest, TheMapAmbienceSoundsWhenBothItsMarkersArePlaced) {
    EXPECT_EQ(AmbienceStarts(true), 1u);
}

TEST(SoundEmitterTest, TheMapAmbienceStaysSilentWithOneMarker) {
    EXPECT_EQ(AmbienceStarts(false), 0u);
}

} // namespace

}  // namespace sound_emitter_test
