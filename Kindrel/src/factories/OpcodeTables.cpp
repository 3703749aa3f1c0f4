/*
 * Expands one list of opcode rows into two maps keyed by dialect version and then by name, which
 * LookUpOpcode searches. The maps differ in a single extra row, so an opcode added to the shared
 * list reaches both.
 */
#include "factories/OpcodeTables.h"

namespace QZ64 {

namespace {

constexpr uint32_t kY3D = 1;
constexpr uint32_t kY3DEX = 2;
constexpr uint32_t kY3DEX2 = 4;

// One name with its opcode in each dialect: "G_VTX" is 0x04 under versions 1 and 2 but 0x01 under
// version 4.
struct OpcodeRow {
    const char* name;
    uint8_t y3d;
    uint8_t y3dex;
    uint8_t y3dex2;
};

constexpr OpcodeRow kOpcodes[] = {
    { "G_VTX", 0x04, 0x04, 0x01 },   { "G_DL", 0x06, 0x06, 0xDE },      { "G_MTX", 0x01, 0x01, 0xDA },
    { "G_ENDDL", 0xB8, 0xB8, 0xDF }, { "G_SETTIMG", 0xFD, 0xFD, 0xFD }, { "G_MOVEMEM", 0x03, 0x03, 0xDC },
    { "G_MV_L0", 0x86, 0x86, 0x86 }, { "G_MV_L1", 0x88, 0x88, 0x88 },   { "G_MV_LIGHT", 0x0A, 0x0A, 0x0A },
    { "G_TRI2", 0xB1, 0xB1, 0x06 },  { "G_QUAD", 0xFF, 0xB5, 0x07 },
};

constexpr OpcodeRow kLoadBlock = { "G_LOADBLOCK", 0xF3, 0xF3, 0xF3 };

std::unordered_map<uint32_t, OpcodeTable> BuildTables(bool withLoadBlock) {
    std::unordered_map<uint32_t, OpcodeTable> tables;
    const auto add = [&](const OpcodeRow& row) {
        tables[kY3D][row.name] = row.y3d;
        tables[kY3DEX][row.name] = row.y3dex;
        tables[kY3DEX2][row.name] = row.y3dex2;
    };
    for (const OpcodeRow& row : kOpcodes) {
        add(row);
    }
    if (withLoadBlock) {
        add(kLoadBlock);
    }
    return tables;
}

} // namespace

// Filled during static initialization, so static initializers in other source files must not rely
// on these maps.
const std::unordered_map<uint32_t, OpcodeTable> DisplayListOpcodeNames = BuildTables(false);
const std::unordered_map<uint32_t, OpcodeTable> ModelOpcodeNames = BuildTables(true);

uint8_t LookUpOpcode(const std::unordered_map<uint32_t, OpcodeTable>& tables, uint32_t version,
                     const std::string& name) {
    // Uses find because the maps are const and operator[] would insert. No row has opcode 0, so a
    // result of 0 can only mean that nothing was found.
    const auto table = tables.find(version);
    if (table == tables.end()) {
        return 0;
    }
    const auto opcode = table->second.find(name);
    return opcode == table->second.end() ? 0 : opcode->second;
}

} // namespace QZ64
