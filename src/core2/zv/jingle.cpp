// The player's jingle reset, heard when a life ends: the main track is let go once it
// has faded, every track ducks to silence and the closing jingle plays over them.
#include "core1/music.h"
#include "core2/zv/player.h"

namespace {

constexpr int32_t kClosingJingle = 26;
constexpr int32_t kDuckStep = 4000;

} // namespace

void player_jingle_reset(void) {
    music_main_release();
    music_duck_all(0, kDuckStep);
    music_track_play_default(kClosingJingle);
}
