#pragma once
// Display lists built in test code: commands are appended as raw words, the opcode in
// bits 24-31 of word 0. A list's address is stable once nothing more is appended, so
// build a list before another one takes its address.
#include "yarro/Gfx.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qztest {

// Opcodes the interpreter tests use, by dialect where they differ.
namespace op {
constexpr uint8_t kSetFb = 0x21;
constexpr uint8_t kResetFb = 0x22;
constexpr uint8_t kVtxFilepath = 0x24;
constexpr uint8_t kDlFilepath = 0x27;
constexpr uint8_t kPushCd = 0x28;
constexpr uint8_t kMtxFilepath = 0x29;
constexpr uint8_t kDlHash = 0x31;
constexpr uint8_t kVtxHash = 0x32;
constexpr uint8_t kMarker = 0x33;
constexpr uint8_t kBranchZ = 0x35;
constexpr uint8_t kMtxHash = 0x36;
constexpr uint8_t kExtraGeometryMode = 0x3A;
constexpr uint8_t kCopyFb = 0x3B;
constexpr uint8_t kDlIndex = 0x3D;
constexpr uint8_t kReadFb = 0x3E;
constexpr uint8_t kMovememHash = 0x42;
constexpr uint8_t kVtxWide = 0x48;
constexpr uint8_t kUcodeSwitch = 0xDD;
constexpr uint8_t kSetScissor = 0xED;
constexpr uint8_t kSetCombine = 0xFC;
constexpr uint8_t kSetZImg = 0xFE;
constexpr uint8_t kSetCImg = 0xFF;

// Y3D family (dialects 0-3).
constexpr uint8_t kY3dNoop = 0xC0;
constexpr uint8_t kY3dMtx = 0x01;
constexpr uint8_t kY3dMovemem = 0x03;
constexpr uint8_t kY3dVtx = 0x04;
constexpr uint8_t kY3dDl = 0x06;
constexpr uint8_t kY3dModifyVtx = 0xB2;
constexpr uint8_t kY3dClearGeometryMode = 0xB6;
constexpr uint8_t kY3dSetGeometryMode = 0xB7;
constexpr uint8_t kY3dEndDl = 0xB8;
constexpr uint8_t kY3dTexture = 0xBB;
constexpr uint8_t kY3dMoveWord = 0xBC;
constexpr uint8_t kY3dPopMtx = 0xBD;

// Y3DEX2 (dialect 4).
constexpr uint8_t kY3dex2Noop = 0x00;
constexpr uint8_t kY3dex2Vtx = 0x01;
constexpr uint8_t kY3dex2ModifyVtx = 0x02;
constexpr uint8_t kY3dex2Texture = 0xD7;
constexpr uint8_t kY3dex2PopMtx = 0xD8;
constexpr uint8_t kY3dex2GeometryMode = 0xD9;
constexpr uint8_t kY3dex2Mtx = 0xDA;
constexpr uint8_t kY3dex2MoveWord = 0xDB;
constexpr uint8_t kY3dex2Movemem = 0xDC;
constexpr uint8_t kY3dex2Dl = 0xDE;
constexpr uint8_t kY3dex2EndDl = 0xDF;

// Sprite microcode (dialect 5).
constexpr uint8_t kSpriteDl = 0xDE;
constexpr uint8_t kSpriteEndDl = 0xDF;
} // namespace op

// The call and end opcodes of a dialect.
inline uint8_t DlOpcode(int32_t ucode) {
    return ucode <= 3 ? op::kY3dDl : op::kY3dex2Dl;
}

inline uint8_t EndDlOpcode(int32_t ucode) {
    return ucode <= 3 ? op::kY3dEndDl : op::kY3dex2EndDl;
}

// Three vertex indices as the Y3DEX and Y3DEX2 triangle commands carry them: twice
// each index, a byte apart from bit 16 down.
constexpr uint32_t Tri7(uint32_t a, uint32_t b, uint32_t c) {
    return a << 17 | b << 9 | c << 1;
}

inline Mtx IdentityMatrix() {
    Mtx m {};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

inline uint64_t Pointer(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

class DisplayList {
  public:
    // Appends {opcode << 24 | low, w1}; low holds bits 0-23 of word 0.
    DisplayList& Op(uint8_t opcode, uint32_t low = 0, uint64_t w1 = 0) {
        return Raw(static_cast<uint64_t>(opcode) << 24 | (low & 0xFFFFFF), w1);
    }
    DisplayList& Raw(uint64_t w0, uint64_t w1) {
        mCommands.push_back({ w0, w1 });
        return *this;
    }
    // The second slot of a command carrying a path hash.
    DisplayList& Hash(uint64_t hash) { return Raw(hash >> 32, hash & 0xFFFFFFFF); }
    // G_SETFB with an id: the back-end logs StartDrawToFramebuffer(id, 1), which
    // tests read as a trace of the commands that ran.
    DisplayList& Probe(int id) { return Op(op::kSetFb, 0, static_cast<uint64_t>(id)); }
    DisplayList& Call(int32_t ucode, const DisplayList& target) {
        return Op(DlOpcode(ucode), 0, Pointer(target.Data()));
    }
    DisplayList& Branch(int32_t ucode, const DisplayList& target) {
        return Op(DlOpcode(ucode), 1 << 16, Pointer(target.Data()));
    }
    DisplayList& End(int32_t ucode) { return Op(EndDlOpcode(ucode)); }

    Gfx* Data() { return mCommands.data(); }
    const Gfx* Data() const { return mCommands.data(); }
    Gfx* At(std::size_t index) { return &mCommands[index]; }
    std::size_t Size() const { return mCommands.size(); }

  private:
    std::vector<Gfx> mCommands;
};

} // namespace qztest
