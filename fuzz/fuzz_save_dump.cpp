// Console save dumps: any bytes as the dump, imported into every slot and into one,
// then every slot exported back into it. A block whose check word's first byte is
// even gets its right check word, so that fuzzing reaches the games inside.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "bytestream/ByteFields.h"

#include "Save/SaveConverter.h"
#include "Save/SaveDump.h"

#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    std::filesystem::remove_all("saves");
    std::vector<uint8_t> dump(data, data + size);
    for (size_t block = 0; (block + 1) * SaveConverter::kBlockSize <= dump.size(); block++) {
        uint8_t* bytes = dump.data() + block * SaveConverter::kBlockSize;
        if (block < SaveConverter::kBlockCount && bytes[SaveConverter::kBlockCheckOffset] % 2 == 0) {
            Bytestream::StoreBigEndian<uint32_t>(
                bytes + SaveConverter::kBlockCheckOffset,
                SaveConverter::BlockCheckWord(bytes, bytes + SaveConverter::kBlockCheckOffset));
        }
    }
    qzfuzz::WriteBytes("dump.bin", dump.data(), dump.size());
    SaveConverter::ImportFromFile("dump.bin", 0);
    SaveConverter::ImportFromFile("dump.bin", 2);
    SaveConverter::ExportToFile("dump.bin", 0);
    return 0;
}
