// The console's built-in commands and its key bindings.
#include "corran/window/gui/ConsoleWindow.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/debug/Console.h"
#include "corran/utils/StringHelper.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"

#include <SDL2/SDL_keyboard.h>
#include <nlohmann/json.hpp>

#include <cinttypes>
#include <limits>
#include <stdexcept>

namespace Corran {

namespace {

// Top-level keys of the configuration's JSON. Each holds an array of objects with a "key" name
// plus a "command" or a "variable"; SaveBindings and LoadBindings must agree on these names, and
// changing one leaves bindings already saved unread.
constexpr const char* kKeyBindingsKey = "ConsoleKeyBindings";
constexpr const char* kToggleBindingsKey = "ConsoleToggleBindings";

std::shared_ptr<ConsoleVariable> ContextConsoleVariables() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetConsoleVariables() : nullptr;
}

// Null when any step is missing, and also when the window registered as "Console" is of another
// type, because of the dynamic cast.
std::shared_ptr<ConsoleWindow> FindConsoleWindow() {
    auto* context = Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    return gui != nullptr ? std::dynamic_pointer_cast<ConsoleWindow>(gui->GetGuiWindow("Console")) : nullptr;
}

// Commands may be run without an output string; their messages are then dropped and only the
// result code remains.
void Output(std::string* output, const std::string& text) {
    if (output != nullptr) {
        *output += text;
    }
}

const char* KeyName(int32_t key) {
    // SDL returns an empty string, not null, for a scancode without a name, so callers can build a
    // std::string from it directly.
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

// What a binding command works on: the console window and the key its second word
// names. Without them the failure is in output and result.
struct BindingTarget {
    std::shared_ptr<ConsoleWindow> window;
    int32_t key = -1;
    int32_t result = 1;
};

BindingTarget FindBindingTarget(const std::vector<std::string>& words, size_t wordsNeeded, const char* tooFew,
                                const char* commandName, std::string* output) {
    BindingTarget target;
    // The count includes the command word: "bind F5" is two words and fails where three are
    // needed. This check comes first because words[1] is read below, so wordsNeeded must be at
    // least 2.
    if (words.size() < wordsNeeded) {
        Output(output, tooFew);
        return target;
    }
    const auto window = FindConsoleWindow();
    if (window == nullptr) {
        Output(output, std::string("A console window is necessary for ") + commandName);
        return target;
    }
    target.key = ConsoleWindow::FindKey(words[1]);
    if (target.key < 0) {
        // A key word that names no key is refused rather than reported as a success.
        Output(output, "Unknown key '" + words[1] + "'");
        return target;
    }
    target.window = window;
    return target;
}

// An empty list leaves no block behind.
void StoreBindingBlock(Config& config, const char* key, nlohmann::json list) {
    if (list.empty()) {
        config.EraseBlock(key);
    } else {
        config.SetBlock(key, std::move(list));
    }
}

enum class ValueKind { Text, Integer, Fraction };

// Reads characters until one is neither a digit nor a dot, and a dot outweighs digits. "42" stays
// Integer; "1.5" goes Integer, then Fraction, and the 5 does not turn it back. "abc" stops at once
// as Text, and an empty value is Text too.
ValueKind ClassifyValue(const std::string& value) {
    ValueKind kind = ValueKind::Text;
    for (const char c : value) {
        if (c == '.') {
            kind = ValueKind::Fraction;
        } else if (c >= '0' && c <= '9') {
            if (kind != ValueKind::Fraction) {
                kind = ValueKind::Integer;
            }
        } else {
            break;
        }
    }
    return kind;
}

// Stores the value by its form; false when its number cannot be read.
bool SetVariableFromText(ConsoleVariable& cvars, const char* name, const std::string& value) {
    // std::stoull, std::stof and std::stoi throw std::invalid_argument or std::out_of_range, both
    // of them logic errors. A lone "#" or an integer like 99999999999 therefore ends in false
    // instead of an exception leaving the command.
    try {
        if (!value.empty() && value[0] == '#') {
            const unsigned long long rgba = std::stoull(value.substr(1), nullptr, 16);
            // The wider type lets a number of more than 32 bits be seen and refused here, rather
            // than losing its top digits in the casts below.
            if (rgba > std::numeric_limits<uint32_t>::max()) {
                return false;
            }
            // Red is the highest byte and alpha the lowest: "#11223344" gives r 0x11, g 0x22, b
            // 0x33 and a 0x44. Each cast keeps the low eight bits of the shifted number.
            cvars.SetColor(name, ColorRGBA { static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                                             static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba) });
            return true;
        }
        switch (ClassifyValue(value)) {
            case ValueKind::Fraction:
                cvars.SetFloat(name, std::stof(value));
                break;
            case ValueKind::Integer:
                cvars.SetInteger(name, std::stoi(value));
                break;
            case ValueKind::Text:
                cvars.SetString(name, value.c_str());
                break;
        }
        return true;
    } catch (const std::logic_error&) {
        return false;
    }
}

} // namespace

// Compares without regard to case and returns the lowest scancode that matches, or -1. Unnamed
// scancodes are skipped, so an empty word finds nothing instead of the first of them.
int32_t ConsoleWindow::FindKey(const std::string& word) {
    const std::string wanted = ToLower(word);
    for (int32_t key = 0; key < SDL_NUM_SCANCODES; key++) {
        const char* name = KeyName(key);
        if (name[0] != '\0' && ToLower(name) == wanted) {
            return key;
        }
    }
    return -1;
}

void ConsoleWindow::RegisterCommands() {
    auto* context = Context::GetInstance();
    const auto console = context != nullptr ? context->GetConsole() : nullptr;
    if (console == nullptr) {
        return;
    }
    // Marks each argument as required text: HelpCommand prints kind 0 as Text. The commands still
    // check their own word counts.
    const auto text = [](const char* info) { return CommandArgument { info, 0, false }; };
    console->AddCommand("set", { SetVariableCommand, "Sets a console variable.", { text("varName"), text("varValue") } });
    console->AddCommand("get", { GetVariableCommand, "Gets a console variable", { text("varName") } });
    console->AddCommand("help", { HelpCommand, "Shows all the commands", {} });
    console->AddCommand("clear", { ClearCommand, "Clear the console history", {} });
    console->AddCommand("unbind", { UnbindCommand, "Unbinds a key", { text("key") } });
    console->AddCommand("bind", { BindCommand, "Binds key to commands", { text("key"), text("cmd") } });
    console->AddCommand("bind-toggle", { BindToggleCommand, "Bind key as a bool toggle", { text("key"), text("cmd") } });
}

int32_t ConsoleWindow::SetVariableCommand(std::shared_ptr<Console>, const std::vector<std::string>& words,
                                          std::string* output) {
    // The first word is the command itself, so "set name value" makes three. Words after the value
    // are ignored.
    if (words.size() < 3) {
        Output(output, "Not enough arguments.");
        return 1;
    }
    const auto cvars = ContextConsoleVariables();
    if (cvars == nullptr) {
        return 1;
    }
    if (!SetVariableFromText(*cvars, words[1].c_str(), words[2])) {
        Output(output, "Could not read the value " + words[2]);
        return 1;
    }
    // Reached only after the value was stored, so a refused value causes no save.
    cvars->Save();
    return 0;
}

int32_t ConsoleWindow::GetVariableCommand(std::shared_ptr<Console>, const std::vector<std::string>& words,
                                          std::string* output) {
    if (words.size() < 2) {
        Output(output, "Not enough arguments.");
        return 1;
    }
    const auto cvars = ContextConsoleVariables();
    const auto cvar = cvars != nullptr ? cvars->Get(words[1].c_str()) : nullptr;
    const char* name = words[1].c_str();
    if (cvar == nullptr) {
        Output(output, StringHelper::Sprintf("[QLN] Could not find variable %s", name));
        // Not counted as a failure: with 0, Dispatch prints this message as plain information,
        // without an error code or usage line.
        return 0;
    }
    switch (cvar->Type) {
        case CVarType::Integer:
            Output(output, StringHelper::Sprintf("[QLN] Variable %s is %i", name, cvar->Value.Integer));
            return 0;
        case CVarType::Float:
            Output(output, StringHelper::Sprintf("[QLN] Variable %s is %f", name, cvar->Value.Float));
            return 0;
        case CVarType::String:
            Output(output, StringHelper::Sprintf("[QLN] Variable %s is %s", name, cvar->Value.String));
            return 0;
        case CVarType::Color: {
            const ColorRGBA c = cvar->Value.Color;
            const uint32_t word = static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) |
                                  (static_cast<uint32_t>(c.b) << 16) | (static_cast<uint32_t>(c.a) << 24);
            Output(output, StringHelper::Sprintf("[QLN] Variable %s is %08" PRIX32, name, word));
            return 0;
        }
        default:
            Output(output, StringHelper::Sprintf("[QLN] Loaded CVar with unsupported type: %d",
                                                 static_cast<int32_t>(cvar->Type)));
            return 1;
    }
}

int32_t ConsoleWindow::HelpCommand(std::shared_ptr<Console> console, const std::vector<std::string>&,
                                   std::string* output) {
    // The text is all this command produces, so a missing output string is a failure here, unlike
    // in the other commands.
    if (output == nullptr || console == nullptr) {
        return 1;
    }
    *output += "Commands:";
    for (const auto& [name, command] : console->GetCommands()) {
        *output += "\n - " + name + ": " + command.help;
        if (command.arguments.empty()) {
            continue;
        }
        *output += "\n   - Arguments:";
        for (const CommandArgument& argument : command.arguments) {
            *output += "\n     - Info=" + argument.description;
            *output += argument.kind == 1 ? " Type=Number" : argument.kind == 0 ? " Type=Text" : " Type=Unknown";
            if (argument.optional) {
                *output += " [Optional]";
            }
        }
    }
    return 0;
}

int32_t ConsoleWindow::ClearCommand(std::shared_ptr<Console>, const std::vector<std::string>&, std::string* output) {
    const auto window = FindConsoleWindow();
    if (window == nullptr) {
        Output(output, "A console window is necessary for Clear");
        return 1;
    }
    // Empties the channel on display. Dispatch has already added the echo of the command to the
    // Console channel, so when that one is shown the echo goes as well.
    window->ClearChannel(window->mCurrentChannel);
    return 0;
}

int32_t ConsoleWindow::BindCommand(std::shared_ptr<Console>, const std::vector<std::string>& words,
                                   std::string* output) {
    const auto [window, key, failure] = FindBindingTarget(words, 3, "Not enough arguments", "Bind", output);
    if (window == nullptr) {
        return failure;
    }
    // Joins the words after the key back into one command line, each followed by a space: "bind F5
    // set gFoo 1" stores "set gFoo 1 ". A line already bound to the key is replaced.
    std::string line;
    for (size_t i = 2; i < words.size(); i++) {
        line += words[i] + " ";
    }
    window->mKeyBindings[key] = line;
    window->SaveBindings();
    Output(output, "Binding '" + words[1] + " to " + line);
    return 0;
}

int32_t ConsoleWindow::BindToggleCommand(std::shared_ptr<Console>, const std::vector<std::string>& words,
                                         std::string* output) {
    const auto [window, key, failure] = FindBindingTarget(words, 3, "Missing arguments", "BindToggle", output);
    if (window == nullptr) {
        return failure;
    }
    // Kept apart from the command bindings, so one key can have both, and UpdateElement then runs
    // both. Only the variable's name is stored; its value is looked up at each press.
    window->mToggleBindings[key] = words[2];
    window->SaveBindings();
    window->AppendInfo("Binding toggle '%s' to %s", words[1].c_str(), words[2].c_str());
    return 0;
}

int32_t ConsoleWindow::UnbindCommand(std::shared_ptr<Console>, const std::vector<std::string>& words,
                                     std::string* output) {
    const auto [window, key, failure] = FindBindingTarget(words, 2, "Not enough arguments", "Unbind", output);
    if (window == nullptr) {
        return failure;
    }
    bool removed = false;
    // The key may be in either map or in both, so both are searched. Each message is built before
    // the erase, because found->second is gone afterwards.
    if (const auto found = window->mKeyBindings.find(key); found != window->mKeyBindings.end()) {
        Output(output, "Unbound '" + words[1] + " from " + found->second);
        window->mKeyBindings.erase(found);
        removed = true;
    }
    if (const auto found = window->mToggleBindings.find(key); found != window->mToggleBindings.end()) {
        Output(output, (removed ? "\n" : "") + std::string("Unbound toggle '") + words[1] + " from " + found->second);
        window->mToggleBindings.erase(found);
        removed = true;
    }
    // Nothing changed, so the configuration is left alone and the command still succeeds.
    if (!removed) {
        Output(output, "Nothing bound to '" + words[1]);
        return 0;
    }
    window->SaveBindings();
    return 0;
}

void ConsoleWindow::UpdateElement() {
    // ImGui's key state lives in its context, so no key can be queried without one.
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    // A binding may change the maps while it runs: walk copies.
    const auto keyBindings = mKeyBindings;
    for (const auto& [key, line] : keyBindings) {
        // The second argument turns on key repeat, so holding the key down runs the command again
        // and again.
        if (ImGui::IsKeyPressed(key, true)) {
            Dispatch(line);
        }
    }
    const auto toggleBindings = mToggleBindings;
    for (const auto& [key, name] : toggleBindings) {
        if (ImGui::IsKeyPressed(key, true)) {
            const auto cvars = ContextConsoleVariables();
            // A missing variable counts as 0. So 0 or missing becomes 1, and a non-zero value,
            // such as 5, becomes 0.
            const int32_t value = cvars != nullptr ? cvars->GetInteger(name.c_str(), 0) : 0;
            // Goes through the "set" command, so the change is saved, echoed and added to the
            // history like a typed line.
            Dispatch("set " + name + " " + (value == 0 ? "1" : "0"));
        }
    }
}

void ConsoleWindow::SaveBindings() {
    auto* context = Context::GetInstance();
    const auto config = context != nullptr ? context->GetConfig() : nullptr;
    if (config == nullptr) {
        return;
    }
    // Keys are written by name, which LoadBindings turns back into scancodes with FindKey.
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [key, line] : mKeyBindings) {
        keys.push_back({ { "key", KeyName(key) }, { "command", line } });
    }
    nlohmann::json toggles = nlohmann::json::array();
    for (const auto& [key, name] : mToggleBindings) {
        toggles.push_back({ { "key", KeyName(key) }, { "variable", name } });
    }
    // Each block is replaced in place: the configuration only writes its file for
    // the block that changed, so one binding command writes it once. No other thread
    // writes the configuration between these steps.
    const auto lock = config->Lock();
    StoreBindingBlock(*config, kKeyBindingsKey, std::move(keys));
    StoreBindingBlock(*config, kToggleBindingsKey, std::move(toggles));
}

// Entries that name no key, or lack their texts, are passed over.
void ConsoleWindow::LoadBindings() {
    auto* context = Context::GetInstance();
    const auto config = context != nullptr ? context->GetConfig() : nullptr;
    if (config == nullptr) {
        return;
    }
    // Adds to the map without clearing it. When two entries name the same key, the later one wins.
    const auto load = [](const nlohmann::json& entries, const char* field, std::map<int32_t, std::string>& into) {
        if (!entries.is_array()) {
            return;
        }
        for (const auto& entry : entries) {
            // The order of these tests matters: the entry must be an object holding the field
            // before [] may read it, as reading an absent key of a constant JSON object is
            // undefined.
            if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains(field) ||
                !entry[field].is_string()) {
                continue;
            }
            if (const int32_t key = FindKey(entry["key"].get<std::string>()); key >= 0) {
                into[key] = entry[field].get<std::string>();
            }
        }
    };
    const nlohmann::json root = config->GetJsonRoot();
    // value() throws on JSON that is not an object, so this is checked before the blocks are read.
    // An absent block then yields a null value, which load ignores because it is not an array.
    if (!root.is_object()) {
        return;
    }
    load(root.value(kKeyBindingsKey, nlohmann::json()), "command", mKeyBindings);
    load(root.value(kToggleBindingsKey, nlohmann::json()), "variable", mToggleBindings);
}

} // namespace Corran
