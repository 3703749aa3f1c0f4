// Stand-in for the save enhancements: nothing re-applied.
#include "port/Enhancements/SaveEnhancements.h"

void SaveEnhancements_ApplyDorrelsBonus(void) {}
