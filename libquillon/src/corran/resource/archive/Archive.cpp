/*
 * Holds what the archive kinds share: the load sequence, the description read from the "version"
 * and "manifest.json" entries, the table from path hash to path, and the share of a budget. Load
 * calls Open first, then reads the two entries through LoadFile, and keeps the archive only if it
 * opened, its game version is accepted and its share fits; otherwise it calls Close. Shares add up
 * in mTakenShare and go back to the budget when the object is destroyed. The version list and the
 * default budget come from the archive manager of the global context, which may be absent.
 */
#include "corran/resource/archive/Archive.h"

#include "bytestream/PathHash.h"
#include "corran/Context.h"
#include "corran/bytestream/BinaryReader.h"
#include "corran/bytestream/MemoryStream.h"
#include "corran/resource/JsonNumber.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/LogText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Corran {

namespace {

constexpr uint32_t kNoGameVersion = 0xFFFFFFFF;
// The byte-order flag and the 32-bit game version.
constexpr size_t kVersionEntrySize = 5;
// The framework has no project page of its own to point to.
constexpr const char* kDefaultWebsite = "";

// Only an absent key gives the fallback. A key that is present with null or another type makes get
// throw, which ends the reading of the manifest.
template <typename T> void ReadOptional(const nlohmann::json& json, const char* key, T& field, T fallback) {
    const auto it = json.find(key);
    field = it != json.end() ? it->template get<T>() : std::move(fallback);
}

// The outer cast restores the sign of a signed field: a "code_version" of -1 becomes 0xFFFFFFFF
// and then -1 again as int32_t.
template <typename T> void ReadOptionalNumber(const nlohmann::json& json, const char* key, T& field, T fallback) {
    const auto it = json.find(key);
    // Wraps to the field's width, so -1 becomes 0xFFFFFFFF in an unsigned field.
    field = it != json.end() ? static_cast<T>(static_cast<uint32_t>(JsonWholeNumber(*it, key))) : fallback;
}

// Assigns each field as soon as it is read, so that a failure leaves the fields
// read before it. Throws on a syntax error, a top level that is not an object, a
// missing "name" or a value of the wrong type.
void ReadManifestFields(const nlohmann::json& json, ArchiveManifest& manifest) {
    manifest.Name = json.at("name").get<std::string>();
    ReadOptional<std::string>(json, "icon", manifest.Icon, "");
    ReadOptional<std::string>(json, "author", manifest.Author, "Unknown");
    ReadOptional<std::string>(json, "version", manifest.Version, "1.0");
    ReadOptional<std::string>(json, "website", manifest.Website, kDefaultWebsite);
    ReadOptional<std::string>(json, "description", manifest.Description, "No description provided.");
    ReadOptional<std::string>(json, "license", manifest.License, "All rights reserved");
    ReadOptionalNumber<int32_t>(json, "code_version", manifest.CodeVersion, 1);
    ReadOptionalNumber<uint32_t>(json, "game_version", manifest.GameVersion, kNoGameVersion);
    ReadOptional<std::string>(json, "main", manifest.Main, "");
    ReadOptional<std::unordered_map<std::string, std::string>>(json, "binaries", manifest.Binaries, {});
    ReadOptional<std::vector<std::string>>(json, "dependencies", manifest.Dependencies, {});
    ReadOptional<std::string>(json, "checksum", manifest.Checksum, "");
    ReadOptional<std::string>(json, "signature", manifest.Signature, "");
    ReadOptional<std::string>(json, "public_key", manifest.PublicKey, "");
}

} // namespace

// The order of the tests decides the cap. "manifest.json" is caught by name before the ".json"
// test, and "shaders/a.json" gets the shader cap, not the document cap. Names and the "shaders/"
// prefix are case-sensitive while the extension is not, so "Manifest.JSON" falls through to the
// document cap.
uint64_t EntryByteLimit(const std::string& path) {
    // The archive's game version, and the version of the port that extracted it.
    if (path == "version" || path == "portVersion") {
        return kMaxVersionEntryBytes;
    }
    if (path == "manifest.json") {
        return kMaxManifestBytes;
    }
    if (path == "langinfo") {
        return kMaxLangInfoBytes;
    }
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (path.starts_with("shaders/") || extension == ".glsl" || extension == ".hlsl" || extension == ".metal") {
        return kMaxShaderTemplateBytes;
    }
    if (extension == ".json" || extension == ".xml") {
        return kMaxDocumentBytes;
    }
    return kMaxEntryBytes;
}

// Refuses rooted paths and any path with a component that is exactly "..": "a/../b" fails,
// "a..b/c" passes. Both slashes count as separators on every platform. An empty path passes.
bool IsRelativeEntryPath(const std::string& path) {
    if (std::filesystem::path(path).has_root_path() || path.starts_with('/') || path.starts_with('\\')) {
        return false;
    }
    // Walks the components. For "a/.." the first is [0, 1), then start is 2, the search finds no
    // slash, min clamps the end to 4, and the two characters compare equal to "..". The clamp also
    // ends the loop, since start then becomes size + 1.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

Archive::Archive(const std::string& path)
    : mPath(path), mFileTable(std::make_shared<std::unordered_map<uint64_t, std::string>>()) {}

// Load gives nothing back when it fails, so a refused archive keeps counting against the budget
// until it is destroyed.
Archive::~Archive() {
    SPDLOG_TRACE("destruct archive: {}", EscapeForLog(mPath));
    if (mBudget != nullptr) {
        mBudget->Give(mTakenShare);
    }
}

// The manifest is read second, so its game version overrides that of the version entry: if the
// entry's version is accepted and the manifest's is not, the archive is refused. A manifest
// without a version leaves the first verdict standing, and an archive with neither passes this
// test. TakeShare comes last in the condition, so description bytes are booked only for an archive
// that met the other terms.
void Archive::Load() {
    const bool opened = Open();
    bool valid = false;
    uint64_t descriptionBytes = 0;
    if (ReadVersionEntry(descriptionBytes)) {
        valid = IsGameVersionAccepted();
    }
    if (ReadManifest(descriptionBytes)) {
        valid = IsGameVersionAccepted();
    }
    // The two entries are read whole before their share is known; their caps bound
    // what one archive can read past the budget.
    mIsLoaded = opened && (!mHasGameVersion || valid) && TakeShare({ 0, 0, 0, descriptionBytes });
    if (!mIsLoaded) {
        Close();
    }
}

// Moves the whole share taken so far to another budget. The new budget is asked before the old one
// is paid back, so a refusal leaves the archive as it was. The early return keeps the same budget
// from counting the share twice.
bool Archive::SetBudget(std::shared_ptr<ArchiveBudget> budget) {
    if (budget == mBudget) {
        return true;
    }
    std::string reason;
    if (budget != nullptr && !budget->Take(mTakenShare, reason)) {
        SPDLOG_ERROR("Refusing archive {}: {}", EscapeForLog(mPath), reason);
        return false;
    }
    if (mBudget != nullptr) {
        mBudget->Give(mTakenShare);
    }
    mBudget = std::move(budget);
    return true;
}

// May be called several times; each accepted share adds to mTakenShare. Without a budget from
// SetBudget, the context's is used, and without that one no limit applies. The share is recorded
// even then, so that a later SetBudget books it in full.
bool Archive::TakeShare(const ArchiveTotals& share) {
    if (mBudget == nullptr) {
        const auto manager = GetContextArchiveManager();
        mBudget = manager != nullptr ? manager->GetBudget() : nullptr;
    }
    std::string reason;
    if (mBudget == nullptr || mBudget->Take(share, reason)) {
        mTakenShare.archives += share.archives;
        mTakenShare.entries += share.entries;
        mTakenShare.listingBytes += share.listingBytes;
        mTakenShare.descriptionBytes += share.descriptionBytes;
        return true;
    }
    SPDLOG_ERROR("Refusing archive {}: {}", EscapeForLog(mPath), reason);
    return false;
}

// Needs five bytes and ignores the rest. The size is added before the length test, so an entry
// that is too short still counts as read but sets no version.
bool Archive::ReadVersionEntry(uint64_t& descriptionBytes) {
    const auto file = LoadFile(std::string("version"));
    if (file == nullptr || !file->IsLoaded) {
        return false;
    }
    descriptionBytes += file->Buffer->size();
    const auto& bytes = *file->Buffer;
    if (bytes.size() < kVersionEntrySize) {
        SPDLOG_WARN("Ignoring version entry of archive \"{}\": {} bytes, {} needed", EscapeForLog(mPath), bytes.size(),
                    kVersionEntrySize);
        return false;
    }
    BinaryReader reader(std::make_shared<MemoryStream>(bytes.data(), bytes.size()));
    // The byte order must be set before the four version bytes are read. The cast through uint8_t
    // keeps a flag byte above 127 from being sign-extended.
    reader.SetEndianness(static_cast<Endianness>(static_cast<uint8_t>(reader.ReadInt8())));
    mGameVersion = reader.ReadUInt32();
    mHasGameVersion = true;
    return true;
}

// Returns true only when the manifest supplies a game version. False does not mean that mManifest
// is empty: a manifest without a version has filled it, and a failed one may have filled part of
// it.
bool Archive::ReadManifest(uint64_t& descriptionBytes) {
    const auto file = LoadFile(std::string("manifest.json"));
    if (file == nullptr || !file->IsLoaded) {
        return false;
    }
    descriptionBytes += file->Buffer->size();
    try {
        ReadManifestFields(nlohmann::json::parse(file->Buffer->begin(), file->Buffer->end()), mManifest);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed to parse metadata.json for archive {}: {}", EscapeForLog(mPath), e.what());
        return false;
    }
    // A "game_version" of -1 ends up as this marker too and so reads like an absent key. A version
    // from the version entry then stays in force.
    if (mManifest.GameVersion == kNoGameVersion) {
        return false;
    }
    mHasGameVersion = true;
    mGameVersion = mManifest.GameVersion;
    return true;
}

bool Archive::IsGameVersionAccepted() {
    const auto manager = GetContextArchiveManager();
    // Without an archive manager there is no list of accepted versions.
    const bool valid = manager == nullptr || manager->IsGameVersionValid(mGameVersion);
    if (!valid) {
        SPDLOG_WARN("Attempting to load Archive \"{}\" with invalid version {}", EscapeForLog(mPath), mGameVersion);
    }
    return valid;
}

// Each link of the chain may be null, and the result is then null, which callers must test.
std::shared_ptr<ArchiveManager> Archive::GetContextArchiveManager() {
    Context* context = Context::GetInstance();
    const auto resourceManager = context != nullptr ? context->GetResourceManager() : nullptr;
    return resourceManager != nullptr ? resourceManager->GetArchiveManager() : nullptr;
}

// Keeps one path per hash. Filing the same path twice succeeds and changes nothing; a different
// path with the same hash is refused and the first stays.
bool Archive::IndexFile(const std::string& path) {
    const auto [filed, added] = mFileTable->try_emplace(crc64_path_hash(path.c_str()), path);
    if (!added && filed->second != path) {
        SPDLOG_ERROR("Refusing entry \"{}\" of archive {}: its path hash is that of \"{}\"", EscapeForLog(path),
                     EscapeForLog(mPath), EscapeForLog(filed->second));
        return false;
    }
    return true;
}

// The path is compared as well, so removing a refused path does not drop the one that owns the
// hash.
void Archive::UnindexFile(const std::string& path) {
    const auto filed = mFileTable->find(crc64_path_hash(path.c_str()));
    if (filed != mFileTable->end() && filed->second == path) {
        mFileTable->erase(filed);
    }
}

bool Archive::HasFile(const std::string& path) {
    const auto filed = mFileTable->find(crc64_path_hash(path.c_str()));
    return filed != mFileTable->end() && filed->second == path;
}

// Hands out the live table, not a copy, so later indexing shows through the pointer.
std::shared_ptr<std::unordered_map<uint64_t, std::string>> Archive::GetFileTable() {
    return mFileTable;
}

const std::string& Archive::GetPath() {
    return mPath;
}

const ArchiveManifest& Archive::GetManifest() {
    return mManifest;
}

bool Archive::IsLoaded() {
    return mIsLoaded;
}

bool Archive::HasGameVersion() {
    return mHasGameVersion;
}

uint32_t Archive::GetGameVersion() {
    return mGameVersion;
}

int32_t Archive::GetListIndex() {
    return mListIndex;
}

void Archive::SetListIndex(int32_t listIndex) {
    mListIndex = listIndex;
}

} // namespace Corran
