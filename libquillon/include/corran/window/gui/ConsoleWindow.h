#pragma once
// The developer console: coloured text lines in named channels, a command line run
// through the context's command registry, history on the arrow keys, command-name
// completion on Tab and the usage of the command being typed. It registers the
// built-in commands and runs the key bindings. Main thread only.
#include "corran/window/gui/GuiWindow.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corran {

class Console;

class ConsoleWindow : public GuiWindow {
  public:
    struct Line {
        std::string text;
        // The logging library's level: 0 trace to 6 off.
        int32_t level = 2;
        std::string channel = "Console";
    };

    ConsoleWindow(const std::string& consoleVariable, const std::string& name);
    ~ConsoleWindow() override;

    void Append(const std::string& channel, int32_t level, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void AppendInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The text as it stands: a "%" is ordinary text.
    void AppendInfoText(const std::string& text);
    void AppendErrorText(const std::string& text);
    void ClearChannel(const std::string& channel);
    // Runs one command line, echoing it and reporting its result in "Console".
    void Dispatch(const std::string& line);

    const std::vector<Line>& GetLines(const std::string& channel);
    const std::string& GetCurrentChannel() const { return mCurrentChannel; }
    const std::vector<std::string>& GetHistory() const { return mHistory; }
    const std::string& GetHint() const { return mHint; }
    const std::vector<std::string>& GetCompletions() const { return mCompletions; }
    bool IsCompletionOpen() const { return mCompletionOpen; }
    const std::map<int32_t, std::string>& GetKeyBindings() const { return mKeyBindings; }
    const std::map<int32_t, std::string>& GetToggleBindings() const { return mToggleBindings; }

    // The key code whose name equals the word, ignoring case; -1 when none.
    static int32_t FindKey(const std::string& word);
    // A copy with every ASCII letter lower-cased.
    static std::string ToLower(std::string s);

    // The built-in command handlers.
    static int32_t SetVariableCommand(std::shared_ptr<Console> console, const std::vector<std::string>& words,
                                      std::string* output);
    static int32_t GetVariableCommand(std::shared_ptr<Console> console, const std::vector<std::string>& words,
                                      std::string* output);
    static int32_t HelpCommand(std::shared_ptr<Console> console, const std::vector<std::string>& words,
                               std::string* output);
    static int32_t ClearCommand(std::shared_ptr<Console> console, const std::vector<std::string>& words,
                                std::string* output);
    static int32_t UnbindCommand(std::shared_ptr<Console> console, const std::vector<std::string>& words,
                                 std::string* output);
    static int32_t BindCommand(std::shared_ptr<Console> console, const std::vector<std::string>& words,
                               std::string* output);
    static int32_t BindToggleCommand(std::shared_ptr<Console> console, const std::vector<std::string>& words,
                                     std::string* output);

  protected:
    void DrawElement() override;
    // Registers the built-in commands and restores the saved key bindings.
    void InitElement() override;
    // Runs the key bindings.
    void UpdateElement() override;

  private:
    static int InputCallback(ImGuiInputTextCallbackData* data);
    int HandleInput(ImGuiInputTextCallbackData* data);
    void AppendLine(const std::string& channel, int32_t level, std::string text);
    void AppendFormatted(const std::string& channel, int32_t level, const char* format, va_list args);
    void DrawCompletions(ImVec2 windowPosition, ImVec2 windowSize, bool& focusInput);
    void DrawContextMenu();
    void DrawToolbar();
    void DrawLines();
    void DrawInputLine(ImVec2 windowPosition, ImVec2 windowSize, bool focusInput);
    void RegisterCommands();
    // The bindings are kept in the configuration, so they outlive the program run.
    void SaveBindings();
    void LoadBindings();

    int32_t mSelectedLine = -1;
    int32_t mHistoryIndex = -1;
    std::vector<int32_t> mExtraSelection;
    std::string mFilter;
    std::string mCurrentChannel = "Console";
    bool mCompletionOpen = false;
    std::array<char, 255> mInputBuffer {};
    std::array<char, 255> mFilterBuffer {};
    std::string mHint = "None";
    int32_t mLevelFilter = 0;
    std::map<int32_t, std::string> mKeyBindings;
    std::map<int32_t, std::string> mToggleBindings;
    std::vector<std::string> mHistory;
    std::vector<std::string> mCompletions;
    std::map<std::string, std::vector<Line>> mChannels;
};

} // namespace Corran
