// Zip archives. Random bytes rarely make a zip, so the input describes one: a count of
// patches, a count of entries (up to 64), and each entry's flags (deflated, folder,
// encrypted, a known name, long content), name and bytes. Long content is one byte
// repeated up to 64 KiB times, so that short inputs reach large entries; the entries
// hold 256 KiB together at most, the rest being left empty. After the zip
// is written, the patches (position and value byte pairs, the position spread over the
// file) change its headers, declared sizes or names. The archive is loaded and every
// entry read by name and by hash.
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "FuzzZip.h"

#include "corran/resource/archive/V2kArchive.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace {

constexpr size_t kMaxPatches = 16;
constexpr size_t kMaxEntries = 64;
constexpr size_t kMaxNameBytes = 48;
constexpr size_t kMaxEntriesRead = 64;
constexpr size_t kMaxArchiveBytes = 256 << 10;

constexpr uint8_t kDeflated = 1 << 0;
constexpr uint8_t kFolder = 1 << 1;
constexpr uint8_t kEncrypted = 1 << 2;
constexpr uint8_t kKnownName = 1 << 3;
constexpr uint8_t kLongContent = 1 << 4;

// Names the archive code treats apart: the two that describe the archive, and entries
// whose kind has a cap of its own.
constexpr std::array<const char*, 8> kKnownNames = {
    "version",           "manifest.json", "shaders/opengl/default.shader.glsl", "presets/p.json",
    "assets/aQZAssetTable", "langinfo",   "a/b.bin",                            "../outside",
};

// The next entry, whose content leaves budget untouched when it would exceed it.
qzfuzz::ZipEntry TakeEntry(qzfuzz::FuzzInput& in, size_t& budget) {
    const uint8_t flags = in.Take<uint8_t>();
    qzfuzz::ZipEntry entry;
    entry.deflated = (flags & kDeflated) != 0;
    entry.directory = (flags & kFolder) != 0;
    entry.encrypted = (flags & kEncrypted) != 0;
    if ((flags & kKnownName) != 0) {
        entry.name = kKnownNames[in.Take<uint8_t>() % kKnownNames.size()];
    } else {
        entry.name.resize(std::min<size_t>(in.Take<uint8_t>() % (kMaxNameBytes + 1), in.Left()));
        in.Fill(entry.name.data(), entry.name.size());
    }
    if ((flags & kLongContent) != 0) {
        const auto count = in.Take<uint16_t>();
        entry.bytes.assign(count, static_cast<char>(in.Take<uint8_t>()));
    } else {
        entry.bytes.resize(std::min<size_t>(in.Take<uint8_t>(), in.Left()));
        in.Fill(entry.bytes.data(), entry.bytes.size());
    }
    if (entry.bytes.size() > budget) {
        entry.bytes.clear();
    }
    budget -= entry.bytes.size();
    return entry;
}

void Patch(const std::string& path, const std::vector<uint8_t>& pairs) {
    // A zip of no entries is never written.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!file) {
        return;
    }
    file.seekg(0, std::ios::end);
    const auto length = static_cast<size_t>(file.tellg());
    for (size_t i = 0; i + 1 < pairs.size() && length > 0; i += 2) {
        file.seekp(static_cast<std::streamoff>(pairs[i] * length / 256));
        file.put(static_cast<char>(pairs[i + 1]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::FuzzInput in(data, size);
    std::vector<uint8_t> patches(2 * (in.Take<uint8_t>() % (kMaxPatches + 1)));
    in.Fill(patches.data(), patches.size());
    const size_t count = in.Take<uint8_t>() % (kMaxEntries + 1);
    std::vector<qzfuzz::ZipEntry> entries;
    size_t budget = kMaxArchiveBytes;
    for (size_t i = 0; i < count && in.Left() > 0; i++) {
        entries.push_back(TakeEntry(in, budget));
    }
    qzfuzz::WriteZip("input.zip", entries);
    Patch("input.zip", patches);
    auto archive = std::make_shared<Corran::V2kArchive>("input.zip");
    archive->Load();
    size_t read = 0;
    for (const auto& [hash, path] : *archive->GetFileTable()) {
        if (read++ == kMaxEntriesRead) {
            break;
        }
        archive->LoadFile(path);
        archive->LoadFile(hash);
    }
    return 0;
}
