#pragma once
// Helpers shared by the template library's tests: evaluating one expression,
// rendering a body, and catching an expected error to read its message.
#include "tamsel/Engine.h"
#include "tamsel/Evaluator.h"
#include "tamsel/Parser.h"

#include <gtest/gtest.h>

#include <string>

namespace tamseltest {

inline tamsel::Value Eval(tamsel::Engine& engine, const std::string& expression) {
    return tamsel::Evaluator::Evaluate(engine, tamsel::ParseExpression(expression));
}

// The raw output of rendering body (no header, no line normalisation).
inline std::string RenderBody(tamsel::Engine& engine, const std::string& body) {
    std::shared_ptr<tamsel::Node> root = engine.ParseBlocks(body);
    try {
        engine.Render(tamsel::GetChildren(*root));
    } catch (...) {
        tamsel::ReleaseTree(root);
        throw;
    }
    tamsel::ReleaseTree(root);
    return engine.output.str();
}

// The message of the Error that f raises; a test failure when it raises none.
template <typename Error, typename F> std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no error raised";
    return "";
}

} // namespace tamseltest
