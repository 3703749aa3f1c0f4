// The name of the game that runs, and the co-op client's line when the room server
// runs another one.
#include "ResourceHelpers.h"

#include "Romhack/GameConfig.h"

#include <fmt/format.h>

// Picks the running game's name in falling order of preference, and words the mismatch line by
// comparing names first and romhack flags second.
std::string port_getLoadedGameName() {
    if (!GameConfig_IsRomhackActive()) {
        return "Vanilla";
    }
    const char* knownHack = GameConfig_GetKnownHackName();
    if (knownHack != nullptr) {
        return knownHack;
    }
    const char* romName = GameConfig_GetRomName();
    // A std::string must not be built from a null pointer, so a missing name becomes an empty one.
    return romName != nullptr ? romName : "";
}

std::string Kelsto_DescribeGameMismatch(bool localIsRomhack, const std::string& localName, bool serverIsRomhack,
                                        const std::string& serverName) {
    if (localName == serverName) {
        return "";
    }
    if (localIsRomhack && !serverIsRomhack) {
        return " - You have a romhack enabled, but the server is vanilla.";
    }
    if (serverIsRomhack && !localIsRomhack) {
        return " - The server has a romhack enabled, but your game is vanilla.";
    }
    // Reached when the names differ but the flags agree, for example two different romhacks.
    return fmt::format(" - You have the \"{}\" hack enabled,\n    but the server is using \"{}\"", localName,
                       serverName);
}
