#pragma once
// Display lists ("GFX"): the console's 8-byte graphics commands, read from the ROM
// until the list ends. The walk registers every asset the list refers to and the
// driver does not know yet (sub-lists in the list's own segment, light blocks,
// vertex arrays), so that one list pulls in the whole tree of data it draws; a
// vertex load from the middle of a known array is recorded in the overlap registry
// (DisplayListOverrides.h) instead of becoming an asset of its own.
#include "factories/BaseFactory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QZ64 {

enum class YgxVersion : uint32_t;

// The commands as consecutive word pairs (w0, w1), w0 carrying the opcode in its top byte.
class DListData : public IParsedData {
  public:
    explicit DListData(std::vector<uint32_t> words) : mGfxs(std::move(words)) {}
    std::vector<uint32_t> mGfxs;
};

// The opcode of a command name under the running driver's dialect (0 for a dialect
// without a table, or with no driver).
uint8_t GfxOpcode(const std::string& name);

// The vertex asset of the current file whose vertices hold address (or its ROM offset
// when address is segmented): its node, its symbol (or entry name) and archive path.
struct FoundVtx {
    YAML::Node node;
    std::string symbol;
    std::string path;
};
std::optional<FoundVtx> SearchVtx(uint32_t address);

// Keys: "offset" (required), "count" (the most commands kept), "symbol". A list that
// reaches the end of its region without an end command is ended there, with a warning.
// A sub-list is walked inside the list that calls it, at most kMaxDisplayListNesting
// lists deep (a deeper call is logged and not followed); a list and all the lists it
// reaches read at most kMaxDisplayListCommandsPerWalk commands together, past which
// the list being read is ended where it stands, with an error.
inline constexpr size_t kMaxDisplayListNesting = 64;
inline constexpr uint64_t kMaxDisplayListCommandsPerWalk = uint64_t { 1 } << 18;
class DListFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    uint32_t GetAlignment() override { return 8; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
