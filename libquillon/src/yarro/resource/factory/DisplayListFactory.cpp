/*
 * Builds a DisplayList of Gfx commands from a binary stream or an XML document. The binary path
 * reads a microcode number, skips to an 8-byte boundary and copies commands up to and including
 * the end opcode of that microcode. The XML path hands the root's children to
 * DisplayListXmlCompiler, which calls back into the factory to turn combiner input names into
 * numbers. Both return null when the file fails its format check, and the XML path also when the
 * compiler refuses an element.
 */
#include "yarro/resource/factory/DisplayListFactory.h"

#include "DisplayListXmlCompiler.h"
#include "DisplayListXmlNames.h"
#include "corran/bytestream/BinaryReader.h"
#include "corran/utils/LogText.h"
#include "yarro/resource/type/DisplayList.h"

#include <array>
#include <spdlog/spdlog.h>
#include <tinyxml2.h>

namespace Yarro {

namespace {

// Opcodes whose command is followed by a second one holding a 64-bit path hash.
constexpr std::array<uint32_t, 7> kHashCarryingOpcodes = {
    0x20, // G_SETTIMG_VRK_HASH
    0x31, // G_DL_VRK_HASH
    0x32, // G_VTX_VRK_HASH
    0x33, // G_MARKER
    0x35, // G_BRANCH_Z_VRK
    0x36, // G_MTX_VRK
    0x42, // VRK_G_MOVEMEM_HASH
};

bool CarriesHash(uint32_t opcode) {
    for (const uint32_t carrying : kHashCarryingOpcodes) {
        if (carrying == opcode) {
            return true;
        }
    }
    return false;
}

// The end-of-list opcode of each microcode family.
uint32_t EndOpcodeOf(int32_t microcode) {
    if (microcode >= 0 && microcode <= 3) {
        return 0xB8;
    }
    if (microcode == 4 || microcode == 5) {
        return 0xDF;
    }
    return 0xFF;
}

Gfx ReadCommand(Corran::BinaryReader& reader) {
    const uint64_t w0 = reader.ReadUInt32();
    const uint64_t w1 = reader.ReadUInt32();
    return Gfx { w0, w1 };
}

} // namespace

uint32_t ResourceFactoryDisplayList::GetCombineLERPValue(const std::string& name) {
    return LookUpName(CombinerInputNames(), name, 6);
}

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryDisplayListV0::ReadResource(std::shared_ptr<Corran::File> file,
                                                 std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto list = std::make_shared<DisplayList>(initData);
    auto& reader = *std::get<1>(file->Reader);

    const int32_t microcode = reader.ReadInt8();
    list->Microcode = static_cast<uint32_t>(microcode);
    // The padding after the microcode byte is read and dropped: from position 65, seven bytes go,
    // up to 72.
    while (reader.GetPosition() % 8 != 0) {
        reader.ReadInt8();
    }

    const uint32_t endOpcode = EndOpcodeOf(microcode);
    while (true) {
        Gfx command = ReadCommand(reader);
        const auto opcode = static_cast<uint32_t>(command.w0 >> 24);
        // The second slot holds raw hash bits, whose top byte may equal the end opcode. It is
        // therefore copied without being looked at, and the end test below still uses the opcode
        // of the first slot.
        if (CarriesHash(opcode)) {
            list->Instructions.push_back(command);
            command = ReadCommand(reader);
        }
        list->Instructions.push_back(command);
        if (opcode == endOpcode) {
            break;
        }
    }
    return list;
}

std::shared_ptr<Corran::IResource>
ResourceFactoryXMLDisplayListV0::ReadResource(std::shared_ptr<Corran::File> file,
                                              std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto list = std::make_shared<DisplayList>(initData);
    const tinyxml2::XMLElement* root = std::get<0>(file->Reader)->FirstChildElement();
    if (root != nullptr) {
        try {
            DisplayListXmlCompiler(*list, *this).CompileChildren(*root);
        } catch (const DisplayListXmlRefusal& refusal) {
            SPDLOG_ERROR("{} (in {})", Corran::EscapeForLog(refusal.what()), Corran::EscapeForLog(initData->Path));
            return nullptr;
        }
    }
    // The compiler writes opcodes of this family, such as 0xB8 for the end of a list, which is
    // what EndOpcodeOf gives for 2.
    list->Microcode = 2;
    return list;
}

} // namespace Yarro
