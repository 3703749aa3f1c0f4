/*
 * Feeds sprite descriptors to ReadSpriteYaml and compares the complete error text it gives back,
 * so a reworded message has to change here too. The fixture supplies pictures from memory through
 * the same reader callback that the descriptor code uses to fetch files. Most texts hold one fault
 * in an otherwise plain descriptor, and the message names the place as a path, such as "Frames 0
 * Chunks 1 Image". The remaining tests pin the frame limit and the way GIF frames are chosen.
 */
#include "PictureFixtures.h"
#include "factories/qz64/SpriteModding.h"

#include <gtest/gtest.h>

namespace sprite_descriptor_errors_test {

namespace {

// A palettised 2 x 2 picture of entry 1 over a palette of two colours.
std::vector<uint8_t> Picture(uint8_t red = 255, uint32_t width = 2) {
    // At 8 bits a texel takes one byte, so two rows need width * 2 indices. The red value changes
    // only the palette, which lets two pictures share their texels and still differ in colours.
    return picturetest::PalettedPng(width, 2, 8, std::vector<uint8_t>(width * 2, 1), { 0, 0, 0, red, 0, 0 },
                                    { 0, 255 });
}

// Holds the picture files a descriptor may name. GoogleTest builds a new fixture for each test, so
// a change to the map stays within one test.
class SpriteDescriptorErrors : public testing::Test {
  protected:
    // Reduces a read to one string: the error on failure, or "(accepted)", which can't be mistaken
    // for a message in the table. The sprite itself is dropped, as only the verdict matters here.
    std::string Error(const std::string& text) {
        QZ64::SpriteData sprite;
        std::string error;
        // Returning false is how the reader reports a missing file; "none.png" takes this way and
        // ends as "can't read none.png".
        const auto reader = [this](const std::string& name, std::vector<uint8_t>& bytes) {
            const auto found = files.find(name);
            if (found == files.end()) {
                return false;
            }
            // The bytes are copied, so the entry stays whole for the next frame that names the
            // same picture.
            bytes = found->second;
            return true;
        };
        return QZ64::ReadSpriteYaml(text, reader, sprite, error) ? "(accepted)" : error;
    }

    // p.png and q.png differ only in palette, for the case of chunks that disagree on colours.
    // wide.png is 32768 texels wide, one more than an int16_t can hold. bad.png has no picture
    // signature, and anim.gif has three frames, numbered 0 to 2.
    std::map<std::string, std::vector<uint8_t>> files = {
        { "p.png", Picture() },
        { "q.png", Picture(128) },
        { "wide.png", Picture(255, 32768) },
        { "bad.png", { 1, 2, 3 } },
        { "anim.gif", picturetest::WriteGif(1, 1, { 0, 0, 0 }, { { { 0 } }, { { 0 } }, { { 0 } } }) },
    };
};

// Builds a descriptor whose only variable is its number of frames, to stand on either side of the
// limit of 200.
std::string Frames(size_t count) {
    std::string text = "s:\n  Format: CI8\n  Frames:\n";
    for (size_t i = 0; i < count; i++) {
        text += "    - {Image: p.png}\n";
    }
    return text;
}

TEST_F(SpriteDescriptorErrors, EveryFaultNamesWhereItIs) {
    // Ends inside the open Frames list, so a case goes on with an entry indented by four spaces,
    // or closes the list with a key indented by two.
    const std::string head = "s:\n  Format: CI8\n  Frames:\n";
    // The order follows the descriptor from the outside in: the top level, the animation, a frame,
    // then its chunks. The texel limit is checked on the rectangle's own numbers: 32767 x 32767 is
    // 1073676289, far over 16777216, though the picture is only 2 x 2.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        { "a: 1\nb: 2\n", "sprite: needs one top-level key, the asset's name" },
        { "s: 5\n", "sprite: needs to be a map" },
        { "s:\n  Format: CI8\n  Scale: 2\n", "sprite: doesn't take Scale" },
        { "s:\n  Frames: []\n", "Format: needs one of CI4, CI8, I4, I8, IA4, IA8, RGBA16 or RGBA32" },
        { "s:\n  Format: ~\n", "Format: needs one of CI4, CI8, I4, I8, IA4, IA8, RGBA16 or RGBA32" },
        { "s:\n  Format: ci8\n", "Format: needs one of CI4, CI8, I4, I8, IA4, IA8, RGBA16 or RGBA32" },
        { "s:\n  Format: CI8\n", "sprite: needs Frames" },
        { "s:\n  Format: CI8\n  Frames: []\n", "sprite: needs Frames" },
        { Frames(201), "Frames: hold more than 200" },
        { head + "    - {Image: p.png}\n  Unk4: x\n", "Unk4: \"x\" isn't a number" },
        { head + "    - {Image: p.png}\n  Unk6: 40000\n", "Unk6: 40000 is out of range" },
        { head + "    - {Image: p.png}\n  Animation: 3\n", "Animation: needs to be a map" },
        { head + "    - {Image: p.png}\n  Animation: {Pace: 1}\n", "Animation: doesn't take Pace" },
        { head + "    - {Image: p.png}\n  Animation: {Speed: 16}\n", "Animation Speed: 16 is over 15" },
        { head + "    - {Image: p.png}\n  Animation: {Type: 8}\n", "Animation Type: 8 is over 7" },
        { head + "    - {Image: p.png}\n  Animation: {Direction: 4}\n", "Animation Direction: 4 is over 3" },
        { head + "    - {Image: p.png}\n  Animation: {Flip: 4}\n", "Animation Flip: 4 is over 3" },
        { head + "    - 5\n", "Frames 0: needs to be a map" },
        { head + "    - {Image: p.png, Scale: 2}\n", "Frames 0: doesn't take Scale" },
        { head + "    - {Image: p.png, Size: [1]}\n", "Frames 0 Size: needs 2 numbers" },
        { head + "    - {Image: p.png, Pivot: [1, 2, 3]}\n", "Frames 0 Pivot: needs 2 numbers" },
        { head + "    - {Image: p.png, UnkA: 40000}\n", "Frames 0 UnkA: 40000 is out of range" },
        { head + "    - {Image: p.png, Chunks: 4}\n", "Frames 0 Chunks: needs to be a list" },
        { head + "    - {Chunks: [{Position: [0, 0], Image: p.png}]}\n",
          "Frames 0: needs an Image, or a Size and Chunks with images" },
        { head + "    - {Size: [2, 2]}\n", "Frames 0: needs an Image, or Chunks with images" },
        { head + "    - {Size: [2, 2], Chunks: []}\n", "Frames 0: needs an Image, or Chunks with images" },
        { head + "    - {Size: [2, 2], Chunks: [5]}\n", "Frames 0 Chunks 0: needs to be a map" },
        { head + "    - {Size: [2, 2], Chunks: [{X: 0}]}\n", "Frames 0 Chunks 0: doesn't take X" },
        { head + "    - {Size: [2, 2], Chunks: [{Image: p.png}]}\n",
          "Frames 0 Chunks 0: needs a Position and an Image" },
        { head + "    - {Size: [2, 2], Chunks: [{Position: [0], Image: p.png}]}\n",
          "Frames 0 Chunks 0 Position: needs 2 numbers" },
        { head + "    - {Size: [2, 2], Chunks: [{Position: [0, 0], Image: none.png}]}\n",
          "Frames 0 Chunks 0 Image: can't read none.png" },
        { head + "    - {Size: [2, 2], Chunks: [{Position: [0, 0], Image: wide.png}]}\n",
          "Frames 0 Chunks 0 Image: is too big" },
        { head + "    - {Size: [4, 2], Chunks: [{Position: [0, 0], Image: p.png}, {Position: [2, 0], Image: q.png}]}\n",
          "Frames 0 Chunks 1 Image: needs the same palette as the frame's first chunk" },
        { head + "    - {Image: none.png}\n", "Frames 0 Image: can't read none.png" },
        { head + "    - {Image: bad.png}\n", "Frames 0 Image: bad.png: it isn't a PNG or a GIF" },
        { head + "    - {Image: wide.png}\n", "Frames 0 Image: is too big" },
        { head + "    - {Image: anim.gif#3}\n", "Frames 0 Image: anim.gif has 3 frames" },
        { head + "    - {Image: p.png, Chunks: [{Position: [0, 0]}]}\n", "Frames 0 Chunks 0: needs 4 numbers" },
        { head + "    - {Image: p.png, Chunks: [[0, 0, 32767, 32767]]}\n",
          "Frames 0 Chunks: cover more than 16777216 texels" },
        { head + "    - {Image: p.png, Size: [2, 2], Chunks: [[0, 0, 2, 2]], Bounds: [1, 2]}\n",
          "Frames 0 Bounds: needs 4 numbers" },
        { head + "    - {Image: p.png}\n  DisplaySize: [1, 2, 3]\n", "DisplaySize: needs 2 numbers" },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the descriptor text is printed to tell
    // which case failed.
    for (const auto& test : cases) {
        EXPECT_EQ(Error(test.text), test.error) << test.text;
    }
}

// The highest count allowed; the table above has 201 frames refused, so the two together fix the
// limit exactly.
TEST_F(SpriteDescriptorErrors, TwoHundredFramesAreAccepted) {
    EXPECT_EQ(Error(Frames(200)), "(accepted)");
}

TEST_F(SpriteDescriptorErrors, GifFramesFollowTheSpriteFrameUnlessNamed) {
    // Sprite frames 0 to 2 take GIF frames 0 to 2 by their own index. Sprite frame 3 has no GIF
    // frame of that number and passes only because "#0" names one.
    EXPECT_EQ(Error("s:\n  Format: IA8\n  Frames:\n    - {Image: anim.gif}\n    - {Image: anim.gif}\n"
                    "    - {Image: anim.gif}\n    - {Image: anim.gif#0}\n"),
              "(accepted)");
    // The same four frames without the "#0": sprite frame 3 now asks for GIF frame 3, one past the
    // last.
    EXPECT_EQ(Error("s:\n  Format: IA8\n  Frames:\n" + std::string(4, ' ') + "- {Image: anim.gif}\n" +
                    "    - {Image: anim.gif}\n    - {Image: anim.gif}\n    - {Image: anim.gif}\n"),
              "Frames 3 Image: anim.gif has 3 frames");
}

} // namespace

}  // namespace sprite_descriptor_errors_test
