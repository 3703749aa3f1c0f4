#include "tamsel/Checked.h"
#include "tamsel/Engine.h"
#include "tamsel/Errors.h"
#include "tamsel/Evaluator.h"

#include <vector>

namespace tamsel {

namespace {

// Evaluates the indices, the last first; each must be an integer.
std::vector<std::int32_t> EvaluateIndices(Engine& engine, const std::vector<ast::NodePtr>& nodes) {
    std::vector<std::int32_t> indices(nodes.size());
    for (std::size_t i = nodes.size(); i-- > 0;) {
        indices[i] = Checked<std::int32_t>(Evaluator::Evaluate(engine, nodes[i]).Data());
    }
    return indices;
}

// As many indices as the rank select an element; fewer or more select a sub-array,
// whose bounds checks fail where the shape lacks the extents the indices need.
template <typename T> Value Access(Engine& engine, const std::vector<ast::NodePtr>& nodes, const Array<T>& view) {
    const std::size_t count = nodes.size();
    if (count == 0) {
        throw SyntaxError("Invalid array access");
    }
    if (count == view.shape.size()) {
        if (count >= 5) {
            throw SyntaxError("We dont support array indexes bigger than 4");
        }
        const std::vector<std::int32_t> i = EvaluateIndices(engine, nodes);
        switch (count) {
            case 1:
                return ElementValue(view.element(i[0]));
            case 2:
                return ElementValue(view[i[0]].element(i[1]));
            case 3:
                return ElementValue(view.at(i[0], i[1]).element(i[2]));
            default:
                return ElementValue(view.at(i[0], i[1], i[2]).element(i[3]));
        }
    }
    if (count >= 4) {
        throw SyntaxError("We dont support array indexes bigger than 3");
    }
    const std::vector<std::int32_t> i = EvaluateIndices(engine, nodes);
    switch (count) {
        case 1:
            return view[i[0]];
        case 2:
            return view.at(i[0], i[1]);
        default:
            return view.at(i[0], i[1], i[2]);
    }
}

} // namespace

Value Evaluator::EvaluateArrayAccess(Engine& engine, const ast::ArrayAccessNode& node) {
    const std::string& name = node.variable->name;
    auto found = engine.context.find(name);
    if (found == engine.context.end()) {
        throw SyntaxError("Unknown variable " + name);
    }
    // A copy of the view: an index expression may reassign the name.
    const Value array = found->second;
    switch (array.Kind()) {
        case ValueKind::BoolArray:
            return Access(engine, *node.indices, array.Get<BoolArray>());
        case ValueKind::IntArray:
            return Access(engine, *node.indices, array.Get<IntArray>());
        case ValueKind::FloatArray:
            return Access(engine, *node.indices, array.Get<FloatArray>());
        default:
            throw SyntaxError("Invalid array access");
    }
}

} // namespace tamsel
