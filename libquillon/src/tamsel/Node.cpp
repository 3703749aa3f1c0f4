#include "tamsel/Node.h"

#include "tamsel/Errors.h"

namespace tamsel {

namespace {

template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
// Spelled out for compilers without deduction for aggregates (clang 14).
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

void ReleaseList(const std::shared_ptr<NodeList>& list) {
    if (list) {
        for (std::shared_ptr<Node>& child : *list) {
            ReleaseTree(child);
        }
    }
}

} // namespace

std::shared_ptr<NodeList> GetChildren(const Node& node) {
    return std::visit(
        Overloaded {
            [](const RootBlock& block) { return block.children; }, [](const IfBlock& block) { return block.children; },
            [](const ElseIfBlock& block) { return block.children; },
            [](const ElseBlock& block) { return block.children; }, [](const ForBlock& block) { return block.children; },
            [](const auto&) -> std::shared_ptr<NodeList> { throw SyntaxError("Unsupported node type"); } },
        node.data);
}

// Resetting the references from parents to children, leaves first, frees the nodes
// that own their parents. A node reached twice (an else node) is empty the second time.
void ReleaseTree(std::shared_ptr<Node>& node) {
    if (!node) {
        return;
    }
    if (IfBlock* block = std::get_if<IfBlock>(&node->data)) {
        ReleaseList(block->children);
        for (std::shared_ptr<Node>& elseIf : block->elseIfs) {
            ReleaseTree(elseIf);
        }
        ReleaseTree(block->elseBlock);
    } else if (!std::holds_alternative<TextBlock>(node->data) && !std::holds_alternative<CodeBlock>(node->data)) {
        ReleaseList(GetChildren(*node));
    }
    node.reset();
}

} // namespace tamsel
