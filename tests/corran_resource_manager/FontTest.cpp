// The font resource: a byte-for-byte copy of the font file.
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/factory/FontFactory.h"
#include "corran/resource/type/Font.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace font_test {

namespace {

using Corran::ResourceFormat;

constexpr Corran::ResourceType kFontType = 0x464F4E54;

// Describes the file the way a caller of the loader would, so the type and version must equal
// those registered in SetUp for the factory to be found. Another format is passed only to see the
// factory refuse it.
std::shared_ptr<Corran::ResourceInitData> FontInitData(ResourceFormat format = ResourceFormat::Binary) {
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = "fonts/test.ttf";
    initData->Type = kFontType;
    initData->Format = format;
    initData->ResourceVersion = 0;
    return initData;
}

// Builds a loaded file in memory. It sets no reader, which matters to the test that calls the
// factory directly. The bytes are copied by iterator, so NUL bytes and an empty string are kept as
// they are.
std::shared_ptr<Corran::File> MakeFile(const std::string& bytes) {
    auto file = std::make_shared<Corran::File>();
    file->Buffer = std::make_shared<std::vector<char>>(bytes.begin(), bytes.end());
    file->IsLoaded = true;
    return file;
}

class FontTest : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on with a loader
        // that lacks the font factory.
        ASSERT_TRUE(loader.RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryFontV0>(),
                                                   ResourceFormat::Binary, "Font", kFontType, 0));
    }

    // Gives null both when the load fails and when the result is not a Font.
    std::shared_ptr<Corran::Font> Load(const std::string& bytes) {
        return std::dynamic_pointer_cast<Corran::Font>(loader.LoadResource("fonts/test.ttf", MakeFile(bytes),
                                                                           FontInitData()));
    }

    Corran::ResourceLoader loader;
    qztest::LogCapture log;
};

TEST_F(FontTest, HoldsTheFileByteForByte) {
    std::string bytes = "\x00\x01\x00\x00 font tables";
    bytes += std::string("\0\xff\x80", 3);
    // The cast keeps the low eight bits of i * 7. Since 7 and 256 share no factor, the first 256
    // steps give each byte value once, NUL and the values above 0x7F among them.
    for (int i = 0; i < 300; i++) {
        bytes.push_back(static_cast<char>(i * 7));
    }
    const auto font = Load(bytes);
    ASSERT_NE(font, nullptr) << log.Text();
    ASSERT_EQ(font->GetPointerSize(), bytes.size());
    // The length is given explicitly so that the comparison runs past NUL bytes.
    EXPECT_EQ(std::string(static_cast<const char*>(font->GetRawPointer()), bytes.size()), bytes);
    EXPECT_EQ(font->GetInitData()->Type, kFontType);
}

TEST_F(FontTest, ACopyOfAFileWithAHeaderStartsAtItsFirstByte) {
    // A header of the font's own type: the reader starts past it, the copy does not.
    std::string bytes(64, '\0');
    // Read from the low byte up, 54 4E 4F 46 is 0x464F4E54, which is kFontType. The font must
    // still hold all 70 bytes: the 64 of the header and the 6 of "glyphs".
    bytes[4] = 0x54;
    bytes[5] = 0x4E;
    bytes[6] = 0x4F;
    bytes[7] = 0x46;
    bytes += "glyphs";
    const auto font = Load(bytes);
    ASSERT_NE(font, nullptr) << log.Text();
    EXPECT_EQ(std::string(font->Data.get(), font->Size), bytes);
}

// An empty file is no failure: the result is a font of size 0, not null.
TEST_F(FontTest, AnEmptyFileGivesAnEmptyFont) {
    const auto font = Load("");
    ASSERT_NE(font, nullptr) << log.Text();
    EXPECT_EQ(font->GetPointerSize(), 0u);
    EXPECT_EQ(font->Size, 0u);
}

// Calls the factory without the loader, so nothing prepares the file for reading first.
TEST_F(FontTest, NothingForAFileNotInBinaryForm) {
    Corran::ResourceFactoryBinaryFontV0 factory;
    auto file = MakeFile("<Font/>");
    EXPECT_EQ(factory.ReadResource(file, FontInitData(ResourceFormat::XML)), nullptr);
    // Binary init data, but no binary reader on the file.
    EXPECT_EQ(factory.ReadResource(file, FontInitData()), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load resource")) << log.Text();
}

} // namespace

}  // namespace font_test
