#include "tamsel/Evaluator.h"

#include "tamsel/Checked.h"
#include "tamsel/Engine.h"
#include "tamsel/Errors.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tamsel {

namespace {

enum class Arithmetic { Add, Sub, Mul, Div };

// Signed 32-bit arithmetic that wraps on overflow; division truncates toward zero.
std::int32_t IntegerArithmetic(Arithmetic op, std::int32_t left, std::int32_t right) {
    const auto a = static_cast<std::uint32_t>(left);
    const auto b = static_cast<std::uint32_t>(right);
    switch (op) {
        case Arithmetic::Add:
            return static_cast<std::int32_t>(a + b);
        case Arithmetic::Sub:
            return static_cast<std::int32_t>(a - b);
        case Arithmetic::Mul:
            return static_cast<std::int32_t>(a * b);
        case Arithmetic::Div:
            if (right == 0) {
                throw SyntaxError("Division by zero");
            }
            if (left == INT32_MIN && right == -1) {
                return INT32_MIN;
            }
            return left / right;
    }
    return 0;
}

float FloatArithmetic(Arithmetic op, float left, float right) {
    switch (op) {
        case Arithmetic::Add:
            return left + right;
        case Arithmetic::Sub:
            return left - right;
        case Arithmetic::Mul:
            return left * right;
        case Arithmetic::Div:
            return left / right;
    }
    return 0.0f;
}

// The numeric value of an integer or float operand, if it is one.
bool AsFloat(const Value& value, float& number) {
    if (value.Holds<std::int32_t>()) {
        number = static_cast<float>(value.Get<std::int32_t>());
        return true;
    }
    if (value.Holds<float>()) {
        number = value.Get<float>();
        return true;
    }
    return false;
}

Value Calculate(Arithmetic op, const Value& left, const Value& right, const char* error) {
    if (left.Holds<std::int32_t>() && right.Holds<std::int32_t>()) {
        return IntegerArithmetic(op, left.Get<std::int32_t>(), right.Get<std::int32_t>());
    }
    float a;
    float b;
    if (AsFloat(left, a) && AsFloat(right, b)) {
        return FloatArithmetic(op, a, b);
    }
    if (op == Arithmetic::Add && left.Holds<std::string>() && right.Holds<std::string>()) {
        return left.Get<std::string>() + right.Get<std::string>();
    }
    throw SyntaxError(error);
}

class ExpressionVisitor {
  public:
    explicit ExpressionVisitor(Engine& engine) : mEngine(engine) {}

    Value operator()(const ast::Identifier& node) const {
        auto found = mEngine.context.find(node.name);
        if (found == mEngine.context.end()) {
            throw SyntaxError("Unknown variable " + node.name);
        }
        switch (found->second.Kind()) {
            case ValueKind::Integer:
            case ValueKind::Float:
            case ValueKind::String:
            case ValueKind::BoolArray:
            case ValueKind::IntArray:
            case ValueKind::FloatArray:
                return found->second;
            default:
                throw SyntaxError("Unsupported type");
        }
    }
    Value operator()(const ast::IntegerLiteral& node) const { return node.value; }
    Value operator()(const ast::FloatLiteral& node) const { return node.value; }
    Value operator()(const ast::StringLiteral& node) const { return node.value; }
    Value operator()(const ast::ArrayAccessNode& node) const { return Evaluator::EvaluateArrayAccess(mEngine, node); }

    // Arguments are evaluated in order into copies that live until the call returns.
    Value operator()(const ast::FunctionCallNode& node) const {
        const std::string& name = node.function->name;
        auto found = mEngine.context.find(name);
        if (found == mEngine.context.end() || !found->second.Holds<HostFunction>()) {
            throw SyntaxError("Unsupported function call " + name);
        }
        const HostFunction function = found->second.Get<HostFunction>();
        std::vector<std::unique_ptr<Value>> copies;
        std::vector<void*> list { &mEngine };
        for (const ast::NodePtr& argument : *node.arguments) {
            copies.push_back(std::make_unique<Value>(Eval(argument)));
            list.push_back(copies.back().get());
        }
        std::unique_ptr<Value> result(CallHostFunction(function, list.data(), list.size()));
        return result ? *result : Value();
    }

    Value operator()(const ast::AssignNode& node) const {
        Value value = Eval(node.value);
        const ValueKind kind = value.Kind();
        if (kind == ValueKind::Range || kind == ValueKind::String || kind == ValueKind::LoopBinding) {
            throw SyntaxError("Invalid assign operation");
        }
        mEngine.context[node.name] = std::move(value);
        return Value();
    }

    Value operator()(const ast::OrNode& node) const {
        auto [left, right] = Operands(node);
        CheckLogicOperands(left, right);
        return static_cast<std::int32_t>(IsTrue(left) || IsTrue(right));
    }
    Value operator()(const ast::AndNode& node) const {
        auto [left, right] = Operands(node);
        CheckLogicOperands(left, right);
        return static_cast<std::int32_t>(IsTrue(left) && IsTrue(right));
    }

    // Only the chosen branch is evaluated.
    Value operator()(const ast::IfNode& node) const {
        if (IsTrue(Eval(node.condition))) {
            return Eval(node.thenValue);
        }
        if (node.elseIfs) {
            for (const auto& elseIf : *node.elseIfs) {
                if (IsTrue(Eval(elseIf->condition))) {
                    return Eval(elseIf->value);
                }
            }
        }
        return Eval(node.elseValue);
    }

    // Integers with integers, floats with floats; nothing else compares.
    Value operator()(const ast::EqualNode& node) const {
        auto [left, right] = Operands(node);
        if (left.Holds<std::int32_t>() && right.Holds<std::int32_t>()) {
            return static_cast<std::int32_t>(left.Get<std::int32_t>() == right.Get<std::int32_t>());
        }
        if (left.Holds<float>() && right.Holds<float>()) {
            return static_cast<std::int32_t>(left.Get<float>() == right.Get<float>());
        }
        throw SyntaxError("Invalid EQUAL operation");
    }

    Value operator()(const ast::AddNode& node) const {
        auto [left, right] = Operands(node);
        return Calculate(Arithmetic::Add, left, right, "Invalid ADD operation");
    }
    Value operator()(const ast::SubNode& node) const {
        auto [left, right] = Operands(node);
        return Calculate(Arithmetic::Sub, left, right, "Invalid SUB operation");
    }
    Value operator()(const ast::MulNode& node) const {
        auto [left, right] = Operands(node);
        return Calculate(Arithmetic::Mul, left, right, "Invalid MUL operation");
    }
    Value operator()(const ast::DivNode& node) const {
        auto [left, right] = Operands(node);
        return Calculate(Arithmetic::Div, left, right, "Invalid MUL operation");
    }

    // The left side names the loop variable and is not looked up.
    Value operator()(const ast::InNode& node) const {
        if (!node.left) {
            throw std::bad_variant_access();
        }
        std::string variable = Checked<ast::Identifier>(node.left->value).name;
        Value source = Eval(node.right);
        switch (source.Kind()) {
            case ValueKind::Range:
                return LoopBinding { std::move(variable), source.Get<Range>() };
            case ValueKind::BoolArray:
                return LoopBinding { std::move(variable), source.Get<BoolArray>() };
            case ValueKind::IntArray:
                return LoopBinding { std::move(variable), source.Get<IntArray>() };
            case ValueKind::FloatArray:
                return LoopBinding { std::move(variable), source.Get<FloatArray>() };
            default:
                throw SyntaxError("Invalid IN operation");
        }
    }

    Value operator()(const ast::RangeNode& node) const {
        auto [left, right] = Operands(node);
        if (!left.Holds<std::int32_t>() || !right.Holds<std::int32_t>()) {
            throw SyntaxError("Invalid range");
        }
        return Range { left.Get<std::int32_t>(), right.Get<std::int32_t>() };
    }

    // Unlike the truth rule elsewhere, "!" tests for the integer 0.
    Value operator()(const ast::NotNode& node) const {
        Value operand = Eval(node.operand);
        if (!operand.Holds<std::int32_t>()) {
            throw SyntaxError("Invalid NOT operation");
        }
        return static_cast<std::int32_t>(operand.Get<std::int32_t>() == 0);
    }

  private:
    Value Eval(const ast::NodePtr& node) const { return Evaluator::Evaluate(mEngine, node); }

    std::pair<Value, Value> Operands(const ast::BinaryNode& node) const {
        Value left = Eval(node.left);
        Value right = Eval(node.right);
        return { std::move(left), std::move(right) };
    }

    static void CheckLogicOperands(const Value& left, const Value& right) {
        if (left.Holds<float>() || right.Holds<float>()) {
            throw SyntaxError("Invalid AND operation, float are not supported");
        }
    }

    Engine& mEngine;
};

} // namespace

bool IsTrue(const Value& value) {
    return value.Holds<std::int32_t>() && value.Get<std::int32_t>() == 1;
}

Value Evaluator::Evaluate(Engine& engine, const ast::NodePtr& node) {
    if (!node) {
        return static_cast<std::int32_t>(0);
    }
    engine.CountSteps(1);
    Value value = std::visit(ExpressionVisitor(engine), node->value);
    if (value.Holds<std::string>()) {
        engine.CountSteps(value.Get<std::string>().size() / kStringBytesPerStep);
    }
    return value;
}

} // namespace tamsel
