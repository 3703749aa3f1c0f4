/*
 * Each kind of expression is a plain struct, and ASTNode wraps exactly one of them in a variant.
 * Children hang off shared pointers to ASTNode, so a tree is walked by asking each node which
 * alternative it holds.
 */
#pragma once
// The syntax tree of one template expression. Nodes are shared and never change
// after parsing.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tamsel::ast {

// Declared ahead because the structs below point to ASTNode, while its variant needs them
// complete.
struct ASTNode;
using NodePtr = std::shared_ptr<ASTNode>;
using NodeListPtr = std::shared_ptr<std::vector<NodePtr>>;

// A name with no "[" or "(" after it.
struct Identifier {
    std::string name;
};
struct IntegerLiteral {
    std::int32_t value;
};
struct FloatLiteral {
    float value;
};
struct StringLiteral {
    std::string value;
};

// Not an alternative of ASTNode: it is reached only through the access or call that owns it.
struct VariableNode {
    std::string name;
};

struct ArrayAccessNode {
    std::shared_ptr<VariableNode> variable;
    NodeListPtr indices;
};
struct FunctionCallNode {
    std::shared_ptr<VariableNode> function;
    NodeListPtr arguments;
};
struct AssignNode {
    std::string name;
    NodePtr value;
};

struct BinaryNode {
    NodePtr left;
    NodePtr right;
};
// These add no fields; the type alone tells the operator.
struct OrNode : BinaryNode {};
struct AndNode : BinaryNode {};
struct EqualNode : BinaryNode {};
struct AddNode : BinaryNode {};
struct SubNode : BinaryNode {};
struct DivNode : BinaryNode {};
struct MulNode : BinaryNode {};
struct InNode : BinaryNode {};
struct RangeNode : BinaryNode {};

struct NotNode {
    NodePtr operand;
};

struct ElseIfNode {
    NodePtr condition;
    NodePtr value;
};
struct IfNode {
    NodePtr condition;
    NodePtr thenValue;
    std::shared_ptr<std::vector<std::shared_ptr<ElseIfNode>>> elseIfs;
    NodePtr elseValue;
};

struct ASTNode {
    // Identifier comes first, so a default-constructed node holds an empty name.
    std::variant<Identifier, IntegerLiteral, FloatLiteral, ArrayAccessNode, FunctionCallNode, AssignNode, OrNode,
                 AndNode, IfNode, EqualNode, AddNode, SubNode, DivNode, MulNode, InNode, RangeNode, NotNode,
                 StringLiteral>
        value;
};

} // namespace tamsel::ast
