/*
 * Fills the table that ties each asset type name to the factory handling it. It must run before
 * any parsing or export: AddAsset gives up on a type that GetFactory does not find, and the export
 * loops pass over such results.
 */
#include "Companion.h"
#include "factories/qz64/TextFactory.h"
#include "factories/qz64/MapFactory.h"
#include "factories/DisplayListFactory.h"
#include "factories/IncludeFactory.h"
#include "factories/LightsFactory.h"
#include "factories/MtxFactory.h"
#include "factories/ViewportFactory.h"
#include "factories/VtxFactory.h"
#include "factories/qz64/ModelFactory.h"
#include "factories/AssetArrayFactory.h"
#include "factories/BlobFactory.h"
#include "factories/FloatFactory.h"
#include "factories/GenericArrayFactory.h"
#include "factories/Vec3fFactory.h"
#include "factories/Vec3sFactory.h"
#include "factories/CompressedTextureFactory.h"
#include "factories/TextureFactory.h"
#include "factories/qz64/MusicFactory.h"
#include "factories/qz64/GeoLayoutFactory.h"
#include "factories/qz64/AnimFactory.h"
#include "factories/qz64/SpriteFactory.h"
#include "factories/qz64/QZAssetFactory.h"
#include "factories/qz64/DemoInputFactory.h"
#include "factories/qz64/SoundfontFactory.h"

namespace QZ64 {

// One factory per asset type name, in the order of the asset kinds: the generic
// kinds ("BLOB", "TEXTURE", "VTX", ...) and then the game's ("QZ64:ANIM", ...).
// The factories of the asset kinds join this list as they are built; a run with
// none parses no node and writes only its identity entries.
void Companion::RegisterFactories() {
    // Names are in upper case because AddAsset upper-cases a node's type before it asks for the
    // factory. A new kind needs its header above and a line here under the exact name used in the
    // YAML.
    RegisterFactory("QZ64:DIALOG", std::make_shared<DialogFactory>());
    RegisterFactory("QZ64:JELVYQ", std::make_shared<JelvyQuestionFactory>());
    RegisterFactory("QZ64:QUIZQ", std::make_shared<QuizQuestionFactory>());
    RegisterFactory("QZ64:MAP", std::make_shared<MapFactory>());
    // One instance is made per name and serves all assets of that type. In modding and XML exports
    // several worker threads use it at once, so a factory should not keep data about a single
    // asset in its fields.
    RegisterFactory("VTX", std::make_shared<VtxFactory>());
    RegisterFactory("MTX", std::make_shared<MtxFactory>());
    RegisterFactory("GFX", std::make_shared<DListFactory>());
    RegisterFactory("LIGHTS", std::make_shared<LightsFactory>());
    RegisterFactory("VP", std::make_shared<ViewportFactory>());
    RegisterFactory("INC", std::make_shared<IncludeFactory>());
    RegisterFactory("QZ64:MODEL", std::make_shared<ModelFactory>());
    RegisterFactory("BLOB", std::make_shared<BlobFactory>());
    RegisterFactory("F32", std::make_shared<FloatFactory>());
    RegisterFactory("VEC3F", std::make_shared<Vec3fFactory>());
    RegisterFactory("VEC3S", std::make_shared<Vec3sFactory>());
    RegisterFactory("ARRAY", std::make_shared<GenericArrayFactory>());
    RegisterFactory("ASSET_ARRAY", std::make_shared<AssetArrayFactory>());
    RegisterFactory("TEXTURE", std::make_shared<TextureFactory>());
    // TEXTURE and COMPRESSED_TEXTURE are compared as whole names. Where one is known and the other
    // is asked for, AddAsset logs a clash and GetAssetPathByAddrChecked throws.
    RegisterFactory("COMPRESSED_TEXTURE", std::make_shared<CompressedTextureFactory>());
    RegisterFactory("QZ64:MUSIC", std::make_shared<MusicFactory>());
    // SymbolKind drops the part up to the colon, so an unnamed asset of this type has "geo_layout"
    // in its built symbol.
    RegisterFactory("QZ64:GEO_LAYOUT", std::make_shared<GeoLayoutFactory>());
    RegisterFactory("QZ64:ANIM", std::make_shared<AnimFactory>());
    RegisterFactory("QZ64:SPRITE", std::make_shared<SpriteFactory>());
    RegisterFactory("QZ64:ASSET_TABLE", std::make_shared<QZAssetFactory>());
    RegisterFactory("QZ64:DEMO", std::make_shared<DemoInputFactory>());
    RegisterFactory("QZ64:SOUNDFONT", std::make_shared<SoundfontFactory>());
}

} // namespace QZ64
