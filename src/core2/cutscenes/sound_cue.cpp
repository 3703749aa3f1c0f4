// The sound-cue actor of the cutscene maps: its yaw picks one of six lists of sounds,
// and each time the main music passes its sequence marker 106 the next sound plays,
// until the list is done.
#include "core2/cutscenes/scene_actors.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_record.h"

#include <iterator>

namespace {

// Steps through a fixed list of sounds at the pace of the music. The first update turns the
// actor's yaw into an index into kLists and resets the position; from then on each marker taken
// plays one entry and moves on. All progress sits in the actor's two local words, while the tables
// stay constant and can be shared by several actors.
struct CueSound {
    int16_t sound;
    // In 128ths: 64 plays at 0.5, 128 at 1.0, and the byte's limit of 255 at about 1.99.
    uint8_t pitch;
    // Multiplied by 128 on playing: 250 gives 32000 and the largest value, 255, gives 32640, which
    // still fits a signed 16-bit number.
    uint8_t volume;
};

constexpr CueSound k93 = { 93, 89, 195 };
constexpr CueSound k94 = { 94, 89, 195 };
constexpr CueSound k111 = { 111, 128, 78 };
constexpr CueSound k152 = { 152, 166, 164 };
constexpr CueSound k261 = { 261, 76, 195 };

constexpr CueSound kList0[] = { { 107, 64, 255 }, { 108, 128, 250 }, { 63, 153, 101 },  { 64, 153, 101 },
                                { 63, 153, 101 }, { 64, 153, 101 },  { 173, 128, 117 }, { 173, 140, 148 },
                                { 197, 128, 250 }, { 204, 217, 250 }, { 47, 140, 195 },  { 298, 140, 250 },
                                { 298, 140, 250 }, { 32, 115, 117 },  { 32, 128, 117 },  { 32, 121, 117 } };
constexpr CueSound kList1[] = { { 234, 128, 250 }, { 107, 115, 255 }, { 108, 128, 250 }, { 12, 102, 250 } };
constexpr CueSound kList2[] = { { 198, 128, 255 }, { 44, 128, 255 }, { 197, 128, 255 }, k111, k111, k111, k111,
                                k111, k111, k111, k111, k111, k111 };
constexpr CueSound kList3[] = { k93, k94, k93, k94, { 68, 128, 250 }, k93, k94, k93 };
constexpr CueSound kList4[] = { { 234, 134, 250 }, { 12, 89, 250 }, k111, k111, k111, k111, k111, k111, k111,
                                k111, k111, k111, { 235, 128, 250 }, { 12, 89, 250 } };
constexpr CueSound kList5[] = { { 21, 128, 250 }, { 14, 128, 250 }, { 143, 128, 250 }, { 22, 128, 250 },
                                { 182, 128, 148 }, { 20, 128, 250 }, { 19, 128, 250 }, { 45, 128, 250 },
                                { 44, 128, 250 }, { 259, 128, 250 }, k94, k93, k152, k152, k152, k94, k152, k152,
                                k152, k152, k152, k93, k261, k152, k152, k152, k152, k152, k261, k152, k152, k152,
                                k152, k152, { 139, 128, 250 }, { 139, 128, 250 }, { 155, 128, 156 } };

struct CueList {
    const CueSound* sounds;
    int32_t count;
};

// The position in this table is the yaw that selects the list, so reordering the rows changes what
// already placed actors play.
constexpr CueList kLists[] = {
    { kList0, static_cast<int32_t>(std::size(kList0)) }, { kList1, static_cast<int32_t>(std::size(kList1)) },
    { kList2, static_cast<int32_t>(std::size(kList2)) }, { kList3, static_cast<int32_t>(std::size(kList3)) },
    { kList4, static_cast<int32_t>(std::size(kList4)) }, { kList5, static_cast<int32_t>(std::size(kList5)) },
};

constexpr uint32_t kInitialised = 0x400u;
// Local words: the list (kFinished when done or none) and the next entry.
constexpr int32_t kListWord = 0;
constexpr int32_t kNextWord = 1;
// Lies far outside the indices of kLists, so one word can hold either a list or the finished
// state.
constexpr uint32_t kFinished = 0xFFFFFFFFu;

} // namespace

void fight_sound_cue_update(ActorRecord* actor) {
    if (!(actor->optionWord & kInitialised)) {
        actor->optionWord |= kInitialised;
        // The cast drops the fraction: a yaw of 2.9 picks list 2, while 6.0 is out of range and
        // leaves the actor finished from the start.
        const auto list = static_cast<int32_t>(actor->yaw);
        const bool known = list >= 0 && list < static_cast<int32_t>(std::size(kLists));
        actor->local[kListWord] = known ? static_cast<uint32_t>(list) : kFinished;
        actor->local[kNextWord] = 0;
    }
    // The marker is taken before the finished test, so a finished actor still takes it; swapping
    // the operands would change that.
    if (!music_main_marker106_take() || actor->local[kListWord] == kFinished) {
        return;
    }
    const CueList& list = kLists[actor->local[kListWord]];
    const CueSound& cue = list.sounds[actor->local[kNextWord]];
    sfx_play_id_pitch_volume(cue.sound, static_cast<float>(cue.pitch) / 128.0f, cue.volume * 128);
    actor->local[kNextWord]++;
    // Finishing right after the last sound keeps the next index inside the list. With the four
    // entries of kList1, the fourth play raises the index to 4 and ends the list.
    if (static_cast<int32_t>(actor->local[kNextWord]) >= list.count) {
        actor->local[kListWord] = kFinished;
    }
}
