/*
 * Turns console bytes or an edited modding file into an AnimData and names the exporters that can
 * write it. For console data, parse decodes the node's chunk and ReadConsoleAnim walks it once
 * from front to back, unpacking the bit fields. An edited file goes through AnimFromYaml instead.
 * Both routes end in the same type, so the exporters need not know where the animation came from.
 */
#include "factories/qz64/AnimFactory.h"

#include "bytestream/ByteFields.h"
#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

// Three 16-bit fields, the start frame, end frame and element count, then two bytes that are
// skipped.
constexpr size_t kConsoleHeaderSize = 8;
constexpr uint16_t kFrameMask = 0x3FFF;

// Hands out the console's bytes front to back; empty once they run out.
class ConsoleCursor {
  public:
    ConsoleCursor(const uint8_t* bytes, size_t size) : mBytes(bytes), mSize(size) {}

    // A single byte left over counts as run out and is not consumed. The subtraction relies on mAt
    // staying at or below mSize.
    std::optional<uint16_t> Next16() {
        if (mSize - mAt < 2) {
            return std::nullopt;
        }
        const uint16_t value = Bytestream::LoadBigEndian<uint16_t>(mBytes + mAt);
        mAt += 2;
        return value;
    }

    // Moves without a check: going past the end would make the unsigned subtraction in Next16 wrap
    // round and let it read on.
    void Skip(size_t count) { mAt += count; }

  private:
    const uint8_t* mBytes;
    size_t mSize;
    size_t mAt = 0;
};

} // namespace

std::optional<AnimData> ReadConsoleAnim(const uint8_t* bytes, size_t size) {
    if (size < kConsoleHeaderSize) {
        return std::nullopt;
    }
    ConsoleCursor cursor(bytes, size);
    AnimData anim;
    // The size check above covers these three reads and the skip, so the results can be used
    // without a test.
    anim.startFrame = static_cast<int16_t>(*cursor.Next16());
    anim.endFrame = static_cast<int16_t>(*cursor.Next16());
    const uint16_t elementCount = *cursor.Next16();
    cursor.Skip(2);
    for (uint16_t i = 0; i < elementCount; i++) {
        const auto channel = cursor.Next16();
        const auto keyframeCount = cursor.Next16();
        if (!channel || !keyframeCount) {
            return std::nullopt;
        }
        // The upper 12 bits are the bone and the lower 4 the transform type: 0x0123 gives bone 18
        // and type 3.
        AnimElement element { static_cast<int16_t>(*channel >> 4), static_cast<int16_t>(*channel & 0xF), {} };
        for (uint16_t k = 0; k < *keyframeCount; k++) {
            const auto packed = cursor.Next16();
            const auto value = cursor.Next16();
            if (!packed || !value) {
                return std::nullopt;
            }
            // Bit 15 is flagA, bit 14 flagB and the rest the frame: 0x8005 gives 1, 0 and frame 5.
            element.keyframes.push_back({ static_cast<uint8_t>(*packed >> 15), static_cast<uint8_t>(*packed >> 14 & 1),
                                          static_cast<uint16_t>(*packed & kFrameMask), static_cast<int16_t>(*value) });
        }
        anim.elements.push_back(std::move(element));
    }
    // Bytes after the last element are ignored.
    return anim;
}

std::optional<std::shared_ptr<IParsedData>> AnimFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // A chunk without data is passed as size 0, which fails the header check and is logged like an
    // animation that ends early.
    std::optional<AnimData> anim = ReadConsoleAnim(chunk.data, chunk.data != nullptr ? chunk.size : 0);
    if (!anim) {
        KINDREL_LOG_ERROR("Animation {}: {}", GetYamlValueOr(node, "symbol", std::string()),
                          "the animation ends early");
        return std::nullopt;
    }
    return std::make_shared<AnimData>(std::move(*anim));
}

std::optional<std::shared_ptr<IParsedData>> AnimFactory::parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) {
    try {
        return std::make_shared<AnimData>(AnimFromYaml(buffer));
    } catch (const YAML::Exception&) {
        // YAML::Exception derives from std::runtime_error, so it needs its own handler first;
        // otherwise the next one would catch it and put the symbol before its message.
        throw;
    } catch (const std::runtime_error& error) {
        ThrowModdingError(GetRequiredYamlValue<std::string>(node, "symbol"), error.what());
    }
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> AnimFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<QZHeaderExporter>() },
        { ExportType::Code, std::make_shared<AnimCodeExporter>() },
        { ExportType::Binary, std::make_shared<AnimBinaryExporter>() },
        { ExportType::Modding, std::make_shared<AnimModdingExporter>() },
    };
}

} // namespace QZ64
