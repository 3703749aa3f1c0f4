#include "Companion.h"
#include "factories/CompressedTextureFactory.h"
#include "factories/TextureFactory.h"

namespace QZ64 {

// One factory per asset type name, in the order of the asset kinds: the generic
// kinds ("BLOB", "TEXTURE", "VTX", ...) and then the game's ("QZ64:ANIM", ...).
// The factories of the asset kinds join this list as they are built; a run with
// none parses no node and writes only its identity entries.
void Companion::RegisterFactories() {
    RegisterFactory("TEXTURE", std::make_shared<TextureFactory>());
    RegisterFactory("COMPRESSED_TEXTURE", std::make_shared<CompressedTextureFactory>());
}

} // namespace QZ64
