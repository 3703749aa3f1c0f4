// Stand-in for the readers of the game's resource kinds: every file is refused.
#include "port/Resource/GameResourceFactories.h"

namespace Factories {

std::shared_ptr<Corran::IResource>
ResourceFactoryBinarySpriteV0::ReadResource(std::shared_ptr<Corran::File>, std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryModelV0::ReadResource(std::shared_ptr<Corran::File>, std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZAnimationV0::ReadResource(std::shared_ptr<Corran::File>,
                                                 std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZDialogV0::ReadResource(std::shared_ptr<Corran::File>,
                                              std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZQuizQuestionV0::ReadResource(std::shared_ptr<Corran::File>,
                                                    std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZJelvyQuestionV0::ReadResource(std::shared_ptr<Corran::File>,
                                                     std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZDemoInputV0::ReadResource(std::shared_ptr<Corran::File>,
                                                 std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZMapV0::ReadResource(std::shared_ptr<Corran::File>, std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZSoundV0::ReadResource(std::shared_ptr<Corran::File>, std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZSoundBankV0::ReadResource(std::shared_ptr<Corran::File>,
                                                 std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZMusicV0::ReadResource(std::shared_ptr<Corran::File>, std::shared_ptr<Corran::ResourceInitData>) {
    return nullptr;
}

} // namespace Factories
