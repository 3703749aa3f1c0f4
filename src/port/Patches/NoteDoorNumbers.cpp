// The note doors' costs and numbers: a romhack may give the hub's twelve note doors
// other costs. Their models' baked numbers are then hidden, or, when the hack asks
// for it, the door model's display lists are rebuilt once with the new numbers drawn
// from the model's own digit textures.
#include "port/Patches/NoteDoorNumbers.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/ResourceHelpers.h"
#include "port/Romhack/GameConfig.h"

#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// Indexed by door from 0; used for a door whose romhack cost is negative.
constexpr std::array<int16_t, 12> kGameCosts = { 50, 180, 260, 350, 450, 640, 765, 810, 828, 846, 864, 882 };
// Where each door's number starts in the model's command list. The rebuild overwrites this command
// and the one after it, so the last door needs commands 336 and 337.
constexpr std::array<int32_t, 12> kDoorCommands = { 45, 66, 93, 120, 147, 174, 201, 228, 255, 282, 309, 336 };
// The texture numbers of the digits 0 to 8; 9 is 6 turned upside down.
constexpr std::array<int32_t, 9> kDigitTextures = { 2, 4, 5, 6, 7, 8, 9, 10, 11 };
constexpr int32_t kTurnedTexture = 9;
constexpr size_t kDigitBytes = 4096;

// The fixed positions used below reach command 337, vertex 131 and texture 11; a model with
// smaller counts than these is refused.
constexpr uint32_t kMinCommands = 338;
constexpr uint32_t kMinVertices = 168;
constexpr int16_t kMinTextures = 12;
constexpr uint32_t kListHeader = 8;
constexpr uint32_t kTextureHeader = 8;
constexpr uint32_t kTextureEntry = 16;
constexpr uint32_t kVertexHeader = 24;
constexpr uint32_t kVertexSize = 24;
// The sub-lists copied from the model: one digit, two digits, three digits.
constexpr uint32_t kThreeDigitList = 255;
// These two starts are also those of doors 0 and 8 in kDoorCommands, whose game costs of 50 and
// 828 have two and three digits.
constexpr uint32_t kTwoDigitList = 45;
constexpr int32_t kSubListCommands = 27;
// One vertex load moved back six vertices for a single digit.
constexpr uint64_t kSixVertices = 96;

constexpr int32_t kBehaviourShowCost = 110;

// One rebuild serves the whole run. Nothing here clears done or failed once set, so the costs are
// those read at the first successful rebuild, and a refused model is not tried again.
struct DoorRebuild {
    bool requested = false;
    bool done = false;
    bool failed = false;
    // The copied block: its 8-byte header, then the commands.
    std::vector<uint64_t> block;
    // Each list ends after its commands.
    std::array<std::array<Gfx, kSubListCommands + 1>, 12> subLists {};
    // Words ready to be put in an image command, indexed by digit. Entry 9 points into
    // turnedDigit, so that array must stay where it is.
    std::array<uint64_t, 10> digits {};
    std::array<uint8_t, kDigitBytes> turnedDigit {};
};
// Allocated and never deleted, because the rebuilt commands hold pointers into it; static
// destruction at exit does not free them.
DoorRebuild& sRebuild = *new DoorRebuild;

uint8_t Opcode(const Gfx& command) {
    return static_cast<uint8_t>(command.w0 >> 24);
}

bool ValidDoorModel(const Gfx* commands, uint32_t count, uint32_t vertices, int16_t textures) {
    // The counts come first, as the opcode tests below index as far as command 336.
    if (count < kMinCommands || vertices < kMinVertices || textures < kMinTextures) {
        return false;
    }
    for (const int32_t at : kDoorCommands) {
        if (Opcode(commands[at]) != 0xB6) {
            return false;
        }
    }
    // These are the digit images that SetDigit later replaces: 3, 14 and 20 commands into the
    // three-digit list at 255, and 3 and 14 into the two-digit list at 45.
    for (const int32_t at : { 258, 269, 275, 48, 59 }) {
        if (Opcode(commands[at]) != 0xFD) {
            return false;
        }
    }
    // Command 12 of the three-digit list, the vertex load that BuildSubList alters for a single
    // digit.
    return Opcode(commands[267]) == 0x04;
}

// The digits' texture addresses; false when one is missing.
bool CollectDigits(const Gfx* commands, uint32_t count, uint8_t* textureBlock, int16_t textureCount) {
    // Zero marks a texture that no image command named; if several commands name the same one, the
    // last word is kept.
    std::array<uint64_t, 12> byTexture {};
    for (uint32_t i = 0; i < count; i++) {
        if (Opcode(commands[i]) != 0xFD) {
            continue;
        }
        const int32_t n =
            ResourceHelpers_ParseTexturePathPointer(reinterpret_cast<const void*>(commands[i].w1), nullptr);
        if (n >= 0 && n < 12) {
            byTexture[static_cast<size_t>(n)] = commands[i].w1;
        }
    }
    for (size_t digit = 0; digit < kDigitTextures.size(); digit++) {
        sRebuild.digits[digit] = byTexture[static_cast<size_t>(kDigitTextures[digit])];
        if (sRebuild.digits[digit] == 0) {
            return false;
        }
    }
    // The entry's first word is an offset counted from the end of the texture table. With 12
    // textures the data begins at 8 + 16 * 12 = 200 bytes into the block.
    uint32_t offset = 0;
    std::memcpy(&offset, textureBlock + kTextureHeader + kTextureEntry * kTurnedTexture, sizeof offset);
    const uint8_t* six = textureBlock + kTextureHeader + kTextureEntry * static_cast<uint32_t>(textureCount) + offset;
    // Byte 0 comes from byte 4095, byte 1 from 4094 and so on. That reverses the rows and also the
    // bytes within each row, giving a half turn instead of a mirror image.
    for (size_t i = 0; i < kDigitBytes; i++) {
        sRebuild.turnedDigit[i] = six[kDigitBytes - 1 - i];
    }
    sRebuild.digits[9] = GfxPointerWord(sRebuild.turnedDigit.data());
    return true;
}

// The remainder lets callers pass a number with its higher digits still on: for 828, 828 / 10 = 82
// gives the 2.
void SetDigit(Gfx& command, uint32_t digit) {
    command.w1 = sRebuild.digits[digit % 10];
}

// Door j's number list, built from the model's list of one, two or three digits.
void BuildSubList(const Gfx* commands, int32_t door) {
    auto& list = sRebuild.subLists[static_cast<size_t>(door)];
    list.fill(Gfx {});
    const auto cost = static_cast<uint16_t>(NoteDoorNumbers_GetCost(door));
    size_t copied = kSubListCommands;
    if (cost < 10) {
        // Stops just before command 14, where the second digit's image would come.
        copied = 14;
        std::memcpy(list.data(), commands + kThreeDigitList, sizeof(Gfx) * copied);
        list[12].w1 -= kSixVertices;
        SetDigit(list[3], cost);
    } else if (cost < 100) {
        // The two-digit list is 21 commands long, the distance from door 0's start at 45 to door
        // 1's at 66.
        copied = 21;
        std::memcpy(list.data(), commands + kTwoDigitList, sizeof(Gfx) * copied);
        SetDigit(list[3], cost / 10);
        SetDigit(list[14], cost);
    } else {
        std::memcpy(list.data(), commands + kThreeDigitList, sizeof(Gfx) * copied);
        SetDigit(list[3], cost / 100);
        SetDigit(list[14], cost / 10);
        SetDigit(list[20], cost);
    }
    // Ends the list right after the copied part. At the full 27 commands this is index 27, the
    // extra slot the array keeps for it.
    GfxWrite(&list[copied], 0xB8000000, 0);
}

// One float to store: the vertex's number in the list, the byte offset inside the vertex and the
// new value.
struct VertexFix {
    uint32_t vertex;
    uint32_t field;
    float value;
};

float VertexFloat(uint8_t* list, uint32_t vertex, uint32_t field) {
    float value = 0.0f;
    std::memcpy(&value, list + vertex * kVertexSize + field, sizeof value);
    return value;
}

// The number plates' vertices, placed for the rebuilt lists.
void AdjustVertices(uint8_t* list) {
    // Both values are ones written below, so they mark a list that is already adjusted. A second
    // pass would copy the moved vertices 124 to 127 over 116 to 119.
    if (VertexFloat(list, 116, 0) == 182.0f && VertexFloat(list, 124, 0) == 158.0f) {
        return;
    }
    // Must come before the changes below, since it needs vertices 124 to 127 as the model has
    // them; 116 to 119 then get their own positions.
    std::memcpy(list + 116 * kVertexSize, list + 124 * kVertexSize, 4 * kVertexSize);
    constexpr uint32_t x = 0;
    constexpr uint32_t y = 4;
    constexpr VertexFix kPositions[] = {
        { 116, x, 182 }, { 117, x, 182 }, { 117, y, 168 }, { 118, y, 168 }, { 118, x, 46 },  { 119, x, 46 },
        { 124, x, 158 }, { 125, x, 158 }, { 126, x, 64 },  { 127, x, 64 },  { 128, x, 248 }, { 129, x, 248 },
        { 130, x, 152 }, { 131, x, 152 },
    };
    for (const VertexFix& fix : kPositions) {
        std::memcpy(list + fix.vertex * kVertexSize + fix.field, &fix.value, sizeof fix.value);
    }
    constexpr uint32_t s = 14;
    // The s coordinate follows x: 2048 goes to the edges at 158 and 248, and 0 to those at 64 and
    // 152.
    for (const uint32_t vertex : { 124u, 125u, 128u, 129u, 126u, 127u, 130u, 131u }) {
        const int16_t value = (vertex == 124 || vertex == 125 || vertex == 128 || vertex == 129) ? 2048 : 0;
        std::memcpy(list + vertex * kVertexSize + s, &value, sizeof value);
    }
}

// The door model's display-list block with every door's number rebuilt; null when the
// model is not the door model this expects (for the rest of the run).
void* RebuildDoorModel(void* model) {
    if (sRebuild.failed || model == nullptr) {
        return nullptr;
    }
    // After the first success the same block is returned, whichever model is passed in.
    if (sRebuild.done) {
        return sRebuild.block.data();
    }
    auto* listBlock = static_cast<uint8_t*>(model_dlist_block_get(model));
    auto* vertexBlock = static_cast<uint8_t*>(model_vertex_block_get(model));
    auto* textureBlock = static_cast<uint8_t*>(model_texture_block_get(model));
    if (listBlock == nullptr || vertexBlock == nullptr || textureBlock == nullptr) {
        sRebuild.failed = true;
        return nullptr;
    }
    uint32_t count = 0;
    uint16_t vertices = 0;
    int16_t textures = 0;
    std::memcpy(&count, listBlock, sizeof count);
    std::memcpy(&vertices, vertexBlock + 20, sizeof vertices);
    std::memcpy(&textures, textureBlock + 4, sizeof textures);
    const auto* commands = reinterpret_cast<const Gfx*>(listBlock + kListHeader);
    // Validation has to run first, because CollectDigits relies on the texture count it checks
    // when it reads entry 9.
    if (!ValidDoorModel(commands, count, vertices, textures) ||
        !CollectDigits(commands, count, textureBlock, textures)) {
        sRebuild.failed = true;
        return nullptr;
    }
    // The header, every command and the end command after them.
    const size_t bytes = kListHeader + sizeof(Gfx) * (count + 1);
    // Storage in 64-bit units keeps the commands after the 8-byte header aligned for their 64-bit
    // words.
    sRebuild.block.assign(bytes / sizeof(uint64_t), 0);
    std::memcpy(sRebuild.block.data(), listBlock, bytes);
    auto* copy = reinterpret_cast<Gfx*>(reinterpret_cast<uint8_t*>(sRebuild.block.data()) + kListHeader);
    for (int32_t door = 0; door < 12; door++) {
        // Reads the model's own commands, not the copy: the copy's lists at 45 and 255 are
        // overwritten when doors 0 and 8 are done, and later doors still need them as a source.
        BuildSubList(commands, door);
        const auto at = static_cast<uint32_t>(kDoorCommands[static_cast<size_t>(door)]);
        port_gfxDisplayList(&copy[at], sRebuild.subLists[static_cast<size_t>(door)].data());
        // Ends the list straight after the call, so the baked number's remaining commands are not
        // run.
        GfxWrite(&copy[at + 1], 0xB8000000, 0);
    }
    // The vertices are changed in the model itself, unlike the commands, so this waits until every
    // check has passed.
    AdjustVertices(vertexBlock + kVertexHeader);
    sRebuild.done = true;
    return sRebuild.block.data();
}

// The door's baked number is hidden when the romhack gives the door a cost.
void HideOverriddenNumber(VanillaBehaviorArgs* args) {
    // The event counts doors from 1, the cost table from 0.
    const int32_t door = PortEnhancements_ExtraInt(args, 0) - 1;
    if (GameConfig_GetNoteDoorCost(door) >= 0) {
        *args->result = false;
    }
}

void HideNumbers(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kBehaviourShowCost) {
        HideOverriddenNumber(args);
    }
}

void RebuiltNumbers(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBehaviourShowCost) {
        return;
    }
    // The second extra is the door's marker, which leads to its model; without one the baked
    // number is handled as in HideNumbers.
    auto* marker = static_cast<ActorMarker*>(PortEnhancements_ExtraPointer(args, 1));
    void* lists = marker != nullptr ? RebuildDoorModel(marker_model_get(marker)) : nullptr;
    if (lists != nullptr) {
        // Puts the rebuilt block in place for the draw and leaves the result alone, so the number
        // is not hidden.
        model_dlist_table_set(lists);
    } else {
        HideOverriddenNumber(args);
    }
}

ListenerID sHide = LISTENER_ID_NONE;
ListenerID sRebuilt = LISTENER_ID_NONE;
void NoteDoorNumbers_Init() {
    // The two listeners exclude each other: setting requested turns this one off and the next one
    // on, so a door's question is not answered by both.
    PortFeature_Switch(&sHide, PortEventIds::VanillaBehavior, HideNumbers, EVENT_PRIORITY_NORMAL,
                       GameConfig_IsRomhackActive() && !sRebuild.requested, __FILE__, __LINE__);
    PortFeature_Switch(&sRebuilt, PortEventIds::VanillaBehavior, RebuiltNumbers, EVENT_PRIORITY_NORMAL,
                       sRebuild.requested, __FILE__, __LINE__);
}
RegisterInitFunc sNoteDoorNumbersInit(NoteDoorNumbers_Init, { "BOOT" });

} // namespace

int32_t NoteDoorNumbers_GetCost(int32_t door) {
    if (door < 0 || door >= static_cast<int32_t>(kGameCosts.size())) {
        return 0;
    }
    const int32_t cost = GameConfig_GetNoteDoorCost(door);
    // A romhack cost of 0 counts as a cost; only a negative value falls back to the game's own.
    return cost >= 0 ? cost : kGameCosts[static_cast<size_t>(door)];
}

void NoteDoorNumbers_Refresh(void) {
    // Must be set before the init runs again, as both switches read it there. The rebuild itself
    // waits until a door is drawn.
    sRebuild.requested = true;
    NoteDoorNumbers_Init();
}
