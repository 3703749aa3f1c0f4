#include "RetiredTextures.h"

#include "GfxTaskFrames.h"
#include "yarro/interpreter.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Retired {
    std::shared_ptr<const void> block;
    const void* texture;
    // 0: only textures keyed by the address itself; else every texture, the block
    // holding many.
    size_t textureBytes;
    // Presenting the task with this sequence number frees the block.
    uint64_t releasedBy;
};

struct RetiredList {
    std::mutex mutex;
    std::vector<Retired> blocks;
};

RetiredList& List() {
    static RetiredList list;
    return list;
}

void Keep(std::shared_ptr<const void> block, const void* texture, size_t textureBytes) {
    if (block == nullptr) {
        return;
    }
    const uint64_t releasedBy = GfxTaskPresenter::Process().NextSequence();
    RetiredList& list = List();
    std::lock_guard lock(list.mutex);
    list.blocks.push_back({ std::move(block), texture, textureBytes, releasedBy });
}

} // namespace

void RetiredTextures_Keep(std::shared_ptr<const void> block, const void* texture) {
    Keep(std::move(block), texture, 0);
}

void RetiredTextures_KeepRange(std::shared_ptr<const void> block, const void* begin, size_t bytes) {
    Keep(std::move(block), begin, bytes);
}

size_t RetiredTextures_TaskPresented(uint64_t sequence) {
    if (sequence == 0) {
        return 0;
    }
    std::vector<Retired> freed;
    {
        RetiredList& list = List();
        std::lock_guard lock(list.mutex);
        for (auto it = list.blocks.begin(); it != list.blocks.end();) {
            if (it->releasedBy <= sequence) {
                freed.push_back(std::move(*it));
                it = list.blocks.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (freed.empty()) {
        return 0;
    }
    if (const auto interpreter = Yarro::Interpreter::GetInstance()) {
        for (const Retired& retired : freed) {
            const auto* texture = static_cast<const uint8_t*>(retired.texture);
            if (texture == nullptr) {
                continue;
            }
            if (retired.textureBytes == 0) {
                interpreter->InvalidateTextureCacheEntry(texture);
            } else {
                // Textures keyed by the block's texels or palettes: a block this large
                // is retired seldom, and the cache is emptied rather than searched.
                interpreter->ClearTextureCache();
            }
        }
    }
    return freed.size();
}

size_t RetiredTextures_Count() {
    RetiredList& list = List();
    std::lock_guard lock(list.mutex);
    return list.blocks.size();
}
