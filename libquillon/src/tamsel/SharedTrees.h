#pragma once
// The process-wide store of parsed bodies behind Engine::Process.
#include "tamsel/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tamsel {

// A parsed body that engines render from at once; the tree is taken apart when the
// last holder lets go.
struct SharedTree {
    std::shared_ptr<Node> root;
    std::uint64_t parseSteps = 0;

    SharedTree(std::shared_ptr<Node> tree, std::uint64_t steps);
    ~SharedTree();
    SharedTree(const SharedTree&) = delete;
    SharedTree& operator=(const SharedTree&) = delete;
};

// The tree kept for body, or null.
std::shared_ptr<const SharedTree> FindSharedTree(const std::string& body);
// Keeps root as the tree of body (it took parseSteps to parse) and answers it.
std::shared_ptr<const SharedTree> ShareTree(const std::string& body, std::shared_ptr<Node> root,
                                            std::uint64_t parseSteps);

} // namespace tamsel
