// Stand-in for the readers of the game's sprites: every file is refused.
#include "port/Resource/GameResourceFactories.h"

namespace Factories {

std::shared_ptr<Corran::IResource>
ResourceFactoryBinarySpriteV0::ReadResource(std::shared_ptr<Corran::File>, std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

} // namespace Factories
