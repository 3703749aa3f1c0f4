#pragma once
// Writes an expression tree as a compact prefix form, "(+ a (* b c))", so that
// parser tests can state a tree's shape in one line.
#include "tamsel/Ast.h"

#include <sstream>
#include <string>

namespace tamseltest {

std::string Describe(const tamsel::ast::NodePtr& node);

} // namespace tamseltest
