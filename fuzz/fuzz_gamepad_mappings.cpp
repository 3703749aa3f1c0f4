// The user gamepad mappings file: any bytes as "usergamepadmappings.txt", read line by
// line, every line parsed into bindings and rebuilt into tokens, the file searched,
// rewritten without one device and handed to SDL.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"

#include "Controller/Mapper/MappingStrings.h"
#include "Controller/Mapper/UserMappingsFile.h"

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace {

bool sSdlReady = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sSdlReady = SDL_Init(SDL_INIT_GAMECONTROLLER) == 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes(Mapper::kUserMappingsFileName, data, size);
    const std::optional<std::vector<std::string>> read = Mapper::ReadUserMappingLines();
    if (!read) {
        return 0;
    }
    const std::vector<std::string>& lines = *read;
    Mapper::BindingTable table {};
    for (const std::string& line : lines) {
        Mapper::MakeMappingKey(line);
        Mapper::ParseMappingBindings(line, table);
        for (const Mapper::Binding& binding : table) {
            Mapper::FormatBindingSource(binding);
            Mapper::DescribeBinding(binding);
        }
    }
    if (!lines.empty()) {
        const std::string guid = lines.front().substr(0, lines.front().find(','));
        Mapper::FindUserMappingLine(guid);
        Mapper::RemoveUserMapping(guid);
    }
    if (sSdlReady) {
        Mapper::LoadUserMappings();
    }
    return 0;
}
