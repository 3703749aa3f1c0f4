#pragma once
// The bone animation asset kind "QZ64:ANIM": its factory reads a console animation
// (or an edited modding file) into an AnimData; its exporters write the "QZAN" entry,
// C initialisers, the modding file and the shared declaration.
#include "factories/BaseFactory.h"
#include "factories/qz64/AnimData.h"

#include <memory>
#include <string>
#include <vector>

namespace QZ64 {

// The resource header ("QZAN", version 0), then the frames, the element count and
// every element and keyframe with its packed fields widened to whole bytes.
class AnimBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// An AnimationFile and an AnimationFileElement array named after the node's "symbol"
// (or the entry name); returns the node's required "offset".
class AnimCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The modding file, named after the entry plus ".yaml".
class AnimModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class AnimFactory : public BaseFactory {
  public:
    // The animation at the node's location; bytes that end before the animation does
    // are logged ("Animation <symbol>: the animation ends early") and give no data.
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    // The animation of an edited modding file; a file the reader refuses throws
    // "<symbol>: <context>: <message>".
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

// The console's big-endian animation; empty when the bytes end before it does.
std::optional<AnimData> ReadConsoleAnim(const uint8_t* bytes, size_t size);
// The modding file's text, and the animation read back from one (throws the first
// problem as "<context>: <message>", or the YAML library's error for a shape it
// cannot convert).
std::string AnimToYaml(const AnimData& anim, const std::string& symbol);
AnimData AnimFromYaml(const std::vector<uint8_t>& bytes);
// The C initialisers of the Code export.
std::string AnimToCode(const AnimData& anim, const std::string& symbol);

} // namespace QZ64
