/*
 * Keeps the console's commands in a map by name and runs typed lines against it. Run splits a line
 * at spaces, looks up the first word and hands all the words to that command's handler. Help text
 * is put together from the command's argument list on request.
 */
#include "corran/debug/Console.h"

#include "corran/Context.h"
#include "corran/utils/StringHelper.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace Corran {

Console::Console() = default;

Console::~Console() {
    SPDLOG_TRACE("destruct console");
}

// The first command under a name stays; a later one is logged and dropped.
void Console::AddCommand(const std::string& name, ConsoleCommand command) {
    if (HasCommand(name)) {
        SPDLOG_WARN("Attempting to add command {} that already exists", name);
        return;
    }
    mCommands.emplace(name, std::move(command));
}

bool Console::HasCommand(const std::string& name) {
    return mCommands.contains(name);
}

// Throws for an unknown name, and GetCommandHelp lets that exception through. The reference stays
// valid when other commands are added, as map elements do not move.
ConsoleCommand& Console::GetCommand(const std::string& name) {
    const auto found = mCommands.find(name);
    if (found == mCommands.end()) {
        throw std::out_of_range("Command not found: " + name);
    }
    return found->second;
}

std::map<std::string, ConsoleCommand>& Console::GetCommands() {
    return mCommands;
}

// Optional arguments go in square brackets, required ones in angle brackets. Each is followed by a
// space, the last one too.
std::string Console::FormatArguments(const ConsoleCommand& command) {
    std::string usage;
    for (const CommandArgument& argument : command.arguments) {
        usage += StringHelper::Sprintf(argument.optional ? "[%s] " : "<%s> ", argument.description.c_str());
    }
    return usage;
}

std::string Console::GetCommandHelp(const std::string& name) {
    return FormatArguments(GetCommand(name));
}

// An empty line and an unknown command also return 0, so the result alone does not tell them from
// a handler that returned 0.
int32_t Console::Run(const std::string& line, std::string* output) {
    const std::vector<std::string> words = StringHelper::Split(line, " ");
    if (words.empty()) {
        SPDLOG_INFO("Could not parse command: {}", line);
        return 0;
    }
    const auto found = mCommands.find(words[0]);
    if (found == mCommands.end()) {
        SPDLOG_INFO("Command handler not found: {}", words[0]);
        return 0;
    }

    Context* context = Context::GetInstance();
    // The command's name is still words[0], so the handler finds its arguments from index 1.
    const int32_t result = found->second.handler(context != nullptr ? context->GetConsole() : nullptr, words, output);
    if (output != nullptr) {
        SPDLOG_INFO("Command \"{}\" returned {} with output: {}", line, result, *output);
    } else {
        SPDLOG_INFO("Command \"{}\" returned {}", line, result);
    }
    return result;
}

} // namespace Corran
