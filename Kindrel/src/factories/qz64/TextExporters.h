#pragma once
// The exporters of the three text kinds, one template per export type over the
// kind's record.
#include "factories/BaseFactory.h"
#include "factories/qz64/TextData.h"

namespace QZ64 {

// The resource header, then the payload (TextResource.h).
template <typename Record> class TextBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The first language as one initialised C byte array; returns the node's "offset"
// and writes nothing without one.
template <typename Record> class TextCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The modding document (TextYaml.h), in a file named after the entry plus ".yaml".
template <typename Record> class TextModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

#define QZ64_TEXT_EXPORTERS(Kind)                                                                                      \
    extern template class TextBinaryExporter<Kind##Data>;                                                              \
    extern template class TextCodeExporter<Kind##Data>;                                                                \
    extern template class TextModdingExporter<Kind##Data>;                                                             \
    using Kind##BinaryExporter = TextBinaryExporter<Kind##Data>;                                                       \
    using Kind##CodeExporter = TextCodeExporter<Kind##Data>;                                                           \
    using Kind##ModdingExporter = TextModdingExporter<Kind##Data>;

QZ64_TEXT_EXPORTERS(Dialog)
QZ64_TEXT_EXPORTERS(JelvyQuestion)
QZ64_TEXT_EXPORTERS(QuizQuestion)

#undef QZ64_TEXT_EXPORTERS

} // namespace QZ64
