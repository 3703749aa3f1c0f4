/*
 * Turns the bytes of a file into a resource. It first needs init data, which comes from the
 * caller, from a ".meta" description next to the resource, or from the file's own header or XML
 * root. It then attaches a matching reader to the file and hands both to the factory registered
 * for that format, type and version. Descriptions are fetched through the manager that
 * LoadingManagerScope sets for the current thread. The factory tables have no lock here, so
 * registration must not overlap with loads on other threads.
 */
#include "corran/resource/ResourceLoader.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/bytestream/MemoryStream.h"
#include "corran/resource/JsonNumber.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/factory/JsonFactory.h"
#include "corran/resource/factory/ShaderFactory.h"
#include "corran/utils/Fnv1a.h"

#include "corran/utils/LogText.h"
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <tinyxml2.h>

namespace Corran {

namespace {

// The size of the binary resource header in front of a payload.
constexpr size_t kHeaderSize = 64;

// The four letters of a type code, the most significant byte first.
std::string TypeLetters(ResourceType type) {
    // For example, 0x4A534F4E gives the bytes 4A, 53, 4F, 4E and so the text "JSON".
    return { static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
             static_cast<char>(type) };
}

size_t BufferSize(const std::shared_ptr<File>& file) {
    return file->Buffer != nullptr ? file->Buffer->size() : 0;
}

// The file's text up to its first NUL byte or its end, the NUL left out.
std::string ReadText(const std::shared_ptr<File>& file) {
    // Covers a null buffer too, since BufferSize reports 0 for it.
    if (BufferSize(file) == 0) {
        return "";
    }
    std::string text = BinaryReader(std::make_shared<MemoryStream>(file->Buffer)).ReadCString();
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

// Parses the file's text as a document that keeps its whitespace; null, logged
// with pathForLog, when it does not parse.
std::shared_ptr<tinyxml2::XMLDocument> ParseXml(const std::shared_ptr<File>& file, const std::string& pathForLog) {
    auto document = std::make_shared<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    const std::string text = ReadText(file);
    // An empty file fails here as well, because tinyxml2 treats empty text as an error.
    if (document->Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        SPDLOG_ERROR("Failed to parse XML file {}. Error: {}", Corran::EscapeForLog(pathForLog),
                     Corran::EscapeForLog(document->ErrorStr()));
        return nullptr;
    }
    return document;
}

// The manager whose load runs on this thread; null outside a load.
thread_local ResourceManager* tLoadingManager = nullptr;

} // namespace

// Remembers the manager that was set before, so that scopes can nest when one load starts another
// on the same thread. Scopes must end in reverse order on the thread that opened them, or the
// wrong manager is restored.
LoadingManagerScope::LoadingManagerScope(ResourceManager& manager) : mOuter(tLoadingManager) {
    tLoadingManager = &manager;
}

LoadingManagerScope::~LoadingManagerScope() {
    tLoadingManager = mOuter;
}

// XOR does not record which field a value came from, so different keys can share a hash; the key
// comparison in the map tells them apart.
size_t ResourceFactoryKeyHash::operator()(const ResourceFactoryKey& key) const {
    return Fnv1a64Integer(static_cast<uint32_t>(key.Format)) ^ Fnv1a64Integer(key.Type) ^
           Fnv1a64Integer(static_cast<uint32_t>(key.Version));
}

size_t ResourceLoader::NameHash::operator()(const std::string& name) const {
    return Fnv1a64(name);
}

// Registers the built-in factories first, so a later registration for the same format, type and
// version is refused.
ResourceLoader::ResourceLoader() {
    mResourceTypes.max_load_factor(1.0f);
    mResourceFactories.max_load_factor(1.0f);
    RegisterResourceFactory(std::make_shared<ResourceFactoryBinaryJsonV0>(), ResourceFormat::Binary, "Json", 0x4A534F4E,
                            0);
    RegisterResourceFactory(std::make_shared<ResourceFactoryBinaryShaderV0>(), ResourceFormat::Binary, "Shader",
                            0x53484144, 0);
}

ResourceLoader::~ResourceLoader() {
    SPDLOG_TRACE("destruct resource loader");
}

// A name is bound to one type for good, but may be registered again with that type for other
// formats or versions. With "Json" known, adding version 1 of the same type succeeds, while giving
// the name another type fails. The first factory for a key stays in place.
bool ResourceLoader::RegisterResourceFactory(std::shared_ptr<ResourceFactory> factory, ResourceFormat format,
                                             const std::string& typeName, ResourceType type, int32_t version) {
    const auto known = mResourceTypes.find(typeName);
    if (known != mResourceTypes.end() && known->second != type) {
        SPDLOG_ERROR("Failed to register resource factory: conflicting types for name {}", typeName);
        return false;
    }
    // The name is stored before the key check, so it stays known even if the factory is then
    // refused.
    if (known == mResourceTypes.end()) {
        mResourceTypes.emplace(typeName, type);
    }
    const ResourceFactoryKey key { format, type, version };
    if (mResourceFactories.contains(key)) {
        SPDLOG_ERROR("Failed to register resource factory: factory with key {}{}{} already exists",
                     static_cast<uint32_t>(format), type, version);
        return false;
    }
    mResourceFactories.emplace(key, std::move(factory));
    return true;
}

// The version must match exactly; there is no fallback to a neighbouring one.
std::shared_ptr<ResourceFactory> ResourceLoader::GetFactory(ResourceFormat format, ResourceType type, int32_t version) {
    const auto it = mResourceFactories.find({ format, type, version });
    if (it == mResourceFactories.end()) {
        SPDLOG_ERROR("GetFactory failed to find an import factory for resource of type {} as hex: 0x{:X}. Format: {}, "
                     "Version: {}",
                     TypeLetters(type), type, static_cast<uint32_t>(format), version);
        return nullptr;
    }
    return it->second;
}

// An unknown name yields 0 and no error; the load then fails later, when GetFactory finds nothing
// registered under type 0.
ResourceType ResourceLoader::GetResourceType(const std::string& typeName) {
    const auto it = mResourceTypes.find(typeName);
    return it != mResourceTypes.end() ? it->second : 0;
}

std::shared_ptr<IResource> ResourceLoader::LoadResource(const std::string& path, std::shared_ptr<File> file,
                                                        std::shared_ptr<ResourceInitData> initData) {
    try {
        return LoadResourceUnchecked(path, std::move(file), std::move(initData));
    } catch (const std::exception& e) {
        // Malformed data (a ".meta" description, a payload its factory cannot read)
        // fails this load only.
        SPDLOG_ERROR("Failed to load resource at path {}: {}", Corran::EscapeForLog(path),
                     Corran::EscapeForLog(e.what()));
        return nullptr;
    }
}

std::shared_ptr<IResource> ResourceLoader::LoadResourceUnchecked(const std::string& path, std::shared_ptr<File> file,
                                                                 std::shared_ptr<ResourceInitData> initData) {
    if (initData == nullptr) {
        // Takes the file by reference: a description can replace it with another data file, or
        // supply one where the caller had none.
        initData = ReadResourceInitDataMeta(path, file);
    }
    // Records that the legacy reader has already dealt with the header and set DataOffset, so that
    // the header is not examined again below.
    bool headerRead = false;
    if (initData == nullptr && file != nullptr) {
        initData = ReadResourceInitDataLegacy(path, file);
        headerRead = true;
        if (initData == nullptr) {
            return nullptr;
        }
    }
    // Must follow the description step, which may have supplied the file. If both file and init
    // data are still null, this return also keeps the code below from using the null init data.
    if (file == nullptr) {
        SPDLOG_ERROR("Failed to load file at path {}.", Corran::EscapeForLog(path));
        return nullptr;
    }

    switch (initData->Format) {
        case ResourceFormat::XML:
            file->Reader = CreateXMLReader(file, initData);
            break;
        case ResourceFormat::Binary:
            if (!headerRead) {
                // Init data from the caller or a description does not tell whether the file still
                // carries a header of its own, so the bytes are checked.
                SkipMatchingHeader(file, initData);
            }
            file->Reader = CreateBinaryReader(file, initData);
            break;
    }

    const auto factory = GetFactory(initData->Format, initData->Type, initData->ResourceVersion);
    if (factory == nullptr) {
        SPDLOG_ERROR("LoadResource failed to find factory for the resource at path: {}",
                     Corran::EscapeForLog(initData->Path));
        return nullptr;
    }
    return factory->ReadResource(file, initData);
}

// Recognises a header by two signs: a first byte of 0 or 1, and the expected type code at offset
// 4. If both fit, the payload starts at byte 64; otherwise DataOffset is left alone and the bytes
// count as payload.
void ResourceLoader::SkipMatchingHeader(const std::shared_ptr<File>& file,
                                        const std::shared_ptr<ResourceInitData>& initData) {
    if (BufferSize(file) < kHeaderSize) {
        return;
    }
    BinaryReader reader(std::make_shared<MemoryStream>(file->Buffer));
    const auto byteOrder = static_cast<uint8_t>(reader.ReadInt8());
    if (byteOrder > 1) {
        return;
    }
    // The byte order has to be set before the type code is read, or a header in the other order
    // would not match.
    reader.SetEndianness(static_cast<Endianness>(byteOrder));
    reader.Seek(4, SeekOrigin::Start);
    if (reader.ReadUInt32() == initData->Type) {
        file->DataOffset = kHeaderSize;
    }
}

// A failed parse gives null, which is stored as the file's reader while the load goes on;
// ResourceFactoryXML's check then refuses it.
std::shared_ptr<tinyxml2::XMLDocument> ResourceLoader::CreateXMLReader(std::shared_ptr<File> file,
                                                                       std::shared_ptr<ResourceInitData> initData) {
    return ParseXml(file, initData->Path);
}

// DataOffset must be final by now, because the stream starts there. A null buffer is replaced by
// an empty one, so the result is a valid reader with nothing to read.
std::shared_ptr<BinaryReader> ResourceLoader::CreateBinaryReader(std::shared_ptr<File> file,
                                                                 std::shared_ptr<ResourceInitData> initData) {
    auto buffer = file->Buffer != nullptr ? file->Buffer : std::make_shared<std::vector<char>>();
    auto reader = std::make_shared<BinaryReader>(std::make_shared<MemoryStream>(buffer, file->DataOffset));
    reader->SetEndianness(initData->ByteOrder);
    return reader;
}

std::shared_ptr<ResourceInitData> ResourceLoader::ReadResourceInitDataLegacy(const std::string& path,
                                                                             std::shared_ptr<File> file) {
    const size_t size = BufferSize(file);
    // Only the very first byte decides: XML text that begins with a blank or a line break is
    // handled as binary.
    if (size > 0 && file->Buffer->front() == '<') {
        const auto document = ParseXml(file, path);
        return document != nullptr ? ReadResourceInitDataXml(path, document) : nullptr;
    }
    // Exactly 64 bytes pass and mean an empty payload; 63 are refused.
    if (size < kHeaderSize) {
        SPDLOG_ERROR("Failed to parse ResourceInitData, buffer size too small. File: {}. Got {} bytes and needed {} "
                     "bytes.",
                     Corran::EscapeForLog(path), size, kHeaderSize);
        return nullptr;
    }
    // The header reader below still starts at byte 0; this offset is for the payload reader
    // created later.
    file->DataOffset = kHeaderSize;
    return ReadResourceInitDataBinary(path,
                                      std::make_shared<BinaryReader>(std::make_shared<MemoryStream>(file->Buffer)));
}

// Reads byte order at byte 0, the custom flag at 1, skips 2 and 3, then takes the type at 4, the
// version at 8 and the ID at 12. The rest of the 64 bytes is not looked at. A null reader gives
// default init data, not null.
std::shared_ptr<ResourceInitData>
ResourceLoader::ReadResourceInitDataBinary(const std::string& path, std::shared_ptr<BinaryReader> headerReader) {
    auto initData = CreateDefaultResourceInitData();
    initData->Path = path;
    if (headerReader == nullptr) {
        SPDLOG_ERROR("Error reading VRK header from Binary: No header buffer document for file {}",
                     Corran::EscapeForLog(path));
        return initData;
    }
    initData->ByteOrder = static_cast<Endianness>(headerReader->ReadInt8());
    // A single byte reads the same in either order, so the first one can set the order for the
    // wider fields that follow.
    headerReader->SetEndianness(initData->ByteOrder);
    initData->IsCustom = headerReader->ReadInt8() != 0;
    headerReader->ReadInt8();
    headerReader->ReadInt8();
    initData->Type = headerReader->ReadUInt32();
    initData->ResourceVersion = headerReader->ReadInt32();
    initData->Id = headerReader->ReadUInt64();
    headerReader->Seek(0, SeekOrigin::Start);
    return initData;
}

// The root element's name selects the type and its "Version" attribute the version, 0 if absent. A
// null document gives default init data, whereas a document without a root gives null and ends the
// load.
std::shared_ptr<ResourceInitData>
ResourceLoader::ReadResourceInitDataXml(const std::string& path, std::shared_ptr<tinyxml2::XMLDocument> document) {
    auto initData = CreateDefaultResourceInitData();
    initData->Path = path;
    if (document == nullptr) {
        SPDLOG_ERROR("Error reading VRK header from XML: No XML document for file {}", Corran::EscapeForLog(path));
        return initData;
    }
    const tinyxml2::XMLElement* root = document->FirstChildElement();
    if (root == nullptr) {
        SPDLOG_ERROR("XML file {} has no root element", Corran::EscapeForLog(path));
        return nullptr;
    }
    initData->IsCustom = true;
    initData->Format = ResourceFormat::XML;
    initData->Type = GetResourceType(root->Name());
    initData->ResourceVersion = root->IntAttribute("Version", 0);
    return initData;
}

// Null means that no usable description exists, and the caller falls back to the file's own
// header. A description that exists but is malformed throws instead, which fails the load.
std::shared_ptr<ResourceInitData> ResourceLoader::ReadResourceInitDataMeta(const std::string& path,
                                                                           std::shared_ptr<File>& file) {
    ResourceManager* manager = tLoadingManager;
    const auto archives = manager != nullptr ? manager->GetArchiveManager() : nullptr;
    if (archives == nullptr) {
        return nullptr;
    }
    const auto metaFile = manager->LoadFileProcess(path + ".meta");
    if (metaFile == nullptr) {
        return nullptr;
    }
    auto initData = ReadResourceInitDataJson(path, metaFile);
    // The description may name a different file: with "path" set to "b", the description of "a"
    // makes the load read the bytes of "b".
    const auto dataFile = manager->LoadFileProcess(initData->Path);
    if (dataFile == nullptr) {
        return nullptr;
    }
    // The description is passed over when its data file has a lower archive index than the
    // resource path itself. If it names no other path, both indices are the same and it is used.
    if (archives->GetArchiveIndex(initData->Path) < archives->GetArchiveIndex(path)) {
        return nullptr;
    }
    // Assigned after the last check, so that a null return leaves the caller's file untouched.
    file = dataFile;
    return initData;
}

std::shared_ptr<ResourceInitData> ResourceLoader::ReadResourceInitDataJson(const std::string& path,
                                                                           std::shared_ptr<File> metaFile) {
    auto initData = CreateDefaultResourceInitData();
    // Exceptions are enabled and comments are not accepted, so malformed text throws up to
    // LoadResource.
    const auto json = nlohmann::json::parse(ReadText(metaFile), nullptr, true, false);
    const auto pathValue = json.find("path");
    initData->Path = pathValue != json.end() ? pathValue->get<std::string>() : path;
    const auto format = json.find("format");
    // Any value other than exactly "XML", including "xml" or a missing entry, selects the binary
    // format.
    initData->Format = format != json.end() && *format == "XML" ? ResourceFormat::XML : ResourceFormat::Binary;
    // "type" and "version" are required: at() throws when one is missing.
    initData->Type = GetResourceType(json.at("type").get<std::string>());
    initData->ResourceVersion = static_cast<int32_t>(JsonWholeNumber(json.at("version"), "version"));
    const auto isCustom = json.find("isCustom");
    initData->IsCustom = isCustom != json.end() && isCustom->get<bool>();
    return initData;
}

std::shared_ptr<ResourceInitData> ResourceLoader::CreateDefaultResourceInitData() {
    return std::make_shared<ResourceInitData>();
}

} // namespace Corran
