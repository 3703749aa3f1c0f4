/*
 * Runs the extractor end to end on a synthetic ROM that holds one sprite, then checks the archive,
 * the modding folder and the log. The usual path is to place a sprite, make a modding run that
 * exports a descriptor and pictures, edit those files, and make a binary run with modding on that
 * reads them back. The order matters: the edits replace files the export has written, and the
 * archive read afterwards is the one the latest binary run left. The cases cover plain export,
 * edited descriptors, layout-only descriptors, additive sprites, and paths or names that must be
 * refused or escaped. One test stands apart and checks how a picture's size is read from its PNG
 * header.
 */
#include "ConsoleSprite.h"
#include "PictureFixtures.h"
#include "factories/qz64/SpriteFactory.h"
#include "factories/qz64/SpriteModding.h"
#include "support/ExtractorRun.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace sprite_run_test {

namespace {

using QZ64::ExportType;
using spritetest::ChunkHeader;
using spritetest::ConsoleSprite;
using spritetest::FrameHeader;
using spritetest::SpriteHeader;

constexpr uint32_t kSpriteOffset = 0x18000;

// Joins the entry names one per line, for the message of a failed archive check.
std::string Names(const std::map<std::string, std::string>& entries) {
    std::string names;
    for (const auto& [name, bytes] : entries) {
        names += name + "\n";
    }
    return names;
}

// The synthetic ROM with one sprite at kSpriteOffset, described as the asset "spr".
class SpriteRun : public qztest::ExtractorRunTest {
  protected:
    // Copies the sprite into the ROM image and writes the asset list that points at it; the offset
    // in both comes from the same constant, so they can't drift apart. The copy has no bounds
    // check, so the sprite must fit between kSpriteOffset and the end of the image. A non-empty
    // extra becomes a key of the asset set to true, such as "additive". Call it before Run.
    void Place(const std::vector<uint8_t>& sprite, const std::string& extra = "") {
        std::copy(sprite.begin(), sprite.end(), image.begin() + kSpriteOffset);
        YAML::Node assets;
        assets["spr"]["type"] = "QZ64:SPRITE";
        assets["spr"]["offset"] = kSpriteOffset;
        assets["spr"]["size"] = sprite.size();
        assets["spr"]["symbol"] = "spr";
        if (!extra.empty()) {
            assets["spr"][extra] = true;
        }
        WriteSources(assets);
    }

    // One CI4 frame: header ending at 0x2C, palette at 0x30, chunk header at 0x50,
    // texels at 0x58.
    static ConsoleSprite Ci4() {
        // The sizes fit together without gaps from 0x30 on: a CI4 palette is 16 entries of 2
        // bytes, so 0x30 + 32 = 0x50, and 8 x 2 texels at half a byte are the 8 bytes at 0x58.
        // Texels count from 0x80 and the palette from another start, so a mix-up of the two shows
        // in the comparison.
        ConsoleSprite console;
        console.At(0, SpriteHeader(1, 0x0001, 0, 0, 0, 8, 2)).At(16, qztest::ByteWriter(true).U32(4));
        console.At(0x18, FrameHeader(4, 1, 8, 2, 1)).At(0x30, ConsoleSprite::Counting(32));
        console.At(0x50, ChunkHeader(0, 0, 8, 2)).At(0x58, ConsoleSprite::Counting(8, 0x80));
        return console;
    }

    // Reads the archive from disk again on each call, so the result belongs to the latest run that
    // wrote it. Keep the map in a variable when taking references into it.
    std::map<std::string, std::string> Archive() { return qztest::ReadZipByName("out/test.v2k"); }

    // The texel bytes of a texture entry: header, format, width, height, byte count.
    std::string TextureTexels(const std::string& name) {
        // Skips the 64 byte header and four 32-bit fields, 80 bytes in all. A missing entry gives
        // "(none)" rather than an empty string, so it can't pass for a texture without texels; an
        // entry shorter than 80 bytes makes substr throw.
        const auto entries = Archive();
        const auto found = entries.find(name);
        return found == entries.end() ? "(none)" : found->second.substr(64 + 16);
    }

    // Adds one asset to the index while keeping what the export listed. The index must exist
    // already, since LoadFile throws on a missing file, so a modding run or a hand-written index
    // comes first. The temporary stream closes at the end of its statement, which puts the text on
    // disk before the next Run reads it.
    void AddToModdingIndex(const std::string& vpath, const std::string& file) {
        YAML::Node config = YAML::LoadFile("out/modding/modding.yml");
        config["assets"][vpath] = file;
        std::ofstream("out/modding/modding.yml") << YAML::Dump(config);
    }

    // A white picture.
    void WritePng(const std::string& path, uint32_t width, uint32_t height) {
        // All indices are 0 and the palette has white as its one entry, so any size gives a
        // uniform picture.
        const auto png =
            picturetest::PalettedPng(width, height, 8, std::vector<uint8_t>(width * height, 0), { 255, 255, 255 }, {});
        qztest::WriteFile(path, std::string(png.begin(), png.end()));
    }

    // Gives the message of the exception that ends the run, or the log text if the run gets
    // through. One search in the result therefore covers a problem that stops the run as well as
    // one that is just logged.
    std::string RunError(ExportType mode, bool modding) {
        try {
            Run(mode, modding);
        } catch (const std::exception& error) {
            return error.what();
        }
        return log.Text();
    }
};

TEST_F(SpriteRun, ABinaryRunWritesTheSpriteWithItsPaletteAndChunkTextures) {
    const ConsoleSprite console = Ci4();
    Place(console.Bytes());
    Run(ExportType::Binary, false);
    const auto entries = Archive();
    ASSERT_TRUE(entries.contains("assets/spr")) << Names(entries) << log.Text();
    // Bytes 4 to 7 hold the type code with its low byte first, so QZSP reads backwards here.
    EXPECT_EQ(entries.at("assets/spr").substr(4, 4), "PSZQ");
    const std::string& bytes = std::string(console.Bytes().begin(), console.Bytes().end());
    EXPECT_EQ(TextureTexels("assets/spr_0_TLUT"), bytes.substr(0x30, 32)) << Names(entries);
    EXPECT_EQ(TextureTexels("assets/spr_0_0"), bytes.substr(0x58, 8)) << Names(entries);
}

TEST_F(SpriteRun, APlainPictureBecomesOneRgba16Texture) {
    ConsoleSprite console;
    // The chunk header sits at 8 and the texels at 16, with no frame header or palette between. 2
    // x 2 texels of 2 bytes make the 8 bytes compared below.
    console.At(0, SpriteHeader(257, 0x0400)).At(8, ChunkHeader(0, 0, 2, 2)).At(16, ConsoleSprite::Counting(8));
    Place(console.Bytes());
    Run(ExportType::Binary, false);
    EXPECT_EQ(TextureTexels("assets/spr_0_0"), ConsoleSprite::Counting(8)) << Names(Archive()) << log.Text();
}

TEST_F(SpriteRun, AModdingRunWritesTheDescriptorAndNoChunkTextures) {
    Place(Ci4().Bytes());
    Run(ExportType::Modding, false);
    EXPECT_TRUE(std::filesystem::exists("out/modding/assets/spr.yaml")) << log.Text();
    EXPECT_TRUE(std::filesystem::exists("out/modding/assets/spr_0.png"));
    // Looking a key up through a const node adds nothing to it; a missing key comes back as an
    // undefined node, which IsDefined reports.
    const YAML::Node config = YAML::LoadFile("out/modding/modding.yml");
    EXPECT_FALSE(config["assets"]["assets/spr_0_0"].IsDefined()) << YAML::Dump(config);
}

TEST_F(SpriteRun, AnEditedDescriptorIsImportedWithItsFrameTextures) {
    Place(Ci4().Bytes());
    Run(ExportType::Modding, false);
    std::string descriptor = qztest::ReadFile("out/modding/assets/spr.yaml");
    // The pivot comes from the first two values of the frame header that Ci4 writes. The assertion
    // after it matters because replace would throw on a position that find didn't supply.
    const std::string pivot = "Pivot: [4, 1]";
    ASSERT_NE(descriptor.find(pivot), std::string::npos) << descriptor;
    descriptor.replace(descriptor.find(pivot), pivot.size(), "Pivot: [3, 1]");
    qztest::WriteFile("out/modding/assets/spr.yaml", descriptor);

    // The second argument turns modding on, so this run takes the sprite from the edited
    // descriptor; without it the pivot would still be 4.
    Run(ExportType::Binary, true);
    const auto entries = Archive();
    ASSERT_TRUE(entries.contains("assets/spr")) << Names(entries) << log.Text();
    const std::string& payload = entries.at("assets/spr");
    // The one frame header follows 14 bytes of fields, one position and one count.
    const size_t header = 64 + 14 + 4 + 4 + 4 + 2 + 4;
    // The sum is 96, the first byte of the frame header, which is the low byte of the pivot's X.
    // It reads 3 after the edit and would read 4 from the ROM sprite.
    EXPECT_EQ(static_cast<uint8_t>(payload[header]), 3);
    // These texels went out to spr_0.png and came back, so the palette indices must survive the
    // trip and not just the colours.
    EXPECT_EQ(TextureTexels("assets/spr_0_0"), ConsoleSprite::Counting(8, 0x80)) << Names(entries);
    EXPECT_TRUE(entries.contains("assets/spr_0_TLUT")) << Names(entries);
}

TEST_F(SpriteRun, ADescriptorWhosePictureIsMissingFailsNamingIt) {
    Place(Ci4().Bytes());
    Run(ExportType::Modding, false);
    std::filesystem::remove("out/modding/assets/spr_0.png");
    // The message leads from the asset to the frame, the field and the file, which tells a modder
    // where to look.
    EXPECT_NE(
        RunError(ExportType::Binary, true).find("Sprite modding: assets/spr: Frames 0 Image: can't read spr_0.png"),
        std::string::npos)
        << log.Text();
}

TEST_F(SpriteRun, LayoutOnlyFilesExtendTheRomSprite) {
    // One I8 frame of one 4 x 2 chunk; the file adds two chunks, one with a picture.
    ConsoleSprite console;
    // The frame is 12 texels wide although its one chunk covers 4, which leaves room for the added
    // chunks at X 4 and 8. The chunk header at 0x2C ends at 0x34, and the texels start at the next
    // multiple of eight, 0x38.
    console.At(0, SpriteHeader(1, 0x0040)).At(16, qztest::ByteWriter(true).U32(4));
    console.At(0x18, FrameHeader(0, 0, 12, 2, 1))
        .At(0x2C, ChunkHeader(0, 0, 4, 2))
        .At(0x38, ConsoleSprite::Counting(8));
    Place(console.Bytes());
    Run(ExportType::Modding, false);
    // The file names no Image, which makes it a layout: it gives chunk positions and leaves the
    // pictures to be found by chunk name. FormatCode 64 is the 0x0040 of the ROM header, so the
    // added chunks are I8 as well.
    qztest::WriteFile("out/modding/assets/spr.yaml",
                      "spr:\n  FrameCount: 1\n  FormatCode: 64\n  Frames:\n"
                      "    - ChunkCount: 3\n      Chunks: [{X: 0, Y: 0}, {X: 4, Y: 0}, {X: 8, Y: 0}]\n");
    WritePng("out/modding/assets/spr_0_1.png", 4, 2);
    // The export listed no chunk pictures, so the new one is entered under the chunk's asset path.
    // Chunk 2 gets neither file nor entry: the run warns, goes on and writes no texture for it.
    AddToModdingIndex("assets/spr_0_1", "assets/spr_0_1.png");
    Run(ExportType::Binary, true);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Sprite modding: no PNG found for added chunk spr_0_2")) << log.Text();
    const auto entries = Archive();
    ASSERT_TRUE(entries.contains("assets/spr")) << Names(entries) << log.Text();
    // 4 x 2 white texels in I8 are 8 bytes of 0xFF.
    EXPECT_EQ(TextureTexels("assets/spr_0_1"), std::string(8, '\xFF')) << Names(entries);
    EXPECT_FALSE(entries.contains("assets/spr_0_2")) << Names(entries);
    // Three chunk positions after the 14 bytes of fields.
    EXPECT_EQ(static_cast<uint8_t>(entries.at("assets/spr")[64 + 14]), 3);
}

TEST_F(SpriteRun, LayoutOnlyFilesThatCannotBeUsedSayWhy) {
    Place(Ci4().Bytes(), "additive");
    Run(ExportType::Modding, false);
    // Two empty counts agree with each other yet are refused with the same message as a real
    // mismatch, so a frame needs at least one chunk. The third layout is well formed and gets as
    // far as the search for pictures, where it finds none to take a size from.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        { "spr:\n  Frames:\n    - ChunkCount: 0\n      Chunks: []\n",
          "Sprite modding: ChunkCount 0 != Chunks listed 0" },
        { "spr:\n  Frames:\n    - ChunkCount: 2\n      Chunks: [{X: 0, Y: 0}]\n",
          "Sprite modding: ChunkCount 2 != Chunks listed 1" },
        { "spr:\n  Frames:\n    - ChunkCount: 1\n      Chunks: [{X: 0, Y: 0}]\n",
          "Sprite modding: additive sprite spr has no readable chunk artwork" },
    };
    for (const auto& test : cases) {
        qztest::WriteFile("out/modding/assets/spr.yaml", test.text);
        log.Clear();
        EXPECT_NE(RunError(ExportType::Binary, true).find(test.error), std::string::npos) << test.text << log.Text();
    }
    // The log is cleared before each case, so this looks at the last one alone, where the chunk
    // without a picture is first warned about and then ends in the error.
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "Sprite modding: no PNG found for additive chunk spr_0_0; frame size may be wrong"))
        << log.Text();
}

TEST_F(SpriteRun, AnAdditiveSpriteTakesItsSizeFromItsChunkPictures) {
    Place(Ci4().Bytes(), "additive");
    Run(ExportType::Modding, false);
    // The size follows from the far edge of the chunks: the last starts at X 64 and its picture is
    // 32 wide, so 64 + 32 = 96, while the height stays 32. The ROM frame is only 8 x 2, so neither
    // number can come from there.
    qztest::WriteFile("out/modding/assets/spr.yaml", "spr:\n  FormatCode: 3\n  Frames:\n    - ChunkCount: 3\n"
                                                     "      Chunks: [{X: 0, Y: 0}, {X: 32, Y: 0}, {X: 64, Y: 0}]\n");
    for (int k = 0; k < 3; k++) {
        const std::string name = "assets/spr_0_" + std::to_string(k);
        WritePng("out/modding/" + name + ".png", 32, 32);
        AddToModdingIndex(name, name + ".png");
    }
    Run(ExportType::Binary, true);
    const auto entries = Archive();
    ASSERT_TRUE(entries.contains("assets/spr")) << Names(entries) << log.Text();
    const std::string& payload = entries.at("assets/spr");
    EXPECT_EQ(static_cast<uint8_t>(payload[64 + 6]), 96); // display width
    EXPECT_EQ(static_cast<uint8_t>(payload[64 + 8]), 32); // display height
    // A format code of no sprite format names its textures IA8.
    ASSERT_TRUE(entries.contains("assets/spr_0_2")) << Names(entries);
    // The format code is the first field after the header; its low byte is enough to compare, as
    // the IA8 code is 8.
    EXPECT_EQ(static_cast<uint8_t>(entries.at("assets/spr_0_2")[64]),
              QZ64::GetTexelFormat(QZ64::TexelKind::IA8).formatCode);
}

TEST_F(SpriteRun, ALayoutFileOfMoreThanOneFrameLeavesTheRomSpriteAsItIs) {
    Place(Ci4().Bytes());
    Run(ExportType::Binary, false);
    // Taken as a copy because Archive returns a temporary map, and because the later binary run
    // replaces the file on disk.
    const std::string original = Archive().at("assets/spr");
    Run(ExportType::Modding, false);
    qztest::WriteFile("out/modding/assets/spr.yaml",
                      "spr:\n  Frames:\n    - ChunkCount: 1\n      Chunks: [{X: 5, Y: 5}]\n"
                      "    - ChunkCount: 1\n      Chunks: [{X: 6, Y: 6}]\n");
    Run(ExportType::Binary, true);
    EXPECT_EQ(Archive().at("assets/spr"), original) << log.Text();
}

TEST_F(SpriteRun, ALayoutFileNeedsTheRomSpriteItExtends) {
    // Just a sprite header is placed, with no frame behind it, so the layout has nothing to
    // extend. No modding run comes first; the test writes the descriptor and the index by hand.
    Place(ConsoleSprite().At(0, SpriteHeader(1, 0x0002)).Bytes());
    qztest::WriteFile("out/modding/assets/spr.yaml",
                      "spr:\n  Frames:\n    - ChunkCount: 1\n      Chunks: [{X: 5, Y: 5}]\n");
    qztest::WriteFile("out/modding/modding.yml", "assets:\n  assets/spr: assets/spr.yaml\n");
    EXPECT_NE(RunError(ExportType::Binary, true).find("Sprite modding: spr isn't in the ROM to build on"),
              std::string::npos)
        << log.Text();
}

TEST_F(SpriteRun, ADescriptorPictureOutsideTheModdingFolderIsNotRead) {
    Place(Ci4().Bytes());
    Run(ExportType::Modding, false);
    const std::string exported = qztest::ReadFile("out/modding/assets/spr.yaml");
    ASSERT_NE(exported.find("Image: spr_0.png"), std::string::npos) << exported;
    // A picture that reads well is put outside the folder, so the absolute path is refused for
    // where it lies and not because nothing is there.
    qztest::WriteFile("outside.png", qztest::ReadFile("out/modding/assets/spr_0.png"));
    const std::string absolute = std::filesystem::absolute("outside.png").string();
    // "/dev/zero" never ends when read, so it has to be turned down before its content is touched.
    // "." stays inside the folder but is a directory, and so reaches the second check, for a
    // regular file.
    const struct {
        std::string image;
        std::string reason;
    } cases[] = {
        { "/dev/zero", "\"/dev/zero\" lies outside the modding folder" },
        { absolute, "\"" + absolute + "\" lies outside the modding folder" },
        { "../../outside.png", "\"../../outside.png\" lies outside the modding folder" },
        { "..", "\"..\" lies outside the modding folder" },
        { ".", "\".\" isn't a regular file" },
    };
    for (const auto& test : cases) {
        std::string descriptor = exported;
        // 9 is the length of "spr_0.png". The single quotes make YAML take the path literally, as
        // a scalar.
        descriptor.replace(descriptor.find("spr_0.png"), 9, "'" + test.image + "'");
        qztest::WriteFile("out/modding/assets/spr.yaml", descriptor);
        log.Clear();
        EXPECT_NE(RunError(ExportType::Binary, true).find("can't read " + test.image), std::string::npos)
            << test.image << "\n"
            << log.Text();
        EXPECT_TRUE(log.Has(spdlog::level::err, "Sprite modding: assets/spr: " + test.reason))
            << test.image << "\n"
            << log.Text();
    }
}

TEST_F(SpriteRun, ADescriptorPictureLinkedOrPipedFromOutsideIsNotRead) {
    Place(Ci4().Bytes());
    Run(ExportType::Modding, false);
    qztest::WriteFile("outside.png", qztest::ReadFile("out/modding/assets/spr_0.png"));
    const std::string exported = qztest::ReadFile("out/modding/assets/spr.yaml");
    // The link's own name lies inside the folder, so a check of the written path alone would let
    // it through; its target has to be resolved. The target is absolute because a relative one
    // would be looked up from the link's folder.
    std::filesystem::create_symlink(std::filesystem::absolute("outside.png"), "out/modding/assets/linked.png");
    // Opening a pipe for reading blocks until a writer comes, and here none does. The file type
    // must be checked before the open, or the test would hang.
    ASSERT_EQ(mkfifo("out/modding/assets/pipe.png", 0600), 0);
    const struct {
        std::string image;
        std::string reason;
    } cases[] = {
        { "linked.png", "\"linked.png\" leads outside the modding folder" },
        { "pipe.png", "\"pipe.png\" isn't a regular file" },
    };
    for (const auto& test : cases) {
        std::string descriptor = exported;
        descriptor.replace(descriptor.find("spr_0.png"), 9, test.image);
        qztest::WriteFile("out/modding/assets/spr.yaml", descriptor);
        log.Clear();
        EXPECT_NE(RunError(ExportType::Binary, true).find("can't read " + test.image), std::string::npos)
            << log.Text();
        EXPECT_TRUE(log.Has(spdlog::level::err, "Sprite modding: assets/spr: " + test.reason)) << log.Text();
    }
}

TEST_F(SpriteRun, AnAdditiveSpriteLargerThanAFrameHoldsIsRefused) {
    Place(Ci4().Bytes(), "additive");
    Run(ExportType::Modding, false);
    // Each number is the largest that a side or position may have, but the right edge is their
    // sum: 32767 + 32767 = 65534. The limit must therefore be checked on the computed size and not
    // just on each part.
    qztest::WriteFile("out/modding/assets/spr.yaml", "spr:\n  FormatCode: 3\n  Frames:\n    - ChunkCount: 1\n"
                                                     "      Chunks: [{X: 32767, Y: 0}]\n");
    WritePng("out/modding/assets/spr_0_0.png", 32767, 1);
    AddToModdingIndex("assets/spr_0_0", "assets/spr_0_0.png");
    EXPECT_NE(RunError(ExportType::Binary, true)
                  .find("Sprite modding: additive sprite spr would be 65534 x 1 texels, more than a sprite frame "
                        "holds"),
              std::string::npos)
        << log.Text();
}

TEST(PngSize, AHeaderOfMoreThan32767PixelsASideIsNoChunkSize) {
    qztest::TempDir folder;
    const auto write = [](uint32_t width, uint32_t height) {
        // The picture is given an IHDR chunk and no pixel data, so the size has to come from the
        // header alone.
        const auto png = picturetest::AssemblePng({ { "IHDR", picturetest::IhdrData(width, height, 8, 3) } });
        qztest::WriteFile("size.png", std::string(png.begin(), png.end()));
    };
    int32_t width = 0, height = 0;
    write(32767, 2);
    EXPECT_TRUE(QZ64::ReadPngSize("size.png", width, height));
    EXPECT_EQ(width, 32767);
    // Each pair breaks the limit on one side: one past it, the largest 31-bit value, and
    // 0x80000000, which would turn negative in the int32_t results if it were converted before the
    // check.
    for (const auto& [w, h] : { std::pair<uint32_t, uint32_t> { 32768, 1 }, { 1, 0x7FFFFFFF }, { 0x80000000, 1 } }) {
        write(w, h);
        EXPECT_FALSE(QZ64::ReadPngSize("size.png", width, height)) << w << " x " << h;
    }
}

// A modder's file names reach the log as one escaped line each: a forged name neither
// starts a line of its own nor sends control or stray bytes. Each case forges the name
// that one kind of line holds.
TEST_F(SpriteRun, ForgedModdingNamesAreLoggedEscaped) {
    // Inside a double-quoted YAML scalar: the escapes stand for a line break and a control
    // byte, the last byte is no UTF-8. The files are written by hand, as a YAML writer
    // would mend the byte.
    const std::string forged = "x\\n[error] forged\\x01\xFF";
    // The backslash sequences in forged are decoded by YAML into a real line break and byte 1, and
    // the log must print them in escaped form again. The raw last byte passes through YAML as it
    // is and must come out as the four characters \xFF.
    const std::string shown = "x\\n[error] forged\\x01\\xFF";
    // Replaces the whole index, so a case lists each asset it needs, indented by two spaces to
    // fall under "assets".
    const auto writeModdingList = [](const std::string& entries) {
        qztest::WriteFile("out/modding/modding.yml", "assets:\n" + entries);
    };
    const struct {
        const char* what;
        const char* extra;
        // Edits the modding files the export wrote.
        std::function<void()> edit;
        // Texts that must each turn up in exactly one error message.
        std::vector<std::string> lines;
    } cases[] = {
        { "a picture the descriptor names",
          "",
          [&] {
              std::string descriptor = qztest::ReadFile("out/modding/assets/spr.yaml");
              const size_t at = descriptor.find("spr_0.png");
              // ASSERT_NE leaves only this lambda when it fails, not the test, and needs a
              // function that returns void.
              ASSERT_NE(at, std::string::npos) << descriptor;
              // substr(1) drops the leading x, so the name goes on from "spr_0" straight into the
              // line break. The double quotes are needed for YAML to decode the escapes.
              descriptor.replace(at, 9, "\"spr_0" + forged.substr(1) + ".png\"");
              qztest::WriteFile("out/modding/assets/spr.yaml", descriptor);
          },
          { "Sprite modding: assets/spr: \"spr_0" + shown.substr(1) + ".png\" isn't there",
            "Modded asset assets/spr.yaml of assets/spr is skipped: Sprite modding: assets/spr: Frames 0 Image: "
            "can't read spr_0" +
                shown.substr(1) + ".png" } },
        { "a chunk picture of an additive sprite",
          "additive",
          [&] {
              qztest::WriteFile("out/modding/assets/spr.yaml",
                                "spr:\n  Frames:\n    - ChunkCount: 1\n      Chunks: [{X: 0, Y: 0}]\n");
              writeModdingList("  assets/spr: assets/spr.yaml\n  assets/spr_0_0: \"pics/" + forged + ".png\"\n");
          },
          { "Sprite modding: chunk picture spr_0_0 is not read: \"pics/" + shown + ".png\" isn't there" } },
        { "the modded file of an asset",
          "",
          [&] { writeModdingList("  assets/spr: \"assets/" + forged + ".yaml\"\n"); },
          { "Modded asset assets/" + shown + ".yaml not found" } },
        { "a modded file that does not read",
          "",
          [&] {
              writeModdingList("  assets/spr: \"assets/" + forged + ".yaml\"\n");
              // The name on disk has the decoded bytes, a real line break included, so that the
              // index entry finds the file. The unclosed bracket then makes the parse fail; the
              // expected line stops before the parser's own text.
              qztest::WriteFile("out/modding/assets/x\n[error] forged\x01\xFF.yaml", "spr: [");
          },
          { "Modded asset assets/" + shown + ".yaml of assets/spr is skipped: " } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Sources and export are made afresh for each case, because the edit before has
        // overwritten the descriptor or the index.
        Place(Ci4().Bytes(), test.extra);
        Run(ExportType::Modding, false);
        test.edit();
        log.Clear();
        // The returned text is dropped, as this test judges the log alone; the call still keeps an
        // exception from ending the loop.
        RunError(ExportType::Binary, true);
        for (const std::string& line : test.lines) {
            // Exactly one match: none would mean the name was printed in another form, and two
            // that the same problem was reported twice.
            EXPECT_EQ(log.CountContaining(spdlog::level::err, line), 1u) << line << "\n" << log.Text();
        }
        EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string> {}) << log.Text();
    }
}

} // namespace

}  // namespace sprite_run_test
