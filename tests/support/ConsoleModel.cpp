/*
 * Assembles a big-endian model in one growing string: the constructor lays down a header with zero
 * offsets, and Add appends a section and patches its offset into that header.
 */
#include "support/ConsoleModel.h"

namespace modeltest {

ConsoleModel::ConsoleModel(uint32_t magic, uint16_t geoType, uint16_t triCount, uint16_t vertCount) {
    qztest::ByteWriter header(true);
    header.U32(magic).U32(0).U16(0).U16(geoType);
    // Nine words bring the 12 bytes so far to 48, and the two counts complete the 52-byte header.
    for (int i = 0; i < 9; i++) {
        header.U32(0);
    }
    header.U16(triCount).U16(vertCount);
    mBytes = header.Data();
}

uint32_t ConsoleModel::Add(Section section, const qztest::ByteWriter& bytes) {
    // Aligns before the offset is taken: a model of 53 bytes grows to 56, and the section starts
    // there.
    while (mBytes.size() % 4 != 0) {
        mBytes.push_back('\0');
    }
    const auto offset = static_cast<uint32_t>(mBytes.size());
    SetOffset(section, offset);
    mBytes += bytes.Data();
    return offset;
}

void ConsoleModel::SetOffset(Section section, uint32_t offset) {
    const auto at = static_cast<size_t>(section);
    // This field is two bytes wide; a four-byte write would run over the geoType at offset 0x0A.
    if (section == Section::Textures) {
        mBytes[at] = static_cast<char>(offset >> 8);
        mBytes[at + 1] = static_cast<char>(offset);
        return;
    }
    for (int i = 0; i < 4; i++) {
        mBytes[at + i] = static_cast<char>(offset >> (24 - 8 * i));
    }
}

void ConsoleModel::Pad(size_t count) {
    mBytes.append(count, '\0');
}

} // namespace modeltest
