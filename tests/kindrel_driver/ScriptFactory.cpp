/*
 * Runs scripted calls on the driver from inside parse and turns each answer into one string. The
 * steps run in the order they are listed, against QZ64::Companion::Instance, so that pointer has
 * to name the driver under test by then. The strings go into the parsed data, from which the
 * exporter writes them behind a resource header, and also into the factory's own map. ScriptLines
 * splits a payload back into lines and removes no header itself.
 */
#include "ScriptFactory.h"

#include <sstream>

namespace kindreltest {

namespace {

std::string Described(const std::optional<YAML::Node>& node) {
    if (!node) {
        return "none";
    }
    // Reading through a const node keeps a lookup of a missing key from adding that key; the
    // fallback then gives an empty string.
    const YAML::Node& view = *node;
    return view["symbol"].as<std::string>("") + " " + view["vpath"].as<std::string>("");
}

// The first key found decides, so a step should hold one operation. A key counts when it is
// defined, whatever its value: path: 0 looks up address zero.
std::string RunStep(QZ64::Companion& driver, const YAML::Node& step) {
    if (step["declare"]) {
        // Copies of a YAML::Node share their content, so the clone keeps changes made by the
        // driver out of the script.
        return Described(driver.AddAsset(YAML::Clone(step["declare"])));
    }
    if (step["subfile"]) {
        const YAML::Node& sub = step["subfile"];
        const auto node =
            driver.AddSubFileAsset(YAML::Clone(sub["node"]), sub["name"].as<std::string>(),
                                   sub["compression"].as<uint32_t>(0), sub["compressed_size"].as<uint32_t>(0));
        const auto vram = driver.GetVramTranslation();
        std::ostringstream out;
        out << Described(node) << " | " << driver.GetCurrentFile() << " " << driver.GetCompressionType() << " "
            << (vram ? std::to_string(vram->first) + "," + std::to_string(vram->second) : "-");
        return out.str();
    }
    if (step["path"]) {
        return driver.GetAssetPathByAddr(step["path"].as<uint32_t>()).value_or("none");
    }
    if (step["checked"]) {
        // Only this step turns an exception into a line; in the others it leaves parse.
        try {
            return driver
                .GetAssetPathByAddrChecked(step["checked"][0].as<uint32_t>(), step["checked"][1].as<std::string>())
                .value_or("none");
        } catch (const std::exception& error) {
            return std::string("error: ") + error.what();
        }
    }
    if (step["count"]) {
        const auto* list = driver.GetNodesByType(step["count"][0].as<std::string>(), step["count"][1].as<bool>());
        // A missing list and an empty one stay apart: "null" against "0".
        return list != nullptr ? std::to_string(list->size()) : "null";
    }
    if (step["symbol"]) {
        const auto found = driver.GetNodeBySymbol(step["symbol"].as<std::string>());
        return found ? found->name : "none";
    }
    if (step["data"]) {
        const auto found = driver.GetParseDataByAddr(step["data"].as<uint32_t>());
        return found ? found->name : "none";
    }
    return "unknown step";
}

} // namespace

QZ64::ExportResult ScriptBinaryExporter::Export(std::ostream& write, std::shared_ptr<QZ64::IParsedData> data,
                                                std::string&, YAML::Node&, std::string*) {
    std::string text;
    for (const auto& line : std::static_pointer_cast<ScriptData>(data)->lines) {
        text += line + "\n";
    }
    QLN::BinaryWriter writer;
    QZ64::WriteResourceHeader(writer, QZ64::ResourceType::Blob, 0);
    writer.Write(text.data(), text.size());
    writer.Finish(write);
    return std::nullopt;
}

std::optional<std::shared_ptr<QZ64::IParsedData>> ScriptFactory::parse(std::vector<uint8_t>&, YAML::Node& node) {
    auto data = std::make_shared<ScriptData>();
    const YAML::Node& view = node;
    if (view["steps"]) {
        for (const auto& step : view["steps"]) {
            data->lines.push_back(RunStep(*QZ64::Companion::Instance, step));
        }
    }
    // A second parse under the same vpath replaces the earlier lines. A node without steps still
    // gets an empty entry, and one without a vpath throws.
    lines[view["vpath"].as<std::string>()] = data->lines;
    return data;
}

std::unordered_map<QZ64::ExportType, std::shared_ptr<QZ64::BaseExporter>> ScriptFactory::GetExporter() {
    return { { QZ64::ExportType::Binary, std::make_shared<ScriptBinaryExporter>() } };
}

std::vector<std::string> ScriptLines(const std::vector<uint8_t>& payload) {
    std::vector<std::string> result;
    std::istringstream in(std::string(payload.begin(), payload.end()));
    // getline gives no extra entry after the last newline, so "a\nb\n" yields two lines.
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

} // namespace kindreltest
