// The final battle's doubles: the player's knock-back, the exit override, the ending's
// map change and the end of the fight's sync are logged (and passed on); the pillar
// hits go to the co-op fake when one is installed.
#include "CoopFake.h"
#include "FightWorld.h"

#include "core2/zv/playerquery.h"

#include <fmt/format.h>

extern "C" bool __real_player_interrupt_bounce_speed(const Vec3f* point, float horizontal, float vertical);
extern "C" bool __wrap_player_interrupt_bounce_speed(const Vec3f* point, float horizontal, float vertical) {
    qztest::SeamLog::Add(fmt::format("bounce({}, {}, {}, {}, {})", point->x, point->y, point->z, horizontal, vertical));
    return __real_player_interrupt_bounce_speed(point, horizontal, vertical);
}

extern "C" void __real_player_exit_override_set(int32_t map, int32_t exit);
extern "C" void __wrap_player_exit_override_set(int32_t map, int32_t exit) {
    qztest::SeamLog::Add(fmt::format("exit({}, {})", map, exit));
    __real_player_exit_override_set(map, exit);
}

// The ending's map change is logged (and passed on).
extern "C" void __real_gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition);
extern "C" void __wrap_gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition) {
    qztest::SeamLog::Add(fmt::format("map_change({}, {}, {})", map, entrance, transition));
    __real_gameloop_map_change_request(map, entrance, transition);
}

// The pillar hits the co-op team hears of: the authority reports each hit, a follower
// sends it on instead of applying it. The end of the sync is logged.
namespace {

worldtest::CoopFake* FightSyncing() {
    worldtest::CoopFake* fake = worldtest::CoopFake::Current();
    return fake != nullptr && fake->syncing ? fake : nullptr;
}

} // namespace

extern "C" void __real_FightSync_SendEvent5(int32_t guardian, int32_t position);
extern "C" void __wrap_FightSync_SendEvent5(int32_t guardian, int32_t position) {
    worldtest::CoopFake* fake = FightSyncing();
    if (fake == nullptr) {
        return __real_FightSync_SendEvent5(guardian, position);
    }
    if (!fake->fightFollower) {
        fake->sent.push_back(fmt::format("FIGHT_EVENT(5, {}, {})", guardian, position));
    }
}

extern "C" bool __real_FightSync_RequestEvent8(int32_t guardian, int32_t position);
extern "C" bool __wrap_FightSync_RequestEvent8(int32_t guardian, int32_t position) {
    worldtest::CoopFake* fake = FightSyncing();
    if (fake == nullptr) {
        return __real_FightSync_RequestEvent8(guardian, position);
    }
    if (fake->fightFollower) {
        fake->sent.push_back(fmt::format("FIGHT_EVENT(8, {}, {})", guardian, position));
    }
    return fake->fightFollower;
}

extern "C" void __real_FightSync_Stop(void);
extern "C" void __wrap_FightSync_Stop(void) {
    qztest::SeamLog::Add("fight_sync_stop");
    __real_FightSync_Stop();
}
