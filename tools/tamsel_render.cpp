// Renders a shader template with a context read from a JSON object, for checking
// templates by hand:
//
//     tamsel-render TEMPLATE [CONTEXT.json]
//
// Context values: integers, booleans (0 or 1), floats, strings, and rectangular
// nested arrays of booleans, integers or numbers (bool, int or float array views).
// Includes are read from files relative to the template's folder.
#include "tamsel/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
#include <sstream>
#include <stdexcept>

namespace {

// Turns a template and an optional JSON object into rendered text on stdout. ReadContext converts
// each member to an engine value, and arrays go through ShapeOf and CollectLeaves before
// ArrayValue picks one element type for them. Array values are only views, so their elements live
// in an ArrayStore that main keeps until rendering is over. The include folder is a global because
// LoadInclude is given nothing but the include's path, and main sets it before processing.
// Failures travel as exceptions to main, which reports them and returns 1.
std::filesystem::path gIncludeRoot;

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are in the file. An empty file gives an empty string,
    // not nullopt.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::optional<std::string> LoadInclude(const std::string& path) {
    return ReadFile(gIncludeRoot / path);
}

// Element storage for the array views; the views point into it while the engine runs.
struct ArrayStore {
    // Plain bool arrays are used because std::vector<bool> packs its elements and has no bool
    // pointer to give to a view. The lists leave earlier entries in place as more arrays are
    // added.
    std::list<std::unique_ptr<bool[]>> bools;
    std::list<std::vector<std::int32_t>> ints;
    std::list<std::vector<float>> floats;
};

// The extents of a nested array, read along its first elements.
std::vector<std::uint64_t> ShapeOf(const nlohmann::json& array) {
    std::vector<std::uint64_t> shape;
    // [[1,2,3],[4,5,6]] gives {2, 3}. Only first elements are followed, so uneven arrays are left
    // for CollectLeaves to find.
    for (const nlohmann::json* level = &array; level->is_array(); level = &level->front()) {
        shape.push_back(level->size());
        // An empty level ends the shape with 0, as front() must not be called on it: [[],[]] gives
        // {2, 0}.
        if (level->empty()) {
            break;
        }
    }
    return shape;
}

// The leaves of a nested array in row-major order, checking that it has the given shape.
void CollectLeaves(const nlohmann::json& array, std::size_t depth, const std::vector<std::uint64_t>& shape,
                   std::vector<const nlohmann::json*>& leaves) {
    // Catches uneven lengths: [[1,2],[3]] has shape {2, 2}, and its second row has size 1.
    if (array.size() != shape[depth]) {
        throw std::runtime_error("arrays must be rectangular");
    }
    const bool inner = depth + 1 < shape.size();
    for (const nlohmann::json& item : array) {
        // Items must be arrays above the last level and plain values on it, so both [[1],2] and
        // [1,[2]] are refused.
        if (item.is_array() != inner) {
            throw std::runtime_error("arrays must be rectangular");
        }
        if (inner) {
            CollectLeaves(item, depth + 1, shape, leaves);
        } else {
            leaves.push_back(&item);
        }
    }
}

tamsel::Value ArrayValue(const nlohmann::json& array, ArrayStore& store) {
    const std::vector<std::uint64_t> shape = ShapeOf(array);
    std::vector<const nlohmann::json*> leaves;
    CollectLeaves(array, 0, shape, leaves);
    const auto all = [&](auto test) { return std::all_of(leaves.begin(), leaves.end(), test); };
    // all() is true for no leaves, so the extra test sends an empty array on to the integer case:
    // [] becomes an IntArray of shape {0}.
    if (!leaves.empty() && all([](const nlohmann::json* leaf) { return leaf->is_boolean(); })) {
        auto& elements = store.bools.emplace_back(std::make_unique<bool[]>(leaves.size()));
        for (std::size_t i = 0; i < leaves.size(); i++) {
            elements[i] = leaves[i]->get<bool>();
        }
        return tamsel::BoolArray { elements.get(), shape };
    }
    // Must precede the float case, because is_number is true for integers as well. [1, 2] stays
    // integer, while [1, 2.5] becomes floats 1.0 and 2.5.
    if (all([](const nlohmann::json* leaf) { return leaf->is_number_integer(); })) {
        auto& elements = store.ints.emplace_back();
        for (const nlohmann::json* leaf : leaves) {
            elements.push_back(leaf->get<std::int32_t>());
        }
        // The pointer is taken after the last push_back, since growing the vector may move its
        // elements.
        return tamsel::IntArray { elements.data(), shape };
    }
    if (all([](const nlohmann::json* leaf) { return leaf->is_number(); })) {
        auto& elements = store.floats.emplace_back();
        for (const nlohmann::json* leaf : leaves) {
            elements.push_back(leaf->get<float>());
        }
        return tamsel::FloatArray { elements.data(), shape };
    }
    throw std::runtime_error("array elements must be all booleans or all numbers");
}

tamsel::Context ReadContext(const nlohmann::json& object, ArrayStore& store) {
    if (!object.is_object()) {
        throw std::runtime_error("the context must be a JSON object");
    }
    tamsel::Context context;
    for (const auto& [name, item] : object.items()) {
        try {
            if (item.is_boolean()) {
                // A single boolean becomes 0 or 1, while an array of booleans keeps its type.
                context[name] = static_cast<std::int32_t>(item.get<bool>());
            } else if (item.is_number_integer()) {
                context[name] = item.get<std::int32_t>();
            } else if (item.is_number()) {
                context[name] = item.get<float>();
            } else if (item.is_string()) {
                context[name] = item.get<std::string>();
            } else if (item.is_array()) {
                context[name] = ArrayValue(item, store);
            } else {
                // Reached by null and by nested objects.
                throw std::runtime_error("unsupported value");
            }
        } catch (const std::exception& error) {
            // Puts the member's name before the reason, as in: context value "size": arrays must
            // be rectangular.
            throw std::runtime_error("context value \"" + name + "\": " + error.what());
        }
    }
    return context;
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: tamsel-render TEMPLATE [CONTEXT.json]\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // A leading '-' is taken for an unknown option; a file with such a name can be given as
    // "./-name".
    if (argc < 2 || argc > 3 || argv[1][0] == '-' || (argc == 3 && argv[2][0] == '-')) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const std::filesystem::path templatePath = argv[1];
        const std::optional<std::string> text = ReadFile(templatePath);
        if (!text) {
            throw std::runtime_error("cannot read " + templatePath.string());
        }
        // Declared before the engine so that it is destroyed after it, and the views in the
        // context stay valid for the engine's whole life.
        ArrayStore store;
        tamsel::Engine engine;
        if (argc == 3) {
            const std::optional<std::string> json = ReadFile(argv[2]);
            if (!json) {
                throw std::runtime_error(std::string("cannot read ") + argv[2]);
            }
            engine.SetContext(ReadContext(nlohmann::json::parse(*json), store));
        }
        // For a template named without a folder this is empty, and includes are then looked up in
        // the working directory.
        gIncludeRoot = templatePath.parent_path();
        engine.Load(*text);
        engine.includeLoader = &LoadInclude;
        // Nothing is written until Process returns, so a template that throws leaves stdout empty.
        std::cout << engine.Process();
    } catch (const std::exception& error) {
        std::cerr << "tamsel-render: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
