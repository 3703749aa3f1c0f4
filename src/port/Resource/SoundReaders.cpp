// Sounds and sound banks reach the game's bank loader as their payloads, unchanged.
#include "Resource/ByteImage.h"
#include "Resource/GameResourceFactories.h"

namespace Factories {

namespace {

// Both factories' ReadResource methods hand their file and init data to one helper, which runs the
// calling factory's own format check and then turns the rest of the file into a blob resource. The
// factory comes in by reference because that check is its member. A refused file gives null.
std::shared_ptr<Corran::IResource> ReadRawPayload(Corran::ResourceFactoryBinary& factory,
                                                  std::shared_ptr<Corran::File> file,
                                                  std::shared_ptr<Corran::ResourceInitData> initData) {
    // The check must run before the return below, which moves both pointers away and leaves them
    // empty.
    if (!factory.FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    return ResourceFactory_ReadRemainingBlob(std::move(file), std::move(initData));
}

} // namespace

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZSoundV0::ReadResource(std::shared_ptr<Corran::File> file,
                                             std::shared_ptr<Corran::ResourceInitData> initData) {
    return ReadRawPayload(*this, std::move(file), std::move(initData));
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZSoundBankV0::ReadResource(std::shared_ptr<Corran::File> file,
                                                 std::shared_ptr<Corran::ResourceInitData> initData) {
    return ReadRawPayload(*this, std::move(file), std::move(initData));
}

} // namespace Factories
