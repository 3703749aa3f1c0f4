#include "Companion.h"
#include "factories/AssetArrayFactory.h"
#include "factories/BlobFactory.h"
#include "factories/FloatFactory.h"
#include "factories/GenericArrayFactory.h"
#include "factories/Vec3fFactory.h"
#include "factories/Vec3sFactory.h"

namespace QZ64 {

// One factory per asset type name, in the order of the asset kinds: the generic
// kinds ("BLOB", "TEXTURE", "VTX", ...) and then the game's ("QZ64:ANIM", ...).
// The factories of the asset kinds join this list as they are built; a run with
// none parses no node and writes only its identity entries.
void Companion::RegisterFactories() {
    RegisterFactory("BLOB", std::make_shared<BlobFactory>());
    RegisterFactory("F32", std::make_shared<FloatFactory>());
    RegisterFactory("VEC3F", std::make_shared<Vec3fFactory>());
    RegisterFactory("VEC3S", std::make_shared<Vec3sFactory>());
    RegisterFactory("ARRAY", std::make_shared<GenericArrayFactory>());
    RegisterFactory("ASSET_ARRAY", std::make_shared<AssetArrayFactory>());
}

} // namespace QZ64
