// GUI textures: console texels turned into RGBA, the tint, and the registry of the
// bound GUI, which uploads through the game window's renderer and files images by name.
#include "GameWindowFixture.h"

#include "support/Files.h"
#include "support/GraphicsResources.h"
#include "support/LogCapture.h"

#include "corran/resource/ResourceManager.h"
#include "yarro/gui/GuiTextureConversion.h"
#include "yarro/gui/Yarro3dGui.h"
#include "yarro/resource/type/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

namespace gui_texture_test {

namespace {

using testing::ElementsAre;
using Yarro::GuiTextureConversion;
using Pixels = std::vector<uint8_t>;

// A case is one row of the table: type, size, flags and image become the converter's input, while
// result and rgba are what must come back. The rows are filled by position, so the order of the
// fields matters. For a refused image rgba is left empty and not compared.
struct ConversionCase {
    const char* name;
    uint32_t type;
    uint32_t width;
    uint32_t height;
    uint32_t flags;
    Pixels image;
    GuiTextureConversion result;
    Pixels rgba;
};

// Sixteen palette entries, entry i = red i, green 0, blue 31 - i, alpha bit set.
Pixels Palette16() {
    Pixels palette;
    for (uint32_t i = 0; i < 16; i++) {
        // Five bits each of red, green and blue with alpha lowest, stored high byte first. Entry 1
        // is 0x083D, bytes 08 3D: red 1 x 255 / 31 = 8 and blue 30 x 255 / 31 = 246, as the
        // palette case expects.
        const uint16_t entry = static_cast<uint16_t>(i << 11 | (31 - i) << 1 | 1);
        palette.push_back(static_cast<uint8_t>(entry >> 8));
        palette.push_back(static_cast<uint8_t>(entry));
    }
    return palette;
}

class GuiTextureConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(GuiTextureConversionTest, ConvertsTexelsOrRefusesTheImage) {
    const ConversionCase& c = GetParam();
    const Pixels palette = Palette16();
    // The source points into the case's image and the local palette, so both must outlive the
    // call. The full palette goes along with every case, whatever its type, so no refusal here can
    // be blamed on a missing one.
    const Yarro::GuiTextureSource source { c.type,          c.width,           c.height,       c.flags,
                                           c.image.data(),  c.image.size(),    palette.data(), palette.size() };
    Pixels rgba;
    EXPECT_EQ(Yarro::ConvertGuiTexture(source, &rgba), c.result);
    if (c.result == GuiTextureConversion::Converted) {
        EXPECT_EQ(rgba, c.rgba);
    }
}

constexpr auto kOk = GuiTextureConversion::Converted;
constexpr auto kUnsupported = GuiTextureConversion::UnsupportedType;
constexpr auto kShort = GuiTextureConversion::ShortImage;

// The short cases lie just under the bytes needed: 2 x 2 texels of type 2 take 8 bytes and get 7,
// and three 4-bit texels take 2 and get 1. A raw image (flags 1) needs 4 bytes per texel whatever
// its type, so 2 x 1 takes 8. The raw flag does not rescue an unsupported type. 65535 x 65535 RGBA
// texels would take 17179344900 bytes, more than 32 bits can count. The names become part of the
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Types, GuiTextureConversionTest,
    testing::Values(
        ConversionCase { "Rgba32Copied", 1, 1, 1, 0, { 1, 2, 3, 4 }, kOk, { 1, 2, 3, 4 } },
        ConversionCase { "Rgba16RedWithAlpha", 2, 1, 1, 0, { 0xF8, 0x01 }, kOk, { 255, 0, 0, 255 } },
        // 5-bit 16 scales to 16 x 255 / 31 = 131, truncated; no alpha bit.
        ConversionCase { "Rgba16Truncates", 2, 1, 1, 0, { 0x80, 0x40 }, kOk, { 131, 8, 0, 0 } },
        ConversionCase { "Palette4HighNibbleFirst", 3, 2, 1, 0, { 0x1F }, kOk, { 8, 0, 246, 255, 123, 0, 131, 255 } },
        ConversionCase { "Intensity4", 5, 2, 1, 0, { 0x5A }, kOk, { 85, 85, 85, 85, 170, 170, 170, 170 } },
        ConversionCase { "Intensity8", 6, 1, 1, 0, { 0x40 }, kOk, { 64, 64, 64, 64 } },
        ConversionCase { "IntensityAlpha4", 7, 2, 1, 0, { 0xF0 }, kOk, { 255, 255, 255, 255, 0, 0, 0, 0 } },
        // Intensity 3 of 7 gives 3 x 255 / 7 = 109; the low bit is the alpha.
        ConversionCase { "IntensityAlpha4Scaled", 7, 2, 1, 0, { 0x67 }, kOk, { 109, 109, 109, 0, 109, 109, 109, 255 } },
        ConversionCase { "IntensityAlpha8", 8, 1, 1, 0, { 0x8F }, kOk, { 136, 136, 136, 255 } },
        ConversionCase { "IntensityAlpha16", 9, 1, 1, 0, { 0x12, 0x34 }, kOk, { 0x12, 0x12, 0x12, 0x34 } },
        ConversionCase { "RawImageCopiedWhateverItsType", 2, 1, 1, 1, { 9, 8, 7, 6 }, kOk, { 9, 8, 7, 6 } },
        ConversionCase { "OddWidthReadsHalfAByte", 5, 3, 1, 0, { 0x12, 0x30 }, kOk,
                         { 17, 17, 17, 17, 34, 34, 34, 34, 51, 51, 51, 51 } },
        ConversionCase { "EmptyImage", 6, 0, 4, 0, {}, kOk, {} },
        ConversionCase { "Palette8Refused", 4, 1, 1, 0, { 0 }, kUnsupported, {} },
        ConversionCase { "RawPalette8Refused", 4, 1, 1, 1, { 0, 0, 0, 0 }, kUnsupported, {} },
        ConversionCase { "UnknownTypeRefused", 10, 1, 1, 0, { 0, 0, 0, 0 }, kUnsupported, {} },
        ConversionCase { "ErrorTypeRefused", 0, 1, 1, 0, { 0, 0, 0, 0 }, kUnsupported, {} },
        ConversionCase { "ShortRgba16", 2, 2, 2, 0, { 0, 0, 0, 0, 0, 0, 0 }, kShort, {} },
        ConversionCase { "ShortIntensity4", 5, 3, 1, 0, { 0x12 }, kShort, {} },
        ConversionCase { "ShortRawImage", 6, 2, 1, 1, { 1, 2, 3, 4 }, kShort, {} },
        ConversionCase { "HugeSizeNoBytes", 1, 65535, 65535, 0, {}, kShort, {} }),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST(GuiTextureConversion, APaletteImageNeedsSixteenPaletteEntries) {
    const Pixels image = { 0xFF };
    // Thirty bytes are fifteen entries, one too few. The image's 0xFF selects index 15 for both
    // texels, whose two bytes would start just past the end of this palette.
    const Pixels palette(30, 0xFF);
    Pixels rgba;
    // A null palette of size 0 gives the same result as one that is too short.
    const Yarro::GuiTextureSource withoutPalette { 3, 2, 1, 0, image.data(), image.size(), nullptr, 0 };
    EXPECT_EQ(Yarro::ConvertGuiTexture(withoutPalette, &rgba), GuiTextureConversion::ShortPalette);
    const Yarro::GuiTextureSource shortPalette { 3, 2, 1, 0, image.data(), image.size(), palette.data(), 30 };
    EXPECT_EQ(Yarro::ConvertGuiTexture(shortPalette, &rgba), GuiTextureConversion::ShortPalette);
}

TEST(GuiTextureConversion, TheTintMultipliesEachChannelAndTruncates) {
    // The first pixel becomes 255, 127 (127.5 cut off), 255 (510 held at the maximum) and 127. In
    // the second, 51 x 0.5 = 25.5 gives 25 and 1 x 0.5 gives 0.
    Pixels rgba = { 255, 255, 255, 255, 100, 51, 3, 1 };
    Yarro::TintGuiTexture(&rgba, { 1.0f, 0.5f, 2.0f, 0.5f });
    EXPECT_EQ(rgba, (Pixels { 255, 127, 255, 127, 100, 25, 6, 0 }));
    // The tint works in place, so this one starts from the values left by the first. A negative
    // factor gives 0 instead of wrapping round.
    Yarro::TintGuiTexture(&rgba, { -1.0f, 0.0f, 1.0f, 1.0f });
    EXPECT_EQ(rgba, (Pixels { 0, 0, 255, 127, 0, 0, 6, 0 }));
}

// A PNG written by the test itself.
std::string Png(int width, int height, const Pixels& rgba) {
    std::string bytes;
    // The writer hands its output to the callback, which appends it to the string passed as
    // context. The lambda captures nothing, as it must to become a plain function pointer. Each
    // row takes width x 4 bytes, so rgba has to hold width x height x 4.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
        &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

// Each test starts with the same small asset folder, an open game window and an empty log of
// renderer calls, so texture ids and call counts can be stated exactly.
class GuiTextureRegistryTest : public qztest::GameWindowTest {
  protected:
    void SetUp() override {
        const auto dir = mContext.Dir().Path() / "assets";
        qztest::PayloadTexture palette { 2, 16, 1, 0, 1, 1, -1, "" };
        // The palette is itself a 16 x 1 texture of type 2. Its bytes are added one at a time
        // because some are zero, beginning with the first, and would end a string literal.
        for (uint8_t byte : Palette16()) {
            palette.image.push_back(static_cast<char>(byte));
        }
        qztest::WriteFile(dir / "icons" / "palette", qztest::TextureEntry(palette));
        // Eight bytes make four palette entries where sixteen are needed.
        qztest::WriteFile(dir / "icons" / "short-palette", qztest::TextureEntry({ 2, 4, 1, 0, 1, 1, -1, "abcdefgh" }));
        // One byte holds both texels: 0x1F picks palette entry 1, then entry 15.
        qztest::WriteFile(dir / "icons" / "pair", qztest::TextureEntry({ 3, 2, 1, 0, 1, 1, -1, "\x1F" }));
        qztest::WriteFile(dir / "icons" / "red", qztest::TextureEntry({ 2, 1, 1, 0, 1, 1, -1, "\xF8\x01" }));
        qztest::WriteFile(dir / "pictures" / "blue.png", Png(3, 2, BluePixels()));
        // The parentheses matter: they make twenty bytes of value 200, enough for 5 x 1 RGBA
        // pixels, where braces would make just two bytes.
        qztest::WriteFile(dir / "pictures" / "wide.png", Png(5, 1, Pixels(20, 200)));
        // The PNG signature is intact, but no valid chunk follows it.
        qztest::WriteFile(dir / "pictures" / "broken.png", "\x89PNG\r\n\x1a\n not a picture");
        qztest::WriteFile(dir / "pictures" / "huge.png", HugePng());
        mContext.Get()->InitResourceManager({ "assets" }, {}, 1, true);
        // The loader is fetched from the resource manager, so the manager has to be set up first.
        qztest::RegisterGraphicsFactories(*mContext.Get()->GetResourceManager()->GetResourceLoader());
        Open();
        // The shell's Init files the picture factory; this GUI is never bound to a window.
        mGui.Init({ nullptr, nullptr, nullptr, 0 });
        // Cleared last, so that renderer calls made while opening the window do not count in the
        // tests.
        mLog.Clear();
    }

    // A PNG whose header's width and height (big-endian, after the signature and the
    // chunk's length and name) claim 8000 x 8000 pixels.
    static std::string HugePng() {
        std::string png = Png(1, 1, { 1, 2, 3, 4 });
        for (size_t at : { 16u, 20u }) {
            // 0x1F40 is 8000. The explicit length of 4 keeps the leading zero bytes, without which
            // the string would be empty.
            png.replace(at, 4, std::string("\x00\x00\x1F\x40", 4));
        }
        return png;
    }

    static Pixels BluePixels() {
        Pixels pixels;
        // Six pixels fill the 3 x 2 picture.
        for (int i = 0; i < 6; i++) {
            pixels.insert(pixels.end(), { 0, 0, 255, 255 });
        }
        return pixels;
    }

    std::vector<std::string> Uploads() {
        // Only these four calls are kept, in the order they were made, so other renderer calls do
        // not disturb an exact comparison.
        return mLog.Calls({ "NewTexture", "SelectTexture", "SetSamplerParameters", "UploadTexture" });
    }

    Yarro::Yarro3dGui mGui;
};

TEST_F(GuiTextureRegistryTest, AConsoleTextureIsUploadedAndFiledUnderItsName) {
    Yarro::Texture texture(std::make_shared<Corran::ResourceInitData>());
    texture.Type = 8;
    texture.Width = 2;
    texture.Height = 1;
    Pixels image = { 0x8F, 0xF8 };
    texture.ImageData = image.data();
    texture.ImageDataSize = 2;
    mGui.LoadGuiTexture("icon", texture, "", { 1.0f, 1.0f, 1.0f, 0.5f });
    // The bytes belong to the local vector, so the pointer is taken back before the texture is
    // destroyed and they cannot be freed through it.
    texture.ImageData = nullptr;

    EXPECT_THAT(Uploads(), ElementsAre("NewTexture(1)", "SelectTexture(0, 1)", "SetSamplerParameters(0, false, 0, 0)",
                                       "UploadTexture(2, 1)"));
    ASSERT_EQ(mWindow->Api().uploads.size(), 1u);
    // In 0x8F the intensity 8 gives 8 x 17 = 136 and the alpha 255 x 0.5 = 127. In 0xF8 the
    // intensity is 255 and the alpha 136 x 0.5 = 68.
    EXPECT_EQ(mWindow->Api().uploads[0].Pixels, (Pixels { 136, 136, 136, 127, 255, 255, 255, 68 }));
    EXPECT_TRUE(mGui.HasTexture("icon"));
    // The id is the renderer's texture number cast to ImGui's handle type.
    EXPECT_EQ(mGui.GetTextureId("icon"), reinterpret_cast<ImTextureID>(1));
    EXPECT_EQ(mGui.GetTextureSize("icon").x, 2.0f);
    EXPECT_EQ(mGui.GetTextureSize("icon").y, 1.0f);
}

TEST_F(GuiTextureRegistryTest, UnknownNamesHaveNoIdAndNoSize) {
    EXPECT_FALSE(mGui.HasTexture("missing"));
    EXPECT_EQ(mGui.GetTextureId("missing"), nullptr);
    EXPECT_EQ(mGui.GetTextureSize("missing").x, 0.0f);
    EXPECT_EQ(mGui.GetTextureSize("missing").y, 0.0f);
}

TEST_F(GuiTextureRegistryTest, TextureResourcesLoadByExactPathWithTheirPalette) {
    // This texture holds its own colours, so the palette path may stay empty.
    mGui.LoadTextureFromResource("red", "icons/red", "", { 1.0f, 1.0f, 1.0f, 1.0f });
    mGui.LoadTextureFromResource("pair", "icons/pair", "icons/palette", { 1.0f, 1.0f, 1.0f, 1.0f });
    ASSERT_EQ(mWindow->Api().uploads.size(), 2u);
    EXPECT_EQ(mWindow->Api().uploads[0].Pixels, (Pixels { 255, 0, 0, 255 }));
    EXPECT_EQ(mWindow->Api().uploads[1].Pixels, (Pixels { 8, 0, 246, 255, 123, 0, 131, 255 }));
    EXPECT_TRUE(mGui.HasTexture("red"));
    EXPECT_TRUE(mGui.HasTexture("pair"));
}

TEST_F(GuiTextureRegistryTest, RefusedTexturesAreLoggedAndNotFiled) {
    // Two records are used here: logs holds the messages, while mLog holds the renderer calls.
    qztest::LogCapture logs;
    // The three attempts fail at successive points: no palette path, a path with nothing behind
    // it, and a palette that loads but is too small.
    mGui.LoadTextureFromResource("pair", "icons/pair", "", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_TRUE(logs.Has(spdlog::level::warn, "ImGui::ResourceLoad: Palette4bpp requires a palette path for asset: pair"));
    mGui.LoadTextureFromResource("pair", "icons/pair", "icons/nowhere", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_TRUE(logs.Has(spdlog::level::warn, "ImGui::ResourceLoad: Failed to load palette asset from path: icons/nowhere"));
    mGui.LoadTextureFromResource("pair", "icons/pair", "icons/short-palette", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_TRUE(logs.Contains("fewer than 16 colours"));

    Yarro::Texture palette8(std::make_shared<Corran::ResourceInitData>());
    // Neither size nor image is set, since the type alone is enough for the refusal.
    palette8.Type = 4;
    mGui.LoadGuiTexture("eight", palette8, "", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_TRUE(logs.Has(spdlog::level::warn, "ImGui::ResourceLoad: Attempting to load unsupported image type"));

    mGui.LoadTextureFromResource("none", "icons/absent", "", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_FALSE(mGui.HasTexture("pair"));
    EXPECT_FALSE(mGui.HasTexture("eight"));
    EXPECT_FALSE(mGui.HasTexture("none"));
    // The refusals come before the upload, so no pixels reach the renderer.
    EXPECT_EQ(mLog.Count("UploadTexture"), 0u);
}

TEST_F(GuiTextureRegistryTest, PlainPicturesDecodeAndAReloadReplacesTheEntry) {
    mGui.LoadTextureFromRawImage("picture", "pictures/blue.png");
    ASSERT_EQ(mWindow->Api().uploads.size(), 1u);
    EXPECT_EQ(mWindow->Api().uploads[0].Pixels, BluePixels());
    EXPECT_EQ(mGui.GetTextureSize("picture").x, 3.0f);
    EXPECT_EQ(mGui.GetTextureSize("picture").y, 2.0f);

    // Loading under a name already in use replaces the entry, size and id included.
    mGui.LoadTextureFromRawImage("picture", "pictures/wide.png");
    // The first picture's renderer texture is let go.
    EXPECT_THAT(mLog.Calls({ "DeleteTexture" }), ElementsAre("DeleteTexture(1)"));
    EXPECT_EQ(mGui.GetTextureSize("picture").x, 5.0f);
    EXPECT_EQ(mGui.GetTextureSize("picture").y, 1.0f);
    // The new picture gets id 2, so an id fetched before the reload no longer belongs to this
    // name.
    EXPECT_EQ(mGui.GetTextureId("picture"), reinterpret_cast<ImTextureID>(2));
}

TEST_F(GuiTextureRegistryTest, APictureTheDecoderCannotReadIsLoggedAndNotFiled) {
    qztest::LogCapture logs;
    mGui.LoadTextureFromRawImage("broken", "pictures/broken.png");
    // Only the start of the message is compared; the rest is left open.
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::err, "Error loading imgui texture "));
    EXPECT_FALSE(mGui.HasTexture("broken"));
    EXPECT_EQ(mLog.Count("UploadTexture"), 0u);
}

TEST_F(GuiTextureRegistryTest, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
    qztest::LogCapture logs;
    mGui.LoadTextureFromRawImage("huge", "pictures/huge.png");
    // The message is about size, not a decoding error. At four bytes a pixel the claimed picture
    // would take 256000000 bytes, though the file holds the data of a single pixel.
    EXPECT_TRUE(logs.Has(spdlog::level::err, "Error loading imgui texture image too large"));
    EXPECT_FALSE(mGui.HasTexture("huge"));
}

TEST_F(GuiTextureRegistryTest, TheShellWithoutARendererLoadsNothing) {
    // This shell is never given an Init. The assets exist and the fixture's window is open, so
    // neither explains why nothing loads.
    Corran::Gui shell;
    shell.LoadTextureFromRawImage("picture", "pictures/blue.png");
    shell.LoadTextureFromResource("red", "icons/red", "", { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_FALSE(shell.HasTexture("picture"));
    EXPECT_FALSE(shell.HasTexture("red"));
    EXPECT_EQ(mLog.Count("UploadTexture"), 0u);
}

} // namespace

}  // namespace gui_texture_test
