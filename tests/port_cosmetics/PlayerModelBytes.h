#pragma once
// A player model (asset 845) in the port's model layout, made by the tests: three
// display lists that set the fur texture's palette, its texels and a texture the model
// lacks; fifteen 16-colour textures each holding a brown and a grey in its palette;
// coloured vertices.
#include <cstdint>
#include <vector>

namespace qztest {

namespace playermodel {
constexpr uint32_t kPlayerModel = 845;
constexpr int32_t kFurTexture = 12;
constexpr int32_t kShortsTexture = 5;
constexpr int32_t kTextures = 15;
constexpr uint32_t kTextureSlot = 64;
// Palette entries (5551, big-endian in the data): the fur's brown, a grey.
constexpr uint16_t kBrown = 15 << 11 | 6 << 6 | 0 << 1 | 1;
constexpr uint16_t kGrey = 10 << 11 | 10 << 6 | 10 << 1 | 1;
// The first vertices' colours: the fur's lightest, the same one value off, the
// backpack's blue. Further vertices take the fur's colours in turn.
extern const uint8_t kVertexColours[3][3];
// The texture path pointers of the three lists.
extern const char* const kListPaths[3];
} // namespace playermodel

// extraData pads the texture data; extraVertices adds vertices.
std::vector<uint8_t> PlayerModelBytes(uint32_t extraData = 0, uint32_t extraVertices = 0);

} // namespace qztest
