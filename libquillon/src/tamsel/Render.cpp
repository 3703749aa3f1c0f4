#include "tamsel/Engine.h"
#include "tamsel/Errors.h"
#include "tamsel/Evaluator.h"

namespace tamsel {

namespace {

// Integers in decimal, floats in the stream's default notation (six significant
// digits, 1e+06 past the fixed range), strings unchanged, none as nothing.
void Write(std::ostream& output, const Value& value) {
    switch (value.Kind()) {
        case ValueKind::Integer:
            output << value.Get<std::int32_t>();
            break;
        case ValueKind::Float:
            output << static_cast<double>(value.Get<float>());
            break;
        case ValueKind::String:
            output << value.Get<std::string>();
            break;
        case ValueKind::None:
            break;
        default:
            throw SyntaxError("Unsupported type");
    }
}

} // namespace

void Engine::CountLoopPass() {
    if (++loopPasses > kMaxLoopPasses) {
        throw RuntimeError("Template runs more than 65536 loop passes");
    }
}

void Engine::CountSteps(std::uint64_t count) {
    steps += count;
    if (steps > kMaxEvaluationSteps) {
        throw RuntimeError("Template takes more than 1048576 evaluation steps");
    }
}

void Engine::Render(const std::shared_ptr<NodeList>& children) {
    for (const std::shared_ptr<Node>& node : *children) {
        CountSteps(1);
        if (static_cast<std::size_t>(output.tellp()) > kMaxOutputBytes) {
            throw RuntimeError("Template output exceeds 4 MiB");
        }
        if (const TextBlock* text = std::get_if<TextBlock>(&node->data)) {
            output << text->text;
        } else if (const CodeBlock* code = std::get_if<CodeBlock>(&node->data)) {
            Write(output, Evaluator::Evaluate(*this, code->expression));
        } else if (const IfBlock* block = std::get_if<IfBlock>(&node->data)) {
            if (IsTrue(Evaluator::Evaluate(*this, block->condition))) {
                Render(block->children);
                continue;
            }
            bool taken = false;
            for (const std::shared_ptr<Node>& entry : block->elseIfs) {
                const ElseIfBlock& elseIf = std::get<ElseIfBlock>(entry->data);
                if (IsTrue(Evaluator::Evaluate(*this, elseIf.condition))) {
                    Render(elseIf.children);
                    taken = true;
                    break;
                }
            }
            if (!taken && block->elseBlock) {
                Render(std::get<ElseBlock>(block->elseBlock->data).children);
            }
        } else if (const ForBlock* loop = std::get_if<ForBlock>(&node->data)) {
            const Value header = Evaluator::Evaluate(*this, loop->header);
            const LoopBinding& binding = header.Get<LoopBinding>();
            if (const Range* range = std::get_if<Range>(&binding.source)) {
                // Bounds compare as unsigned numbers, but a range that ends below its
                // start runs no pass rather than wrapping round.
                if (range->end >= range->start) {
                    const auto end = static_cast<std::uint64_t>(range->end);
                    for (auto i = static_cast<std::uint64_t>(range->start); i < end; i++) {
                        CountLoopPass();
                        context[binding.variable] = static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
                        Render(loop->children);
                    }
                }
            } else if (const BoolArray* bools = std::get_if<BoolArray>(&binding.source)) {
                RenderFor(*loop, binding.variable, *bools);
            } else if (const IntArray* ints = std::get_if<IntArray>(&binding.source)) {
                RenderFor(*loop, binding.variable, *ints);
            } else {
                RenderFor(*loop, binding.variable, std::get<FloatArray>(binding.source));
            }
            // The name is gone afterwards, even when it held a value before the loop.
            context.erase(binding.variable);
        }
    }
}

template <typename T> void Engine::RenderFor(const ForBlock& block, const std::string& variable, const Array<T>& view) {
    const std::uint64_t count = view.shape.empty() ? 0 : view.shape[0];
    for (std::uint64_t i = 0; i < count; i++) {
        CountLoopPass();
        context[variable] = ElementValue(view.element(static_cast<std::int32_t>(i)));
        Render(block.children);
    }
}

template void Engine::RenderFor<bool>(const ForBlock&, const std::string&, const BoolArray&);
template void Engine::RenderFor<std::int32_t>(const ForBlock&, const std::string&, const IntArray&);
template void Engine::RenderFor<float>(const ForBlock&, const std::string&, const FloatArray&);

} // namespace tamsel
