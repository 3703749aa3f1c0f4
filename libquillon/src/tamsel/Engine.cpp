#include "tamsel/Engine.h"

#include "tamsel/CharClass.h"
#include "tamsel/Errors.h"
#include "tamsel/SharedTrees.h"

#include <locale>
#include <vector>

namespace tamsel {

namespace {

// Every line trimmed of spaces at both ends, empty lines dropped, each ended by "\n".
std::string NormaliseLines(const std::string& text) {
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && IsSpace(text[first])) {
            first++;
        }
        while (last > first && IsSpace(text[last - 1])) {
            last--;
        }
        if (last > first) {
            result.append(text, first, last - first);
            result += '\n';
        }
        start = end + 1;
    }
    return result;
}

// Dismantles a block tree when it goes out of scope, also when rendering fails.
class TreeRelease {
  public:
    explicit TreeRelease(std::shared_ptr<Node>& root) : mRoot(root) {}
    ~TreeRelease() { ReleaseTree(mRoot); }
    TreeRelease(const TreeRelease&) = delete;
    TreeRelease& operator=(const TreeRelease&) = delete;

  private:
    std::shared_ptr<Node>& mRoot;
};

} // namespace

Engine::Engine() {
    // Numbers are written the same whatever the process locale.
    output.imbue(std::locale::classic());
}

void Engine::SetContext(const Context& map) {
    static const char* const kReserved[][2] = {
        { "@if", "Reserved keyword if" },         { "@else", "Reserved keyword else" },
        { "@elseif", "Reserved keyword elseif" }, { "@for", "Reserved keyword for" },
        { "@end", "Reserved keyword end" },       { "@tamsel", "Reserved keyword tamsel" },
    };
    for (const auto& [name, message] : kReserved) {
        if (map.contains(name)) {
            throw SyntaxError(message);
        }
    }
    if (&map != &context) {
        context = map;
    }
}

void Engine::Load(const std::string& text) {
    body = ParseHeader(text);
}

std::string Engine::Process() {
    if (const auto shared = FindSharedTree(body)) {
        CountSteps(shared->parseSteps);
        Render(GetChildren(*shared->root));
        return NormaliseLines(output.str());
    }
    const std::uint64_t stepsBefore = steps;
    bool contextFree = false;
    std::shared_ptr<Node> root = ParseBlocks(body, contextFree);
    if (contextFree) {
        const auto shared = ShareTree(body, std::move(root), steps - stepsBefore);
        Render(GetChildren(*shared->root));
        return NormaliseLines(output.str());
    }
    {
        TreeRelease release(root);
        Render(GetChildren(*root));
    }
    return NormaliseLines(output.str());
}

Value* CallHostFunction(HostFunction function, void* const* arguments, std::size_t count) {
    if (function == nullptr || count == 0 || count > kMaxHostArguments + 1) {
        return nullptr;
    }
    std::vector<Value*> values;
    for (std::size_t i = 1; i < count; i++) {
        values.push_back(static_cast<Value*>(arguments[i]));
    }
    return function(static_cast<Engine*>(arguments[0]), values);
}

} // namespace tamsel
