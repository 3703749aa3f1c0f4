#pragma once
// Display-list opcode numbers by name, per display-list dialect (the run's YgxVersion
// value: 1 Y3D, 2 Y3DEX, 4 Y3DEX2; the other dialects have no table). The model
// table holds the same rows plus "G_LOADBLOCK".
#include <cstdint>
#include <string>
#include <unordered_map>

namespace QZ64 {

using OpcodeTable = std::unordered_map<std::string, uint8_t>;

extern const std::unordered_map<uint32_t, OpcodeTable> DisplayListOpcodeNames;
extern const std::unordered_map<uint32_t, OpcodeTable> ModelOpcodeNames;

// The opcode of name under a dialect version of tables; 0 for a dialect without a
// table or a name the table lacks.
uint8_t LookUpOpcode(const std::unordered_map<uint32_t, OpcodeTable>& tables, uint32_t version,
                     const std::string& name);

} // namespace QZ64
