/*
 * Turns an expression tree into prefix text by mutual recursion. Describe picks the Describer
 * overload that fits the node, and the overloads call Describe again for child nodes, directly or
 * through Binary and List.
 */
#include "Describe.h"

namespace tamseltest {

namespace {

using namespace tamsel::ast;

std::string Binary(const char* op, const BinaryNode& node) {
    return std::string("(") + op + " " + Describe(node.left) + " " + Describe(node.right) + ")";
}

// Puts a space before each item so that callers can append the result straight after a name: items
// a and b give " a b", and an empty list adds nothing, as in "(call f)".
std::string List(const NodeListPtr& list) {
    std::string text;
    for (const NodePtr& item : *list) {
        text += " " + Describe(item);
    }
    return text;
}

struct Describer {
    std::string operator()(const Identifier& node) const { return node.name; }
    std::string operator()(const IntegerLiteral& node) const { return std::to_string(node.value); }
    // The "f" marks a float: the stream writes 2.0 as "2", which would otherwise read like the
    // integer 2.
    std::string operator()(const FloatLiteral& node) const {
        std::ostringstream text;
        text << "f" << node.value;
        return text.str();
    }
    std::string operator()(const StringLiteral& node) const { return "\"" + node.value + "\""; }
    std::string operator()(const ArrayAccessNode& node) const {
        return "(index " + node.variable->name + List(node.indices) + ")";
    }
    std::string operator()(const FunctionCallNode& node) const {
        return "(call " + node.function->name + List(node.arguments) + ")";
    }
    std::string operator()(const AssignNode& node) const {
        return "(= " + node.name + " " + Describe(node.value) + ")";
    }
    std::string operator()(const OrNode& node) const { return Binary("||", node); }
    std::string operator()(const AndNode& node) const { return Binary("&&", node); }
    std::string operator()(const EqualNode& node) const { return Binary("==", node); }
    std::string operator()(const AddNode& node) const { return Binary("+", node); }
    std::string operator()(const SubNode& node) const { return Binary("-", node); }
    std::string operator()(const DivNode& node) const { return Binary("/", node); }
    std::string operator()(const MulNode& node) const { return Binary("*", node); }
    std::string operator()(const InNode& node) const { return Binary("in", node); }
    std::string operator()(const RangeNode& node) const { return Binary("..", node); }
    std::string operator()(const NotNode& node) const { return "(! " + Describe(node.operand) + ")"; }
    // Else-ifs sit between the then value and the else value: "(if a 1 (elseif b 2) 3)". elseIfs
    // is dereferenced, so it must point to a list even when there are no else-ifs.
    std::string operator()(const IfNode& node) const {
        std::string text = "(if " + Describe(node.condition) + " " + Describe(node.thenValue);
        for (const auto& elseIf : *node.elseIfs) {
            text += " (elseif " + Describe(elseIf->condition) + " " + Describe(elseIf->value) + ")";
        }
        return text + " " + Describe(node.elseValue) + ")";
    }
};

} // namespace

// An absent child prints as "null"; the test must precede the visit, which dereferences the node.
std::string Describe(const tamsel::ast::NodePtr& node) {
    return node ? std::visit(Describer {}, node->value) : "null";
}

} // namespace tamseltest
