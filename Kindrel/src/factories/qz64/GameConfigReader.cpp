// A game-config blob into its record. The cursor reads zeros past the end and
// remembers that it did, so a cut blob still fills what it has.
#include "factories/qz64/GameConfig.h"
#include "utils/ExtractorLog.h"

#include <bit>

namespace QZ64 {

namespace {

// Holds a reference, so the blob must outlive the cursor. Once a read has run past the end, mOk
// stays false; callers can read a whole entry and check a single time afterwards.
class ConfigCursor {
  public:
    explicit ConfigCursor(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    bool Ok() const { return mOk; }

    uint8_t U8() {
        if (mPos >= mBytes.size()) {
            mOk = false;
            return 0;
        }
        return mBytes[mPos++];
    }
    uint16_t U16() {
        // The low byte gets a statement of its own because the operands of | have no fixed order
        // of evaluation, and two U8 calls in one expression could swap the bytes. Bytes 34 12 give
        // 0x1234. U32 does the same with its halves.
        const uint8_t low = U8();
        return static_cast<uint16_t>(low | U8() << 8);
    }
    uint32_t U32() {
        const uint16_t low = U16();
        // The upper half is widened before the shift, since a uint16_t would be promoted to int
        // and could overflow it.
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    // Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0.
    float F32() { return std::bit_cast<float>(U32()); }
    template <size_t N> void Bytes(std::array<uint8_t, N>& out) {
        for (uint8_t& byte : out) {
            byte = U8();
        }
    }

  private:
    const std::vector<uint8_t>& mBytes;
    size_t mPos = 0;
    bool mOk = true;
};

// Keeps an entry whose index lies inside its table; warns about and drops the others.
template <typename T>
void AppendIndexed(std::vector<T>& list, T entry, uint32_t index, size_t tableSize, uint16_t section) {
    // The entry has been read in full by now, so dropping it leaves the cursor at the start of the
    // next one. tableSize must not be 0, or the range in the warning would wrap around.
    if (index >= tableSize) {
        KINDREL_LOG_WARN("[ConfigFactory] Game config section {} names index {} outside 0-{}; entry ignored", section,
                         index, tableSize - 1);
        return;
    }
    list.push_back(std::move(entry));
}

// Entries carry no length, so each case must consume exactly the bytes the writer put out, padding
// included. A byte too many or too few would shift everything after it. A note door, for example,
// takes four: index, padding and a two-byte cost.
void ReadEntry(ConfigCursor& in, uint16_t id, GameConfigData& config) {
    switch (id) {
        case kConfigConstants: {
            GameConfigConstant entry;
            entry.index = in.U16();
            entry.value = in.U16();
            AppendIndexed(config.constants, entry, entry.index, kConfigConstantCount, id);
            break;
        }
        case kConfigWorldByMap: {
            GameConfigWorldByMap entry;
            entry.map = in.U16();
            entry.world = in.U16();
            config.worldByMap.push_back(entry);
            break;
        }
        case kConfigReturnToLair: {
            GameConfigReturnToLair entry;
            entry.index = in.U8();
            in.U8();
            entry.map = in.U16();
            entry.exit = in.U16();
            config.returnToLair.push_back(entry);
            break;
        }
        case kConfigMusicByMap: {
            GameConfigMusic entry;
            entry.map = in.U16();
            entry.track = in.U16();
            entry.alternate = in.U16();
            config.musicByMap.push_back(entry);
            break;
        }
        case kConfigSkyboxByMap: {
            GameConfigSkybox entry;
            entry.map = in.U16();
            for (GameConfigSkyLayer& layer : entry.layers) {
                // Read as signed, so a stored 0xFFFF comes out as -1.
                layer.model = in.S16();
                layer.scale = in.F32();
                layer.spin = in.F32();
            }
            config.skyboxByMap.push_back(entry);
            break;
        }
        case kConfigLevelModelsByMap: {
            GameConfigLevelModels entry;
            entry.map = in.U16();
            entry.opaque = in.S16();
            entry.translucent = in.S16();
            for (int16_t& corner : entry.cubeMin) {
                corner = in.S16();
            }
            for (int16_t& corner : entry.cubeMax) {
                corner = in.S16();
            }
            entry.scale = in.F32();
            config.levelModelsByMap.push_back(entry);
            break;
        }
        case kConfigNoteDoors: {
            GameConfigNoteDoor entry;
            entry.index = in.U8();
            in.U8();
            entry.cost = in.U16();
            AppendIndexed(config.noteDoors, entry, entry.index, kConfigDoorCount, id);
            break;
        }
        case kConfigPlinketPuzzles: {
            GameConfigPuzzle entry;
            entry.index = in.U8();
            entry.cost = in.U8();
            entry.size = in.U8();
            in.U8();
            entry.flag = in.U16();
            AppendIndexed(config.plinketPuzzles, entry, entry.index, kConfigPuzzleCount, id);
            break;
        }
        case kConfigPauseMenuTitles: {
            GameConfigTitle entry;
            entry.index = in.U8();
            const uint8_t length = in.U8();
            // In a cut blob the missing characters are added as zeros, and the cursor's flag makes
            // ReadGameConfig report the blob as cut.
            for (uint8_t i = 0; i < length; i++) {
                entry.text.push_back(static_cast<char>(in.U8()));
            }
            // Copied out first because the order of evaluating arguments is not fixed, and the
            // entry is moved from in the same call.
            const uint8_t index = entry.index;
            AppendIndexed(config.pauseMenuTitles, std::move(entry), index, kConfigTitleCount, id);
            break;
        }
        case kConfigWarps: {
            GameConfigWarp entry;
            entry.warp = in.U16();
            entry.destination = in.U16();
            AppendIndexed(config.warps, entry, entry.warp, kConfigWarpCount, id);
            break;
        }
        // This section, the ROM hash and the code kind fill single fields and not a list, so a
        // repeated entry replaces the earlier values.
        case kConfigCustomCode:
            config.hasCustomCode = true;
            config.customCodeRamBase = in.U32();
            in.Bytes(config.customCodeSha1);
            break;
        case kConfigRomHash:
            config.hasRomHash = true;
            in.Bytes(config.romHash);
            break;
        case kConfigCustomCodeKind:
            config.customCodeKind = in.U16();
            in.U16();
            break;
    }
}

} // namespace

bool ReadGameConfig(const std::vector<uint8_t>& blob, GameConfigData& config, std::string& error) {
    // Starts from an empty record, so values from an earlier read do not linger. When false is
    // returned, config keeps what was read up to that point.
    config = GameConfigData {};
    ConfigCursor in(blob);
    // The tests run left to right and stop at the first mismatch. A blob shorter than four bytes
    // reads as zeros from its end and fails here.
    if (in.U8() != 'Q' || in.U8() != 'Z' || in.U8() != 'C' || in.U8() != 'F') {
        error = "not a QZCF game config";
        return false;
    }
    if (in.U16() != 1) {
        error = "unknown game config version";
        return false;
    }
    const uint16_t sections = in.U16();
    const uint8_t nameLength = in.U8();
    for (uint8_t i = 0; i < nameLength; i++) {
        config.romName.push_back(static_cast<char>(in.U8()));
    }
    for (uint16_t s = 0; s < sections; s++) {
        if (!in.Ok()) {
            error = "game config ends early";
            return false;
        }
        const uint16_t id = in.U16();
        const uint16_t entries = in.U16();
        // Checking the cursor stops a cut blob from adding up to 65535 zero entries. The entry
        // during which the data ran out has already been handled, with zeros for its missing part.
        for (uint16_t e = 0; e < entries && in.Ok(); e++) {
            // An unknown section cannot be skipped, because neither it nor its entries state a
            // size in bytes. The test sits inside the loop, so an unknown id with no entries
            // passes.
            if (id < kConfigConstants || id > kConfigCustomCodeKind) {
                error = "unknown game config section " + std::to_string(id);
                return false;
            }
            ReadEntry(in, id, config);
        }
    }
    // The check in the loop runs before each section, so a cut in the last one, or in the name of
    // a blob without sections, shows up here. Bytes left over after the last section are not an
    // error.
    if (!in.Ok()) {
        error = "game config ends early";
        return false;
    }
    return true;
}

} // namespace QZ64
