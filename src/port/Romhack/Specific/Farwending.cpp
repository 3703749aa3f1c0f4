// Farwending: two kinds made with marker kind 96.
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"

#include <iterator>

namespace {

const ActorPatch kPatches[] = {
    { 575, 565, 96, nullptr, nullptr },
    { 556, 544, 96, nullptr, nullptr },
};

} // namespace

void Farwending_Register(void) {
    HackShared_PatchActors(kPatches, static_cast<int32_t>(std::size(kPatches)));
}
