/*
 * Declares a set of binary resource readers that add no data members of their own and differ only
 * in how they override the base factory's ReadResource. A reader is handed the opened file and the
 * init data for the entry, and gives back the finished resource as a shared pointer to the common
 * resource type, so callers need not know the concrete class. The map and model readers both start
 * with the base class's format check and return null when it fails, before a byte of the payload
 * is decoded.
 */
#pragma once
// The readers of the game's resource kinds, one factory class per kind.
#include "corran/resource/ResourceFactoryBinary.h"

namespace Factories {

class ResourceFactoryBinarySpriteV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

// Needs more than its own entry: it also loads the resources at the entry's path plus "_GEO" and
// "_VTX". A missing "_GEO" costs a warning, a missing "_VTX" that the entry asks for makes the
// result null, and an address outside the model's contents throws std::out_of_range.
class ResourceFactoryBinaryModelV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryQZAnimationV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryQZDialogV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryQZQuizQuestionV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryQZJelvyQuestionV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryQZDemoInputV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

// Copies the whole file buffer and parses it in one step, so it does not move through the file's
// reader. A null map from the parser becomes a null resource.
class ResourceFactoryBinaryQZMapV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryQZSoundV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryQZSoundBankV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

class ResourceFactoryBinaryQZMusicV0 : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override;
};

} // namespace Factories
