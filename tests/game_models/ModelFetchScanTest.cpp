// Every model the game draws comes through the checked model fetch: model_draw draws
// no other, so a model fetched with the plain asset fetch and handed to it would
// silently never show. The game's sources are read for such a pairing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProjectPaths.h"

namespace {

// The names (the last part of each target: `s.jet` gives `jet`) that the text assigns
// from the plain fetch.
std::set<std::string> PlainFetchTargets(const std::string& text) {
    static const std::regex assigned(R"(([A-Za-z_][\w\.\[\]>-]*)\s*=\s*(?:static_cast<[^;]*>\()?asset_fetch\()");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), assigned); it != std::sregex_iterator(); ++it) {
        static const std::regex lastPart(R"(([A-Za-z_]\w*)(?:\[[^\]]*\])*$)");
        std::smatch part;
        const std::string target = (*it)[1];
        if (std::regex_search(target, part, lastPart)) {
            names.insert(part[1]);
        }
    }
    return names;
}

// The lines of model_draw calls whose arguments name a plain fetch or make one.
std::vector<int> PlainFetchesDrawn(const std::string& text) {
    std::vector<int> lines;
    // Only a text that draws a model and fetches plainly can pair the two.
    if (text.find("model_draw") == std::string::npos || text.find("asset_fetch(") == std::string::npos) {
        return lines;
    }
    const std::set<std::string> names = PlainFetchTargets(text);
    static const std::regex call(R"(\bmodel_draw\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
        const size_t open = static_cast<size_t>(it->position() + it->length());
        size_t close = open;
        for (int depth = 1; close < text.size() && depth > 0; close++) {
            depth += text[close] == '(' ? 1 : text[close] == ')' ? -1 : 0;
        }
        const std::string arguments = text.substr(open, close - open);
        bool plain = arguments.find("asset_fetch(") != std::string::npos;
        for (const std::string& name : names) {
            plain = plain || std::regex_search(arguments, std::regex("\\b" + name + "\\b"));
        }
        if (plain) {
            lines.push_back(1 + static_cast<int>(std::count(text.begin(), text.begin() + it->position(), '\n')));
        }
    }
    return lines;
}

TEST(ModelFetchScanTest, TheScanFindsAPlainFetchHandedToTheModelDraw) {
    const std::string fetchedThenDrawn = "void Start(S& s) {\n    s.jetModel = asset_fetch(kJet);\n}\n"
                                         "void Draw(S& s) {\n    model_draw(gfx, mtx, &at, &turn, 1.0f, nullptr, s.jetModel);\n}\n";
    EXPECT_EQ(PlainFetchesDrawn(fetchedThenDrawn), std::vector<int> { 5 });
    EXPECT_EQ(PlainFetchesDrawn("model_draw(gfx, mtx, &at, nullptr, 1.0f, nullptr, asset_fetch(7));"),
              std::vector<int> { 1 });
    const std::string checked = "void Start(S& s) {\n    s.jetModel = asset_fetch_model(kJet);\n}\n"
                                "void Draw(S& s) {\n    model_draw(gfx, mtx, &at, &turn, 1.0f, nullptr, s.jetModel);\n}\n";
    EXPECT_TRUE(PlainFetchesDrawn(checked).empty());
}

TEST(ModelFetchScanTest, NoGameSourceHandsThePlainFetchToTheModelDraw) {
    size_t scanned = 0;
    std::string offenders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(qztest::SourcePath()) + "/src")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        scanned++;
        for (int line : PlainFetchesDrawn(text.str())) {
            offenders += entry.path().string() + ":" + std::to_string(line) + "\n";
        }
    }
    EXPECT_GT(scanned, 100u) << "the game's sources were not found";
    EXPECT_EQ(offenders, "") << "models drawn from the plain fetch (use asset_fetch_model)";
}

} // namespace
