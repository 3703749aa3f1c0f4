// The framework archive "y3d.v2k" that the build packs beside the program.
#include "corran/resource/archive/V2kArchive.h"
#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace framework_archive_test {

namespace {

// The archive is read from the build tree and the templates from the source tree, so an archive
// packed before a template was edited fails the comparison.
const std::filesystem::path kArchive = std::filesystem::path(qztest::BuildPath()) / "src" / "y3d.v2k";
const std::filesystem::path kAssets = std::filesystem::path(qztest::SourcePath()) / "libquillon" / "assets";

template <typename T> T ReadLittleEndian(const std::vector<char>& bytes, size_t offset) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); i++) {
        // The cast to uint8_t stops a byte such as 0xEF from being sign-extended over the higher
        // bits, and the cast to T before the shift lets a 64-bit value shift past bit 31. The
        // bytes 44 41 48 53 give 0x53484144.
        value |= static_cast<T>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

TEST(FrameworkArchive, HoldsEachTemplateAsAShaderResource) {
    ASSERT_TRUE(std::filesystem::exists(kArchive)) << kArchive;
    auto archive = std::make_shared<Corran::V2kArchive>(kArchive.string());
    ASSERT_TRUE(archive->Open());

    for (const char* path : { "shaders/opengl/default.shader.glsl", "shaders/directx/default.shader.hlsl" }) {
        ASSERT_TRUE(archive->HasFile(path)) << path;
        const auto file = archive->LoadFile(std::string(path));
        ASSERT_NE(file, nullptr) << path;
        const std::vector<char>& bytes = *file->Buffer;
        const std::string text = qztest::ReadFile(kAssets / path);
        ASSERT_FALSE(text.empty()) << path;
        // A header of 64 bytes, the text and one closing zero byte. The check must stop the test
        // on failure, because the reads below index the buffer without a check.
        ASSERT_EQ(bytes.size(), 64 + text.size() + 1) << path;

        EXPECT_EQ(bytes[0], 0) << "little-endian";
        EXPECT_EQ(bytes[1], 0) << "not custom";
        EXPECT_EQ(ReadLittleEndian<uint32_t>(bytes, 4), 0x53484144u) << "type SHAD";
        EXPECT_EQ(ReadLittleEndian<uint32_t>(bytes, 8), 0u) << "version";
        EXPECT_EQ(ReadLittleEndian<uint64_t>(bytes, 12), 0xDEADBEEFDEADBEEFull) << "id";
        // The id takes bytes 12 to 19, so the reserved part starts at 20 and fills the header.
        for (size_t i = 20; i < 64; i++) {
            EXPECT_EQ(bytes[i], 0) << "reserved byte " << i;
        }
        EXPECT_EQ(std::string(bytes.data() + 64, text.size()), text) << path;
        EXPECT_EQ(bytes.back(), '\0');
    }
    archive->Close();
}

} // namespace

}  // namespace framework_archive_test
