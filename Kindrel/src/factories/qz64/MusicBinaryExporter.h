#pragma once
// The archive entry of a music track: the resource header, the slot volume, the
// sequence length and the console sequence bytes unchanged.
#include "factories/BaseFactory.h"

namespace QZ64 {

class MusicBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

} // namespace QZ64
