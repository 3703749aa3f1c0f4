#pragma once
// The command console: named commands with described arguments, run from text
// lines that the console window or a key binding hands in.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corran {

class Console;

struct CommandArgument {
    // The argument's name in usage texts ("varName").
    std::string description;
    // A code for the kind of value; the console does not read it.
    int32_t kind = 0;
    bool optional = false;
};

// Called with the console, the words of the line (the command name first) and the
// output text to append to (null when the caller wants none); answers 0 for success.
using CommandHandler = std::function<int32_t(std::shared_ptr<Console> console, const std::vector<std::string>& words,
                                             std::string* output)>;

struct ConsoleCommand {
    CommandHandler handler;
    std::string help;
    std::vector<CommandArgument> arguments;
};

class Console {
  public:
    Console();
    ~Console();

    // A name already registered keeps its command; the new one is dropped with a warning.
    void AddCommand(const std::string& name, ConsoleCommand command);
    bool HasCommand(const std::string& name);
    // Throws std::out_of_range ("Command not found: " and the name) for a name not registered.
    ConsoleCommand& GetCommand(const std::string& name);
    // Every command, by ascending name.
    std::map<std::string, ConsoleCommand>& GetCommands();
    // "<name> " for each required and "[name] " for each optional argument, in order.
    std::string FormatArguments(const ConsoleCommand& command);
    // FormatArguments of the named command; throws like GetCommand.
    std::string GetCommandHelp(const std::string& name);
    // Splits the line at every space and calls the handler of the first word with the
    // context's console. Answers the handler's result, and 0 when no command has that
    // name (ask HasCommand to tell the two apart). output may be null.
    int32_t Run(const std::string& line, std::string* output);

  private:
    std::map<std::string, ConsoleCommand> mCommands;
};

} // namespace Corran
