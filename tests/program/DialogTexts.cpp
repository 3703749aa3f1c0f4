#include "DialogTexts.h"

#include "archive/ResourceHeader.h"
#include "support/GraphicsResources.h"

namespace qztest {

namespace {

// A speaker's line and the line that closes the dialog's side.
constexpr uint8_t kSpeakerLine = 0x80;
constexpr uint8_t kCloseLine = 0x04;

void PutLine(ByteWriter& payload, uint8_t command, const std::string& text) {
    const std::string terminated = text + std::string(1, '\0');
    payload.U8(command).U32(static_cast<uint32_t>(terminated.size())).Bytes(terminated);
}

} // namespace

ZipEntry DialogTextEntry(const std::string& path, const std::string& line) {
    ByteWriter payload;
    // One language; its bottom list holds the line, its top list the close.
    payload.U32(1);
    payload.U32(1);
    PutLine(payload, kSpeakerLine, line);
    payload.U32(1);
    PutLine(payload, kCloseLine, "");
    return { path, GraphicsHeader(QZ64::FourCC("QZDL"), 0) + payload.Data() };
}

void AddDialogTexts(std::vector<AssetTableRow>& rows, std::vector<ZipEntry>& assets,
                    const std::vector<uint32_t>& textIds) {
    for (const uint32_t id : textIds) {
        const std::string path = "assets/dialog/TEXT_" + std::to_string(id);
        assets.push_back(DialogTextEntry(path, "HELLO " + std::to_string(id)));
        rows.push_back({ id, path });
    }
}

} // namespace qztest
