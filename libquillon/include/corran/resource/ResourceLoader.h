#pragma once
// Turns a loaded archive entry into a resource: works out how it is built (binary
// header, XML root element or ".meta" description), gives the file the reader its
// factory needs and hands both to the factory registered for format, type code and
// version. Registration happens at start-up, before loads run on several threads;
// afterwards the registry is only read, without a lock.
#include "corran/resource/File.h"
#include "corran/resource/Resource.h"
#include "corran/resource/ResourceFactory.h"
#include "corran/resource/ResourceInitData.h"
#include "corran/resource/ResourceType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace tinyxml2 {
class XMLDocument;
}

namespace Corran {

class ResourceManager;

// Names, for the calling thread and while it lives, the manager whose load runs
// there: the loader finds ".meta" descriptions through that manager, so that a load
// never reaches for the framework context's one (which may be going, or a newer one).
class LoadingManagerScope {
  public:
    explicit LoadingManagerScope(ResourceManager& manager);
    ~LoadingManagerScope();
    LoadingManagerScope(const LoadingManagerScope&) = delete;
    LoadingManagerScope& operator=(const LoadingManagerScope&) = delete;

  private:
    ResourceManager* mOuter;
};

struct ResourceFactoryKey {
    ResourceFormat Format;
    ResourceType Type;
    int32_t Version;

    bool operator==(const ResourceFactoryKey& other) const = default;
};

struct ResourceFactoryKeyHash {
    size_t operator()(const ResourceFactoryKey& key) const;
};

class ResourceLoader {
  public:
    // Registers the JSON and shader factories.
    ResourceLoader();
    virtual ~ResourceLoader();

    // Files factory under (format, type, version) and typeName under type. False,
    // with an error logged, when typeName already names another code or the key
    // already has a factory; a new name is kept even when the key is refused.
    bool RegisterResourceFactory(std::shared_ptr<ResourceFactory> factory, ResourceFormat format,
                                 const std::string& typeName, ResourceType type, int32_t version);
    // Null, with an error logged, when no factory is registered for the key.
    std::shared_ptr<ResourceFactory> GetFactory(ResourceFormat format, ResourceType type, int32_t version);
    // The code registered for a type name, 0 when the name is unknown.
    ResourceType GetResourceType(const std::string& typeName);

    // Builds the resource of path from file (null: only a ".meta" description can
    // provide it) and initData (null: read from a ".meta" description or the file
    // itself). Null on failure, which is logged; never throws for bad data.
    std::shared_ptr<IResource> LoadResource(const std::string& path, std::shared_ptr<File> file,
                                            std::shared_ptr<ResourceInitData> initData = nullptr);

    // The file's text up to its first NUL, parsed; null (logged) when it does not parse.
    std::shared_ptr<tinyxml2::XMLDocument> CreateXMLReader(std::shared_ptr<File> file,
                                                           std::shared_ptr<ResourceInitData> initData);
    // A reader from the file's DataOffset, byte-swapping when initData's ByteOrder is non-zero.
    std::shared_ptr<BinaryReader> CreateBinaryReader(std::shared_ptr<File> file,
                                                     std::shared_ptr<ResourceInitData> initData);

    // Reads the init data a file carries itself: an XML document when its first
    // byte is '<', else the 64-byte binary header (then DataOffset becomes 64).
    std::shared_ptr<ResourceInitData> ReadResourceInitDataLegacy(const std::string& path, std::shared_ptr<File> file);
    // The 64-byte header at the reader's position; the reader is put back at 0.
    std::shared_ptr<ResourceInitData> ReadResourceInitDataBinary(const std::string& path,
                                                                 std::shared_ptr<BinaryReader> headerReader);
    // Type from the root element's name, version from its "Version" attribute.
    std::shared_ptr<ResourceInitData> ReadResourceInitDataXml(const std::string& path,
                                                              std::shared_ptr<tinyxml2::XMLDocument> document);
    // The description at path + ".meta", found through the manager whose load runs
    // on this thread (none outside a manager's load). When it names a file served by the same archive as path or
    // by one added later, file is replaced by that one. Null when there is no
    // description, its file is missing or it is overridden. Throws the JSON
    // library's error for a malformed description.
    std::shared_ptr<ResourceInitData> ReadResourceInitDataMeta(const std::string& path, std::shared_ptr<File>& file);
    // Parses a ".meta" description; throws the JSON library's error when it is not
    // an object with a string "type" and a numeric "version".
    std::shared_ptr<ResourceInitData> ReadResourceInitDataJson(const std::string& path, std::shared_ptr<File> metaFile);
    std::shared_ptr<ResourceInitData> CreateDefaultResourceInitData();

  private:
    std::shared_ptr<IResource> LoadResourceUnchecked(const std::string& path, std::shared_ptr<File> file,
                                                     std::shared_ptr<ResourceInitData> initData);
    // Starts the factory's reader past a leading binary header of initData's type.
    void SkipMatchingHeader(const std::shared_ptr<File>& file, const std::shared_ptr<ResourceInitData>& initData);

    struct NameHash {
        size_t operator()(const std::string& name) const;
    };

    std::unordered_map<std::string, ResourceType, NameHash> mResourceTypes;
    std::unordered_map<ResourceFactoryKey, std::shared_ptr<ResourceFactory>, ResourceFactoryKeyHash> mResourceFactories;
};

} // namespace Corran
