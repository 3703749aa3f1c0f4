/*
 * Builds vertex arrays from binary payloads or from XML. Both readers check the file first, then
 * fill one zeroed Vtx at a time and append it, so the vertices keep the order of their source. The
 * binary reader is told its count and checks it, while the XML reader takes as many Vtx elements
 * as it finds. A vertex takes 16 bytes in the payload but 24 in memory, so records are converted
 * field by field and cannot be copied as a block.
 */
#include "yarro/resource/factory/VertexFactory.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/utils/LogText.h"
#include "yarro/resource/type/Vertex.h"

#include <spdlog/spdlog.h>
#include <tinyxml2.h>

namespace Yarro {

namespace {

// Bytes one vertex takes in a binary payload.
constexpr uint64_t kPayloadVertexSize = 16;

} // namespace

std::shared_ptr<Corran::IResource> ResourceFactoryBinaryVertexV0::ReadResource(
    std::shared_ptr<Corran::File> file, std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto& reader = *std::get<1>(file->Reader);
    const uint64_t count = reader.ReadUInt32();
    // The count comes from the file: it is checked against the bytes there before
    // anything is reserved for it.
    const uint64_t position = reader.GetPosition();
    const uint64_t available = file->Buffer->size() > position ? file->Buffer->size() - position : 0;
    // The division rounds down to whole vertices: 40 bytes hold 2, so a count of 3 is refused and
    // a count of 2 leaves 8 bytes unread.
    if (count > available / kPayloadVertexSize) {
        SPDLOG_ERROR("Vertex resource {} claims {} vertices but holds {} payload bytes",
                     Corran::EscapeForLog(initData->Path), count, available);
        return nullptr;
    }

    auto vertex = std::make_shared<Vertex>(initData);
    vertex->Vertices.reserve(count);
    for (uint64_t i = 0; i < count; i++) {
        Vtx v {};
        // The order of these reads is the payload layout: 6 bytes of position, 2 of flag, 4 of
        // texture coordinates and 4 of colour, which add up to kPayloadVertexSize. A change here
        // must change that constant too.
        v.pos[0] = reader.ReadInt16();
        v.pos[1] = reader.ReadInt16();
        v.pos[2] = reader.ReadInt16();
        v.flag = reader.ReadUInt16();
        v.texCoord[0] = reader.ReadInt16();
        v.texCoord[1] = reader.ReadInt16();
        for (uint8_t& channel : v.colour) {
            // The cast restores the unsigned byte: a read of -1 is channel value 255.
            channel = static_cast<uint8_t>(reader.ReadInt8());
        }
        vertex->Vertices.push_back(v);
    }
    return vertex;
}

std::shared_ptr<Corran::IResource> ResourceFactoryXMLVertexV0::ReadResource(
    std::shared_ptr<Corran::File> file, std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    auto vertex = std::make_shared<Vertex>(initData);
    const tinyxml2::XMLElement* root = std::get<0>(file->Reader)->FirstChildElement();
    // A document without a root element gives an empty resource, not a null one.
    if (root == nullptr) {
        return vertex;
    }
    // Children with other names are skipped.
    for (auto* child = root->FirstChildElement("Vtx"); child != nullptr; child = child->NextSiblingElement("Vtx")) {
        Vtx v {};
        // IntAttribute gives 0 for an attribute that is absent or not a number, so incomplete
        // elements still make a vertex. The flag is not read from XML and stays 0.
        v.pos[0] = static_cast<float>(child->IntAttribute("X"));
        v.pos[1] = static_cast<float>(child->IntAttribute("Y"));
        v.pos[2] = static_cast<float>(child->IntAttribute("Z"));
        v.texCoord[0] = static_cast<int16_t>(child->IntAttribute("S"));
        v.texCoord[1] = static_cast<int16_t>(child->IntAttribute("T"));
        // The cast keeps the low 8 bits, so 256 becomes 0 and -1 becomes 255.
        v.colour[0] = static_cast<uint8_t>(child->IntAttribute("R"));
        v.colour[1] = static_cast<uint8_t>(child->IntAttribute("G"));
        v.colour[2] = static_cast<uint8_t>(child->IntAttribute("B"));
        v.colour[3] = static_cast<uint8_t>(child->IntAttribute("A"));
        vertex->Vertices.push_back(v);
    }
    return vertex;
}

} // namespace Yarro
