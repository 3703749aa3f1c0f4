#pragma once
// Computes the value of an expression tree against a processor's context. A value
// is true only when it is the integer 1. Both operands of every binary operator are
// evaluated, left first. Integers wrap on overflow; integer division by zero is an error.
#include "tamsel/Ast.h"
#include "tamsel/Value.h"

namespace tamsel {

class Engine;

class Evaluator {
  public:
    // An absent node is the integer 0. Raises SyntaxError for the language's errors
    // and lets the errors of array indexing and of host functions pass.
    static Value Evaluate(Engine& engine, const ast::NodePtr& node);
    // name[i]...: an element when the index count equals the array's rank, else a smaller view.
    static Value EvaluateArrayAccess(Engine& engine, const ast::ArrayAccessNode& node);
};

// Whether a value counts as true: only the integer 1 does.
bool IsTrue(const Value& value);

} // namespace tamsel
