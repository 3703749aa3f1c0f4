#pragma once
// The exporters of an asset kind that is written as C source, as a C declaration and
// as an archive entry.
#include "factories/BaseFactory.h"

namespace QZ64 {

template <typename Code, typename Header, typename Binary>
std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> CodeHeaderBinaryExporters() {
    return {
        { ExportType::Code, std::make_shared<Code>() },
        { ExportType::Header, std::make_shared<Header>() },
        { ExportType::Binary, std::make_shared<Binary>() },
    };
}

} // namespace QZ64
