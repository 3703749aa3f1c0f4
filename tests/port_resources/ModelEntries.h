#pragma once
// Model entries for the port's model reader, written by the extractor's model
// exporter from a model record the test fills, and a mounted archive to read them
// from with their "_GEO", "_VTX" and palette resources.
#include "ResourceFixture.h"

#include "corran/resource/type/Blob.h"
#include "factories/qz64/ModelData.h"
#include "factories/qz64/ModelFactory.h"
#include "support/GraphicsResources.h"

#include <cstring>
#include <sstream>

namespace qztest {

inline std::string ModelEntry(const QZ64::ModelData& model) {
    QZ64::ModelBinaryExporter exporter;
    std::ostringstream out;
    std::string name = "model";
    YAML::Node node;
    exporter.Export(out, std::make_shared<QZ64::ModelData>(model), name, node, nullptr);
    return out.str();
}

// A vertex entry of count vertices, each at x = its number.
inline std::string Vertices(size_t count) {
    std::vector<PayloadVertex> vertices;
    for (size_t i = 0; i < count; i++) {
        vertices.push_back({ static_cast<int16_t>(i), 0, 0, 0, 0, 0, 1, 2, 3, 4 });
    }
    return VertexEntry(vertices);
}

// Reads little-endian values out of a model image.
struct ImageView {
    std::vector<uint8_t> bytes;

    template <typename T> T At(size_t offset) const {
        T value {};
        EXPECT_LE(offset + sizeof(T), bytes.size()) << "read past the image at " << offset;
        if (offset + sizeof(T) <= bytes.size()) {
            std::memcpy(&value, bytes.data() + offset, sizeof(T));
        }
        return value;
    }
    uint32_t U32(size_t offset) const { return At<uint32_t>(offset); }
    uint16_t U16(size_t offset) const { return At<uint16_t>(offset); }
    uint64_t U64(size_t offset) const { return At<uint64_t>(offset); }
    // The text a 64-bit word points at.
    static std::string Text(uint64_t pointer) { return reinterpret_cast<const char*>(pointer); }
};

class ModelReaderTest : public PortResourceTest {
  public:
    static constexpr const char* kPath = "assets/models/ASSET_1_MODEL";

  protected:
    void MountModel(const QZ64::ModelData& model, std::vector<ZipEntry> parts = {}) {
        parts.insert(parts.begin(), { kPath, ModelEntry(model) });
        WriteZip("models.v2k", parts);
        Mount({ "models.v2k" });
    }

    std::shared_ptr<Corran::Blob> Load(const std::string& path = kPath) {
        return std::dynamic_pointer_cast<Corran::Blob>(Manager()->LoadResource(path));
    }

    ImageView Image() {
        const auto blob = Load();
        EXPECT_NE(blob, nullptr) << log.Text();
        return { blob != nullptr ? blob->Data : std::vector<uint8_t> {} };
    }
};

} // namespace qztest
