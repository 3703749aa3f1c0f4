#pragma once
// The header declaration shared by the game's asset kinds: in a run that writes an
// archive, one C array naming the asset's archive path.
#include "factories/BaseFactory.h"

namespace QZ64 {

class QZHeaderExporter : public BaseExporter {
  public:
    // Writes `static const ALIGN_ASSET(2) char <symbol>[] = "__VRK__<path>";` and a
    // blank line, the symbol being the node's "symbol" or else the entry name and the
    // path *replacement (the entry name when null); nothing without an archive type.
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

} // namespace QZ64
