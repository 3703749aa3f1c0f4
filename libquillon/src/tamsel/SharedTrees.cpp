/*
 * Keeps a bounded, process-wide cache from body text to parsed tree. A lookup moves its hit to the
 * front of the list, and a new tree goes in at the front and pushes out the one at the back once
 * there are more than kMaxSharedTrees. One mutex guards the list, while the parse counter is
 * atomic and is read without it. Callers hold trees through shared pointers, so a tree that is
 * evicted or cleared stays valid for whoever is still rendering from it.
 */
#include "tamsel/SharedTrees.h"

#include "tamsel/Engine.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <utility>

namespace tamsel {

namespace {

struct Store {
    std::mutex mutex;
    // Most recently used first.
    std::list<std::pair<std::string, std::shared_ptr<const SharedTree>>> trees;
    std::atomic<std::uint64_t> parses = 0;
};

Store& TheStore() {
    // Allocated once and not deleted, so the store is still usable from destructors that run at
    // process exit.
    static Store* const store = new Store();
    return *store;
}

} // namespace

SharedTree::SharedTree(std::shared_ptr<Node> tree, std::uint64_t steps) : root(std::move(tree)), parseSteps(steps) {}

SharedTree::~SharedTree() {
    ReleaseTree(root);
}

std::shared_ptr<const SharedTree> FindSharedTree(const std::string& body) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto found =
        std::find_if(store.trees.begin(), store.trees.end(), [&body](const auto& entry) { return entry.first == body; });
    if (found == store.trees.end()) {
        return nullptr;
    }
    // Splicing relinks the entry without copying the body or touching the tree's reference count.
    store.trees.splice(store.trees.begin(), store.trees, found);
    return store.trees.front().second;
}

std::shared_ptr<const SharedTree> ShareTree(const std::string& body, std::shared_ptr<Node> root,
                                            std::uint64_t parseSteps) {
    auto tree = std::make_shared<const SharedTree>(std::move(root), parseSteps);
    // Declared before the lock because locals are destroyed in reverse order: the mutex is
    // released first, then the tree.
    std::shared_ptr<const SharedTree> evicted;
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Counts trees handed in, so eviction and clearing do not lower it.
    store.parses++;
    store.trees.emplace_front(body, tree);
    if (store.trees.size() > kMaxSharedTrees) {
        // Taken apart after the lock is let go, or by the last renderer still holding it.
        evicted = std::move(store.trees.back().second);
        store.trees.pop_back();
    }
    return tree;
}

std::size_t SharedTreeCount() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.trees.size();
}

std::uint64_t SharedParseCount() {
    return TheStore().parses.load();
}

void ClearSharedTrees() {
    std::list<std::pair<std::string, std::shared_ptr<const SharedTree>>> dropped;
    Store& store = TheStore();
    {
        std::lock_guard lock(store.mutex);
        // Swapping keeps the locked step short; the trees are let go when dropped ends, after the
        // inner scope has unlocked.
        dropped.swap(store.trees);
    }
}

} // namespace tamsel
