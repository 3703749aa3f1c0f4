#pragma once
// The block tree of a template body: literal text, code blocks and the if, else-if,
// else and for blocks that hold further nodes. Every node owns its parent, so a
// tree is full of reference cycles and is taken apart with ReleaseTree.
#include "tamsel/Ast.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tamsel {

struct Node;
using NodeList = std::vector<std::shared_ptr<Node>>;

struct RootBlock {
    std::shared_ptr<NodeList> children;
};
struct TextBlock {
    std::string text;
};
struct CodeBlock {
    ast::NodePtr expression;
};
struct IfBlock {
    ast::NodePtr condition;
    std::shared_ptr<NodeList> children;
    // Empty when there is no else; else-if entries in source order.
    std::shared_ptr<Node> elseBlock;
    std::vector<std::shared_ptr<Node>> elseIfs;
};
// Else-if and else nodes also stand in their if-block's parent list, right after it.
struct ElseIfBlock {
    ast::NodePtr condition;
    std::shared_ptr<NodeList> children;
    std::shared_ptr<Node> ifBlock;
};
struct ElseBlock {
    std::shared_ptr<NodeList> children;
};
struct ForBlock {
    ast::NodePtr header;
    std::shared_ptr<NodeList> children;
};

struct Node {
    using Data = std::variant<RootBlock, TextBlock, CodeBlock, IfBlock, ElseIfBlock, ElseBlock, ForBlock>;

    Data data;
    // The node whose child list holds this one; empty for the root.
    std::shared_ptr<Node> parent;
};

// The child list of a container node; SyntaxError "Unsupported node type" for text and code nodes.
std::shared_ptr<NodeList> GetChildren(const Node& node);

// Releases the subtree below node, leaves first, and resets the reference itself.
void ReleaseTree(std::shared_ptr<Node>& node);

} // namespace tamsel
