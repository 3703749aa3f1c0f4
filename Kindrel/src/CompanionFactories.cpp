#include "Companion.h"
#include "factories/qz64/MusicFactory.h"

namespace QZ64 {

// One factory per asset type name, in the order of the asset kinds: the generic
// kinds ("BLOB", "TEXTURE", "VTX", ...) and then the game's ("QZ64:ANIM", ...).
// The factories of the asset kinds join this list as they are built; a run with
// none parses no node and writes only its identity entries.
void Companion::RegisterFactories() {
    RegisterFactory("QZ64:MUSIC", std::make_shared<MusicFactory>());
}

} // namespace QZ64
