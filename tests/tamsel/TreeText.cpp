#include "TreeText.h"

#include "Describe.h"

namespace tamseltest {

namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string Children(const std::shared_ptr<tamsel::NodeList>& list) {
    std::string text;
    for (const auto& child : *list) {
        text += (text.empty() ? "" : " ") + TreeText(*child);
    }
    return text;
}

} // namespace

std::string TreeText(const tamsel::Node& node) {
    if (const auto* root = std::get_if<tamsel::RootBlock>(&node.data)) {
        return Children(root->children);
    }
    if (const auto* text = std::get_if<tamsel::TextBlock>(&node.data)) {
        return Quoted(text->text);
    }
    if (const auto* code = std::get_if<tamsel::CodeBlock>(&node.data)) {
        return "{" + Describe(code->expression) + "}";
    }
    if (const auto* block = std::get_if<tamsel::IfBlock>(&node.data)) {
        return "if(" + Describe(block->condition) + ")[" + Children(block->children) + "]";
    }
    if (const auto* block = std::get_if<tamsel::ElseIfBlock>(&node.data)) {
        return "elseif(" + Describe(block->condition) + ")[" + Children(block->children) + "]";
    }
    if (const auto* block = std::get_if<tamsel::ElseBlock>(&node.data)) {
        return "else[" + Children(block->children) + "]";
    }
    const auto& block = std::get<tamsel::ForBlock>(node.data);
    return "for(" + Describe(block.header) + ")[" + Children(block.children) + "]";
}

} // namespace tamseltest
