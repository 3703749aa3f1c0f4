// The final battle's doubles: the player's knock-back and the exit override are logged
// (and passed on).
#include "FightWorld.h"

#include "core2/zv/playerquery.h"

#include <fmt/format.h>

namespace fighttest {

std::vector<std::string> Logged(const std::string& name) {
    return qztest::SeamLog::Calls({ name });
}

} // namespace fighttest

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
