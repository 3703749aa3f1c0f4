#pragma once
// The final battle played through the pad: the player a save brings to the fight (his
// moves learned, eggs and feathers carried, the doubled health earned), his dialogs read
// away with A, volleys of eggs that break off to run clear of her lobs, her corner
// pillars broken by them, and each phase played until the game goes on to the next.
#include "FightWorld.h"
#include "PadPlay.h"

#include "core2/actor/abilityprogress.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fighttest {

constexpr int32_t kWitchModel = 1341;
constexpr int32_t kCornerPillarModel = 1347;
constexpr int32_t kCentralPillarModel = 1348;
constexpr int32_t kDoubledHealthFlag = 185;

// What a save reaching the battlements gives: every move learned, eggs and feathers in
// plenty, and the doubled health of a player who earned it.
inline void ReadyThePlayer(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        ability_learn_all();
        gamestate_item_set(ITEM_EGGS, 100);
        gamestate_item_set(ITEM_RED_FEATHERS, 100);
        flags_progress_set(kDoubledHealthFlag, 1);
        gamestate_item_set(ITEM_HEALTH_MAX, 16);
        gamestate_item_set(ITEM_HEALTH, 16);
    });
}

// The player answers the pad: no scene locks him.
inline bool PlayerFree() {
    return player_lock_top_kind() == 0;
}

// Crouched (Z held), count presses of C-up, each shot played out, or fewer once enough()
// holds (eggs are not to be wasted: there are no more in the arena); a lob coming down
// on the player breaks off the crouch to run clear of it first.
bool Volley(worldtest::WorldRun& world, worldtest::PadPlay& pad, int32_t count,
            const std::function<bool()>& enough = nullptr);

// The corner pillars that stand unbroken, in slot order.
std::vector<ActorRecord*> StandingPillars();
// Whether one of her lobs is coming down on the player or flying through him.
bool LobComing();
// A run to target among her lobs (out of the way of one coming at him, still while one
// flies, on otherwise), for at most `most` frames while the player is free; whether he
// stands within `within` of it.
bool RunAmongLobs(worldtest::WorldRun& world, worldtest::PadPlay& pad, const Vec3f& target, float within,
                  int32_t most);

// The battlements with the witch drawn (so that eggs and her statues strike her), the
// corner pillars drawn (so that eggs strike them), the central pillar's model with a
// collision sphere on each of its four sides (its parts 1 to 4) and the perches at 60.
std::shared_ptr<qztest::WorldKitMap> PadBattlements();

// Her corner pillars broken by eggs, one after another, from the side of each away
// from her, until done() holds; false, with a failure saying where things stood, when
// it does not come.
bool BreakCornerPillars(worldtest::WorldRun& world, worldtest::PadPlay& pad, const std::function<bool()>& done);

// Each phase played by the pad from wherever it stands until the game itself goes on to
// the next (phase 4: until the fourth statue knocks her down; phase 5: until the ending
// map is asked for); false, with a failure naming what did not come, when it does not
// within its bounds.
// Brings the player down from the air (phase three ends with him flying: left alone,
// he flies on over the arena's edge): he glides toward the arena's middle and lands;
// false, with a failure, when he did not.
bool GlideDown(worldtest::WorldRun& world, worldtest::PadPlay& pad);

bool PlayPhaseOne(worldtest::WorldRun& world, worldtest::PadPlay& pad);
bool PlayPhaseTwo(worldtest::WorldRun& world, worldtest::PadPlay& pad);
bool PlayPhaseThree(worldtest::WorldRun& world, worldtest::PadPlay& pad);
bool PlayPhaseFour(worldtest::WorldRun& world, worldtest::PadPlay& pad);
bool PlayPhaseFive(worldtest::WorldRun& world, worldtest::PadPlay& pad);

} // namespace fighttest
