// Stand-in: the romhack's override, else the game's table, without the doors' numbers
#include "port/Patches/NoteDoorNumbers.h"

#include "port/Romhack/GameConfig.h"

int32_t NoteDoorNumbers_GetCost(int32_t door) {
    static constexpr int16_t kCosts[] = { 50, 180, 260, 350, 450, 640, 765, 810, 828, 846, 864, 882 };
    if (door < 0 || door >= static_cast<int32_t>(sizeof(kCosts) / sizeof(kCosts[0]))) {
        return 0;
    }
    const int32_t cost = GameConfig_GetNoteDoorCost(door);
    return cost >= 0 ? cost : kCosts[door];
}
