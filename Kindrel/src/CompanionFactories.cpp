#include "Companion.h"
#include "factories/qz64/TextFactory.h"
#include "factories/qz64/MapFactory.h"

namespace QZ64 {

// One factory per asset type name, in the order of the asset kinds: the generic
// kinds ("BLOB", "TEXTURE", "VTX", ...) and then the game's ("QZ64:ANIM", ...).
// The factories of the asset kinds join this list as they are built; a run with
// none parses no node and writes only its identity entries.
void Companion::RegisterFactories() {
    RegisterFactory("QZ64:DIALOG", std::make_shared<DialogFactory>());
    RegisterFactory("QZ64:JELVYQ", std::make_shared<JelvyQuestionFactory>());
    RegisterFactory("QZ64:QUIZQ", std::make_shared<QuizQuestionFactory>());
    RegisterFactory("QZ64:MAP", std::make_shared<MapFactory>());
}

} // namespace QZ64
