// Stand-in for the gamepad mapper's menu entry: nothing is added.
#include "port/Controller/Mapper/MapperMenu.h"

namespace Mapper {
void AddMenuEntries() {}
} // namespace Mapper
