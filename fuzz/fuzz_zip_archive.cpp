// Zip archives. Random bytes rarely make a zip, so the input describes one: up to
// four entries ("version", "manifest.json" and two others) whose bytes are the input's
// pieces between "|" separators, written stored or deflated, and then the input's
// first bytes patched into the written file at spread positions (headers, declared
// sizes, names). The archive is loaded and every entry read.
#include "FuzzSupport.h"

#include "corran/resource/archive/V2kArchive.h"

#include <vector>
#include <zip.h>

namespace {

void WriteZip(const std::string& path, const std::string& text) {
    static const char* const kNames[] = { "version", "manifest.json", "a/b.bin", "c" };
    std::filesystem::remove(path);
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (archive == nullptr) {
        return;
    }
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '|' && pieces.size() < 4) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    for (size_t i = 0; i < pieces.size(); i++) {
        zip_source_t* source = zip_source_buffer(archive, pieces[i].data(), pieces[i].size(), 0);
        const zip_int64_t index = zip_file_add(archive, kNames[i], source, ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            continue;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), i % 2 == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 0);
    }
    zip_close(archive);
}

void Patch(const std::string& path, const uint8_t* data, size_t size) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(0, std::ios::end);
    const auto length = static_cast<size_t>(file.tellg());
    // Pairs of (position byte, value byte): the position spreads over the file.
    for (size_t i = 0; i + 1 < size && i < 32 && length > 0; i += 2) {
        file.seekp(static_cast<std::streamoff>(data[i] * length / 256));
        file.put(static_cast<char>(data[i + 1]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    const size_t patchBytes = size > 0 ? data[0] % 33 : 0;
    if (patchBytes + 1 > size) {
        return 0;
    }
    WriteZip("input.zip", qzfuzz::Text(data + 1 + patchBytes, size - 1 - patchBytes));
    Patch("input.zip", data + 1, patchBytes);
    auto archive = std::make_shared<Corran::V2kArchive>("input.zip");
    archive->Load();
    size_t read = 0;
    for (const auto& [hash, path] : *archive->GetFileTable()) {
        if (++read > 64) {
            break;
        }
        archive->LoadFile(path);
    }
    return 0;
}
