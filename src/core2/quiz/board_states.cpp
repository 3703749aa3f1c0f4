// The quiz board's states and a question's way through them: picking it, asking it
// through the question manager (or the picture trip, the tune, the small game) and
// what a right or wrong answer does.
#include "core2/quiz/quiz.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/gc/dialoghint.h"
#include "core2/gc/pendingwarp.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/quiz/board_play.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"

#include <cmath>

namespace quizboard {

namespace {

// Carries out what each board state does on entry and follows a question from draw to verdict.
// State 3 starts the question manager, which reports through hub_quiz_on_answer: first that the
// question is shown, which leads to a tune, a trip or straight to state 4, and later with the
// result, which leads to state 6. All of it works on gBoard, whose question must stay unchanged
// until the answer is handled. The delayed calls and callbacks check gBoard first, because they
// can arrive after the board has gone.
constexpr int32_t kSquareBitOffset = 96;
// The five joker squares use bits 400 to 404, right after the squares' own 305 to 399.
constexpr int32_t kJokerSlotBit = 400;
constexpr int32_t kSpoutId = 887;
constexpr int32_t kSpoutsLooked = 20;
constexpr int32_t kCompleteTrack = 120;
constexpr int32_t kMainMusicSlot = 10;
constexpr int32_t kChallengeMusicSlot = 9;
// The speaking portrait's box starts above the screen and slides down into place.
constexpr int32_t kPortraitBoxY = -100;
constexpr const char* kPortraitText = "THIS IS A SLIGHTLY LONGER PIECE OF TEXT FOR THE QUIZ DIALOGS!";

void EnterAsking() {
    // Called by timers and by the portrait, so it acts only in state 3; a late call after a skip
    // would otherwise ask the question again.
    if (gBoard != nullptr && gBoard->state == 3) {
        hub_quiz_set_state(4);
    }
}

void MainMusicBack() {
    // Uses the same slot as the fade to 0 in StartMusicChallenge; the two requests belong
    // together.
    music_main_fade_request(-1, 500, kChallengeMusicSlot);
}

const MusicChallenge& Challenge() {
    // The modulo keeps the index within the table's 51 entries: 50 stays 50, 51 would become 0.
    // Start and wind-up both look up the entry here, so they agree as long as the question does
    // not change.
    return kMusicChallenges[gBoard->question % 51];
}

void MaskedTrackStart() {
    if (gBoard == nullptr) {
        return;
    }
    const MusicChallenge& c = Challenge();
    // Begins at volume 0 and is then faded up, so the track does not burst in.
    music_track_play(c.id, 0);
    music_track_fade_to(c.id, 28000, 500);
    music_channel_mask_set_main(c.value, 0.0f);
}

void PortraitEvent(int32_t, int32_t notice) {
    if (gBoard == nullptr || gBoard->musicBox == nullptr) {
        return;
    }
    // The portrait paces itself through these notices instead of a timer: box shown, text set,
    // page shown, box closed, then the question is asked.
    if (notice == ZOOMBOX_NOTICE_SHOWN) {
        zoombox_set_text(gBoard->musicBox, kPortraitText);
    } else if (notice == ZOOMBOX_NOTICE_PAGE_SHOWN) {
        zoombox_request_hide(gBoard->musicBox);
        zoombox_request_close(gBoard->musicBox);
    } else if (notice == ZOOMBOX_NOTICE_FINISHED) {
        EnterAsking();
    }
}

void StartMusicChallenge() {
    const MusicChallenge& c = Challenge();
    music_main_fade_request(0, 500, kChallengeMusicSlot);
    switch (c.kind) {
    case 0:
        // The sound starts after 1 second and the question follows at 2.5, whatever the entry
        // says, because seconds holds the pitch here.
        delay_sfx_play(1.0f, c.id, c.seconds, c.value);
        delay_call(2.5f, EnterAsking);
        break;
    case 1:
        delay_music_play(1.0f, c.id, c.value);
        // Counted from now, not from the start of the track: an entry of 6 seconds gives 5 seconds
        // of music after the 1 second lead.
        delay_call(c.seconds, EnterAsking);
        break;
    case 2:
        gBoard->musicBox = zoombox_new(kPortraitBoxY, c.id, ZOOMBOX_KIND_DIALOG, false, PortraitEvent);
        zoombox_request_slide_in(gBoard->musicBox);
        zoombox_request_show(gBoard->musicBox);
        break;
    default:
        // The track starts half a second in, so 6 seconds in the table leave 5.5 of it before the
        // question.
        delay_call(0.5f, MaskedTrackStart);
        delay_call(c.seconds, EnterAsking);
        break;
    }
}

void WindUpMusicChallenge() {
    const MusicChallenge& c = Challenge();
    switch (c.kind) {
    case 0: MainMusicBack(); break;
    case 1:
        // After an early skip the delayed start was cleared and the track may never have begun;
        // then the main music returns at once instead of after 1.5 seconds.
        if (music_track_is_playing(c.id)) {
            music_track_fade_to(c.id, 0, 500);
            delay_call(1.5f, MainMusicBack);
        } else {
            MainMusicBack();
        }
        music_track_release(c.id);
        break;
    case 2:
        zoombox_free(gBoard->musicBox);
        gBoard->musicBox = nullptr;
        MainMusicBack();
        break;
    default:
        music_track_fade_to(c.id, 0, 500);
        music_track_release(c.id);
        delay_call(1.5f, MainMusicBack);
        break;
    }
}

void ToSmallGame() {
    if (gBoard == nullptr) {
        return;
    }
    // Play on the board runs with no learned moves, so they are given back before the player
    // enters the small game.
    ability_learned_mask_set(gBoard->savedAbilities);
    const Place& game = kSmallGames[gBoard->question % 6];
    gameloop_map_change_request_reset(game.map, game.entrance, 1);
}

void AskQuestion() {
    hud_counter_hide(kHealthCounter);
    hud_counter_hide(kLivesCounter);
    gBoard->challengeRunning = true;
    sfx_play_id(300);
    player_lock_push(2);
    if (gBoard->category == QUIZ_BANK_SMALL_GAME) {
        // Flag 2 does two jobs: it keeps hub_quiz_board_end from freeing the board during the
        // trip, and it makes hub_quiz_board_init enter state 5 on return. It must be set before
        // the map changes.
        flags_global_set(2, 1);
        delay_call(0.25f, ToSmallGame);
        return;
    }
    camera_set_mode(1);
    camera_static_use_setup(0);
    // The manager takes bankQuestion, not question; the two differ for pictures, where twelve
    // places can share one bank question.
    if (!quiz_manager_start(gBoard->category, gBoard->bankQuestion, gBoard->variant, 10, 0, hub_quiz_on_answer)) {
        // No question could be asked (a question still runs, or its asset failed its
        // checks): the player gets the board back instead of waiting for an answer.
        gBoard->challengeRunning = false;
        player_lock_pop();
        camera_set_mode_dynamic();
        gBoard->state = 2;
    }
}

void HintsRight() {
    if (square_of(gBoard->current)->kind == kVillain) {
        dialog_hint_global(162);
    }
    if (flags_global_get(160)) {
        dialog_hint_global(161);
    }
    dialog_hint_global(160);
}

void HintsWrong() {
    if (flags_global_get(163)) {
        dialog_hint_global(164);
    }
    dialog_hint_global(163);
}

// The joker slot of a joker square; -1 for any other square.
int32_t JokerSlot(int32_t id) {
    // The slot number is the offset from bit 400, so the order of kJokerSquares decides which bit
    // belongs to which square.
    for (int32_t slot = 0; slot < 5; slot++) {
        if (kJokerSquares[slot] == id) {
            return slot;
        }
    }
    return -1;
}

void MarkAsked() {
    const Category& c = kCategoryTable[gBoard->category];
    // Reached only from a right answer, so a question answered wrongly can be drawn again.
    quiz_bit_set(c.firstBit + gBoard->question, true);
    // When the last question of a category is answered, its bits are cleared with the counter:
    // with three questions, the third right answer leaves the counter at 0 and all three free
    // again.
    if (++gBoard->answered[gBoard->category] >= c.count) {
        gBoard->answered[gBoard->category] = 0;
        for (int32_t n = 0; n < c.count; n++) {
            quiz_bit_set(c.firstBit + n, false);
        }
    }
}

void AnsweredRight(const Square& square) {
    hub_quiz_square_master(gBoard->current);
    MarkAsked();
    const int32_t slot = JokerSlot(gBoard->current);
    // The slot bit makes a joker square pay out once. Kind 8 less 6 adds two jokers, so a player
    // holding one then has three.
    if (square.kind >= kJoker && slot >= 0 && !quiz_bit_get(kJokerSlotBit + slot)) {
        gamestate_item_set(kJokerItem, gamestate_item_get(kJokerItem) + square.kind - 6);
        quiz_bit_set(kJokerSlotBit + slot, true);
        dialog_hint_global(168);
    }
    // The last square stays quiet here, because state 6 goes on to state 8, which plays the
    // completion tune.
    if (gBoard->current != kLastSquare) {
        sfx_play_id_pitch_volume(294, 1.0f, 32760);
        HintsRight();
    }
}

// The nearest of the first spouts to the stored player position; false without one.
bool NearestSpout(Vec3f* out) {
    Vec3f spouts[kSpoutsLooked];
    const int32_t found = cubegrid_collect_prop_positions(kSpoutId, spouts, kSpoutsLooked);
    // Starting at infinity lets the first spout win. Squared distances are enough, as they are
    // only compared with each other.
    float best = INFINITY;
    for (int32_t i = 0; i < found; i++) {
        const float dx = spouts[i].x - gBoard->playerPosition.x;
        const float dy = spouts[i].y - gBoard->playerPosition.y;
        const float dz = spouts[i].z - gBoard->playerPosition.z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < best) {
            best = d;
            *out = spouts[i];
        }
    }
    return found > 0;
}

void AnsweredWrong(const Square& square) {
    if (square.kind == kSkull) {
        pausemenu_block_adjust(0);
        Vec3f spout {};
        if (NearestSpout(&spout)) {
            // The cover sinks only when there is a spout to launch the player to; without one the
            // barriers go but the cover stays.
            sink_all_barriers(true);
            player_interrupt_launch(&spout);
        } else {
            sink_all_barriers(false);
            player_interrupt(19);
        }
        sfx_play_id(293);
    } else if (gBoard->result != QUIZ_RESULT_SHOWN) {
        // Health is read before the interrupt below, and at the last point the barriers sink as
        // they do for a skull square.
        if (gamestate_item_get(ITEM_HEALTH) == 1) {
            sink_all_barriers(false);
        }
        player_interrupt49(13);
        sfx_play_id(292);
    }
    const int32_t slot = JokerSlot(gBoard->current);
    // A wrong answer on a joker square uses up its slot and still masters it, so it pays no jokers
    // and cannot be tried again.
    if (square.kind >= kJoker && slot >= 0) {
        quiz_bit_set(kJokerSlotBit + slot, true);
        hub_quiz_square_master(gBoard->current);
    }
    HintsWrong();
}

void Answered() {
    // Matches the lock pushed by AskQuestion, or the one pushed in state 4 after a picture trip.
    player_lock_pop();
    camera_set_mode_dynamic();
    camera_update_now();
    const Square* square = square_of(gBoard->current);
    if (square == nullptr) {
        return;
    }
    // Anything but a right result counts as wrong here, so result must be stored before state 6 is
    // entered.
    if (gBoard->result == QUIZ_RESULT_RIGHT) {
        AnsweredRight(*square);
    } else {
        AnsweredWrong(*square);
    }
}

void Complete() {
    // Also runs when a completed board is entered again; the flag limits the tune and the lock to
    // the first time.
    if (!flags_progress_get(kCompleteFlag)) {
        music_main_fade_request(0, 5000, 11);
        music_main_release();
        music_track_play_default(kCompleteTrack);
        flags_progress_set(kCompleteFlag, 1);
        flags_global_set(166, 1);
        flags_global_set(167, 1);
        // Ends the quiz, so hub_quiz_board_end frees the board when the player leaves.
        flags_global_set(0, 0);
        flags_map_set(10, 1);
        player_lock_push(2);
        gamestate_lock_adjust(0);
        // Replaces the 8 just stored, so StateUpdate waits for the tune. On later visits the state
        // stays 8, where it does nothing.
        gBoard->state = 9;
    }
    for (int32_t id = kFirstSquare; id <= kLastSquare; id++) {
        // Set directly instead of through hub_quiz_square_master, since the barriers all sink
        // together below.
        square_of(id)->state = kDoneSquare;
        quiz_bit_set(id - kSquareBitOffset, true);
    }
    sink_all_barriers(false);
    ability_learned_mask_set(gBoard->savedAbilities);
    gamestate_lock_adjust(1);
    hud_counter_hide(kJokerItem);
}

} // namespace

int32_t category_of(int32_t kind) {
    switch (kind) {
    case kGame: return QUIZ_BANK_GAME;
    case kPicture: return QUIZ_BANK_PICTURE;
    case kMusic: return QUIZ_BANK_MUSIC;
    case kSmallGame: return QUIZ_BANK_SMALL_GAME;
    case kVillain: return QUIZ_BANK_VILLAIN;
    default: {
        // Categories 0 to 3 get shares of 50, 20, 20 and 10 percent if the draw is even: 0.75
        // gives 2, for example. Category 4 is never drawn this way.
        const float u = rand_unit();
        return u < 0.5f ? 0 : u < 0.7f ? 1 : u < 0.9f ? 2 : 3;
    }
    }
}

void pick_question() {
    gBoard->variant = -1;
    const Category& c = kCategoryTable[gBoard->category];
    bool all = true;
    // Has to come before the draw: with every bit set, the loop below would never find a free
    // question and never end.
    for (int32_t n = 0; n < c.count && all; n++) {
        all = quiz_bit_get(c.firstBit + n);
    }
    if (all) {
        // Every question asked: the category starts over.
        for (int32_t n = 0; n < c.count; n++) {
            quiz_bit_set(c.firstBit + n, false);
        }
    }
    int32_t q = 0;
    int32_t p = 0;
    do {
        if (gBoard->category == QUIZ_BANK_PICTURE) {
            const int32_t d = rand_int_range(0, 10);
            // Draws 0 to 8 stand for nine groups of twelve places, questions 0 to 107. Draw 9
            // stands for ten single places: g = 4 gives question 112 and bank question 13.
            if (d == 9) {
                const int32_t g = rand_int_range(0, 10);
                q = 108 + g;
                p = 9 + g;
            } else {
                const float u = rand_unit();
                // Picks one of three blocks of four within the group: d = 3, an offset of 2 and u
                // = 0.5 give 36 + 2 + 4 = 42, and so bank question 3.
                q = 12 * d + rand_int_range(0, 4) + (u < 0.333333f ? 0 : u < 0.666666f ? 4 : 8);
                p = q / 12;
            }
        } else {
            q = rand_int_range(0, c.count);
            p = q;
        }
    } while (quiz_bit_get(c.firstBit + q));
    // The largest picture question is 117, which fits the byte.
    gBoard->question = static_cast<uint8_t>(q);
    gBoard->bankQuestion = static_cast<uint8_t>(p);
}

} // namespace quizboard

using namespace quizboard;

void hub_quiz_set_state(int32_t state) {
    if (gBoard == nullptr) {
        return;
    }
    const uint8_t previous = gBoard->state;
    // Stored before the entry work, because that work may replace it: AskQuestion falls back to 2
    // and Complete moves on to 9.
    gBoard->state = static_cast<uint8_t>(state);
    switch (state) {
    case 1:
        // Coming from 5 the counters were already hidden when the small game was started.
        if (previous != 5 && previous != 1) {
            hud_counter_hide(kHealthCounter);
            hud_counter_hide(kLivesCounter);
        }
        hud_counter_hide(kJokerItem);
        gBoard->result = QUIZ_RESULT_SHOWN;
        ability_learned_mask_set(gBoard->savedAbilities);
        gamestate_lock_adjust(1);
        break;
    case 2:
    case 5: ability_learned_mask_set(0); break;
    case 3: AskQuestion(); break;
    case 4:
        if (gBoard->category == QUIZ_BANK_MUSIC) {
            // Must run before the question is asked, so the challenge's track or portrait is put
            // away first; it applies to a skipped challenge too.
            WindUpMusicChallenge();
        }
        quiz_manager_ask();
        break;
    case 6: Answered(); break;
    case 8: Complete(); break;
    default: break;
    }
}

void hub_quiz_on_answer(int32_t, int32_t result) {
    if (gBoard == nullptr) {
        return;
    }
    // A final result ends the question; QUIZ_RESULT_SHOWN only says that it is on screen, and the
    // code below starts what belongs to it.
    if (result != QUIZ_RESULT_SHOWN) {
        gBoard->result = static_cast<uint8_t>(result);
        hub_quiz_set_state(6);
        return;
    }
    gBoard->challengeRunning = false;
    if (gBoard->category == QUIZ_BANK_MUSIC) {
        StartMusicChallenge();
    } else if (gBoard->category == QUIZ_BANK_PICTURE) {
        // Set again so that the skip button in state 3 cannot ask the question while the warp is
        // under way.
        gBoard->challengeRunning = true;
        const Place& place = kPictures[gBoard->question % 118];
        // Bank questions from 9 up are the ten single places, and they pass 1 instead of 0.
        warp_request_with_flag(place.map, place.entrance, gBoard->bankQuestion >= 9 ? 1 : 0);
    } else {
        hub_quiz_set_state(4);
    }
}
