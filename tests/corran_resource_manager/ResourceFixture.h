#pragma once
// Resource entries and a framework context with a resource manager over archives
// the test writes itself.
#include "corran/resource/ResourceManager.h"
#include "corran/resource/ResourceType.h"
#include "support/ContextFixture.h"
#include "support/ZipFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qztest {

constexpr Corran::ResourceType kJsonType = 0x4A534F4E;
constexpr Corran::ResourceType kShaderType = 0x53484144;
constexpr Corran::ResourceType kBlobType = 0x4F424C42;

struct Header {
    Corran::ResourceType type = kBlobType;
    int32_t version = 0;
    uint8_t byteOrder = 0;
    bool custom = false;
    uint64_t id = 0xDEADBEEFDEADBEEF;
};

// The 64-byte binary header, its values in the byte order it names.
std::string HeaderBytes(const Header& header);
// A blob payload: the count, then the bytes (little-endian).
std::string BlobPayload(const std::string& bytes);
// A whole blob entry holding bytes.
std::string BlobEntry(const std::string& bytes);
// A whole JSON entry holding text.
std::string JsonEntry(const std::string& text);

// More reserved threads than any machine has: the loading pool gets a single worker.
constexpr uint32_t kReserveAllThreads = 100000;

// A context with configuration, console variables and, after Start, a resource
// manager with the blob factory registered.
class ResourceTest : public testing::Test {
  protected:
    // Writes no archive itself; archives are paths relative to the temporary directory.
    void Start(const std::vector<std::string>& archives, uint32_t reservedThreads = kReserveAllThreads);
    std::shared_ptr<Corran::ResourceManager> Manager();

    ContextScope mContext;
};

} // namespace qztest
