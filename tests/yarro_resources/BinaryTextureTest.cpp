/*
 * Loads texture entries of versions 0 and 1 and checks their fields, the image size check and who
 * owns the pixels. A loaded texture does not copy its image: ImageData points into the file's
 * buffer, and FileBuffer shares ownership to keep those bytes alive. A texture built by hand
 * without a FileBuffer owns a new[] array and frees it itself. An image size larger than the bytes
 * present is logged and gives a null resource.
 */
#include "LoaderFixture.h"
#include "yarro/resource/type/Texture.h"

namespace binary_texture_test {

namespace {

using qztest::PayloadTexture;
using qztest::TextureEntry;
using Yarro::Texture;

class BinaryTextureTest : public qztest::GraphicsLoaderTest {};

TEST_F(BinaryTextureTest, VersionZeroKeepsDefaultFlagsAndScales) {
    const auto texture = Load<Texture>(TextureEntry({ .type = 2, .width = 4, .height = 2, .image = "0123456789abcdef" }));
    ASSERT_NE(texture, nullptr) << log.Text();
    EXPECT_EQ(texture->Type, 2u);
    EXPECT_EQ(texture->Width, 4);
    EXPECT_EQ(texture->Height, 2);
    EXPECT_EQ(texture->Flags, 0u);
    EXPECT_EQ(texture->LineScale, 1.0f);
    EXPECT_EQ(texture->RowScale, 1.0f);
    EXPECT_EQ(texture->ImageDataSize, 16u);
    EXPECT_EQ(texture->GetPointerSize(), 16u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(texture->GetPointer()), 16), "0123456789abcdef");
}

TEST_F(BinaryTextureTest, VersionOneReadsFlagsAndScalesBeforeTheSize) {
    for (const bool bigEndian : { false, true }) {
        // No value here equals the version 0 defaults of 0, 1.0 and 1.0, so a field that is not
        // read shows up.
        const PayloadTexture source = {
            .type = 1, .width = 2, .height = 1, .flags = 3, .lineScale = 2.0f, .rowScale = 0.5f, .image = "rgbaRGBA"
        };
        const auto texture = Load<Texture>(qztest::GraphicsHeader(qztest::kTextureType, 1, bigEndian) +
                                           qztest::TexturePayload(source, 1, bigEndian));
        ASSERT_NE(texture, nullptr) << log.Text();
        EXPECT_EQ(texture->Flags, 3u);
        EXPECT_EQ(texture->LineScale, 2.0f);
        EXPECT_EQ(texture->RowScale, 0.5f);
        EXPECT_EQ(texture->ImageDataSize, 8u);
        // The image is plain bytes and stays unswapped in both byte orders.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(texture->ImageData), 8), "rgbaRGBA");
    }
}

TEST_F(BinaryTextureTest, OnlyTheLowSixteenBitsOfTheSizesAreKept) {
    // 65537 is 0x10001 and keeps 1; 0x20003 keeps 3.
    const auto texture = Load<Texture>(TextureEntry({ .width = 65537, .height = 0x20003, .image = "" }));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width, 1);
    EXPECT_EQ(texture->Height, 3);
}

TEST_F(BinaryTextureTest, TheImageIsUsedInPlaceAndOutlivesTheTextureWithItsFile) {
    auto file = MakeFile(TextureEntry({ .width = 1, .height = 1, .image = "WXYZ" }));
    // A weak pointer watches the buffer without becoming an owner, so expired() shows whether the
    // texture alone keeps it alive.
    const std::weak_ptr<std::vector<char>> buffer = file->Buffer;
    auto texture = std::dynamic_pointer_cast<Texture>(loader.LoadResource("tex", file));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->FileBuffer, file->Buffer);
    EXPECT_EQ(reinterpret_cast<char*>(texture->ImageData), file->Buffer->data() + file->Buffer->size() - 4);

    file.reset();
    EXPECT_FALSE(buffer.expired()) << "the texture keeps its file's bytes";
    const uint8_t* image = texture->ImageData;
    // This lock becomes an owner before the texture goes; without it the buffer would be freed and
    // image would dangle.
    const auto keeper = buffer.lock();
    texture.reset();
    // Destroying the texture freed nothing of the buffer it points into.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), 4), "WXYZ");
}

TEST_F(BinaryTextureTest, ATextureBuiltInMemoryOwnsItsImage) {
    // Runs under the address sanitizer: a missing or double delete would be reported.
    auto texture = std::make_shared<Texture>(std::make_shared<Corran::ResourceInitData>());
    // No file buffer is set, so the destructor has to release this array with delete[].
    texture->ImageData = new uint8_t[8] {};
    texture->ImageDataSize = 8;
    EXPECT_EQ(texture->GetPointer(), texture->ImageData);
    texture.reset();
}

TEST_F(BinaryTextureTest, AnImageSizeBeyondThePayloadIsRefused) {
    // Version 1 puts flags and scales before the size, so the size is read from a different offset
    // in each version.
    for (const int32_t version : { 0, 1 }) {
        // 5 is one byte more than the image has. 0xFFFFFFFF is the largest 32-bit size, held in
        // int64_t so that the expected message reads 4294967295 and not -1.
        for (const int64_t claimed : { int64_t { 5 }, int64_t { 0xFFFFFFFF } }) {
            log.Clear();
            const auto entry = TextureEntry({ .width = 1, .height = 1, .imageDataSize = claimed, .image = "four" }, version);
            EXPECT_EQ(Load<Texture>(entry, "textures/short"), nullptr);
            EXPECT_TRUE(log.Has(spdlog::level::err, "Texture resource textures/short claims " +
                                                        std::to_string(claimed) + " image bytes but holds 4"))
                << log.Text();
        }
    }
}

TEST_F(BinaryTextureTest, AnEmptyImageLoads) {
    const auto texture = Load<Texture>(TextureEntry({ .width = 0, .height = 0, .image = "" }));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPointerSize(), 0u);
}

} // namespace

}  // namespace binary_texture_test
