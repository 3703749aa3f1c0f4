/*
 * Draws the console and runs the lines entered in it. Text is kept as lines per channel; each
 * frame draws the completion list, toolbar, lines and, for the Console channel, the input line.
 * Enter or Submit passes the input to Dispatch, which runs it on the context's Console and appends
 * the outcome as new lines. While the user types, ImGui calls back into HandleInput, which sets
 * the completions, history text and hint that drawing then shows. InitElement must run first, to
 * clear the buffers, register commands and load bindings.
 */
#include "corran/window/gui/ConsoleWindow.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/debug/Console.h"
#include "corran/utils/StringHelper.h"
#include "corran/window/gui/TextBuffers.h"
#include "corran/window/gui/VerbatimLabels.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Corran {

namespace {

constexpr const char* kConsoleChannel = "Console";
constexpr const char* kNoHint = "None";
// Levels are indexes into kLevelNames and kLevelColors, here "info" and, below, "error".
constexpr int32_t kInfo = 2;
constexpr int32_t kError = 4;

const std::vector<std::string> kChannelChoices = { "Console", "Logs" };
const std::vector<int32_t> kLevelChoices = { 6, 5, 4, 3, 2, 1, 0 };
// The position is the level. This table and kLevelColors must keep the same order and length, and
// the upper bound of 6 in LevelName and LevelColor must follow them.
const char* const kLevelNames[] = { "trace", "debug", "info", "warning", "error", "critical", "off" };
const ImVec4 kLevelColors[] = {
    { 0.8f, 0.8f, 0.8f, 1.0f }, { 0.9f, 0.9f, 0.9f, 1.0f },  { 1.0f, 1.0f, 1.0f, 1.0f },   { 1.0f, 0.875f, 0.125f, 1.0f },
    { 0.65f, 0.18f, 0.25f, 1.0f }, { 0.95f, 0.11f, 0.25f, 1.0f }, { 0.0f, 0.0f, 0.0f, 0.0f },
};
const ImVec4 kActiveFrame = { 0.3f, 0.3f, 0.3f, 1.0f };

std::shared_ptr<Console> ContextConsole() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetConsole() : nullptr;
}

int32_t CVarInteger(const char* name, int32_t defaultValue) {
    auto* context = Context::GetInstance();
    const auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    return cvars != nullptr ? cvars->GetInteger(name, defaultValue) : defaultValue;
}

const char* LevelName(int32_t level) {
    return level >= 0 && level <= 6 ? kLevelNames[level] : "";
}

ImVec4 LevelColor(int32_t level) {
    // A level outside the tables is drawn in the colour of info.
    return level >= 0 && level <= 6 ? kLevelColors[level] : kLevelColors[kInfo];
}

// A line worth running: not empty and not starting with a space.
bool IsDispatchable(const char* text) {
    return text[0] != '\0' && text[0] != ' ';
}

} // namespace

ConsoleWindow::ConsoleWindow(const std::string& consoleVariable, const std::string& name)
    : GuiWindow(consoleVariable, name, ImVec2(520.0f, 600.0f), ImGuiWindowFlags_NoFocusOnAppearing) {}

ConsoleWindow::~ConsoleWindow() {
    SPDLOG_TRACE("destruct console window");
}

void ConsoleWindow::InitElement() {
    // Both buffers are read as C strings, so they need a terminator before the first frame.
    mInputBuffer.fill('\0');
    mFilterBuffer.fill('\0');
    RegisterCommands();
    LoadBindings();
}

void ConsoleWindow::AppendLine(const std::string& channel, int32_t level, std::string text) {
    mChannels[channel].push_back(Line { std::move(text), level, kConsoleChannel });
}

// Formats in two passes: the first only measures, the second writes. "code %d" with 5 measures 6
// characters, gets a buffer of 7 for the terminator, and is cut back to 6.
void ConsoleWindow::AppendFormatted(const std::string& channel, int32_t level, const char* format, va_list args) {
    va_list measure;
    // A va_list cannot be read twice, so the measuring pass uses its own copy and leaves args for
    // the second.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        SPDLOG_ERROR("Error during formatting.");
        // The plain text variant does no formatting, so reporting the failure cannot fail in the
        // same way.
        AppendErrorText("There has been an error during formatting!");
        return;
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    AppendLine(channel, level, std::move(text));
}

void ConsoleWindow::Append(const std::string& channel, int32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatted(channel, level, format, args);
    va_end(args);
}

void ConsoleWindow::AppendInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatted(kConsoleChannel, kInfo, format, args);
    va_end(args);
}

void ConsoleWindow::AppendError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatted(kConsoleChannel, kError, format, args);
    va_end(args);
}

// Takes the text as it is. Text from users or commands belongs here rather than in AppendInfo,
// where a percent sign would be read as a format.
void ConsoleWindow::AppendInfoText(const std::string& text) {
    AppendLine(kConsoleChannel, kInfo, text);
}

void ConsoleWindow::AppendErrorText(const std::string& text) {
    AppendLine(kConsoleChannel, kError, text);
}

void ConsoleWindow::ClearChannel(const std::string& channel) {
    mChannels[channel].clear();
    // Selections are positions in a channel's list and would point at other lines, or at none,
    // once it is refilled.
    mExtraSelection.clear();
    mSelectedLine = -1;
}

// Asking for an unknown channel creates it empty. The reference follows the live list, so lines
// appended later can invalidate pointers and iterators taken from it.
const std::vector<ConsoleWindow::Line>& ConsoleWindow::GetLines(const std::string& channel) {
    return mChannels[channel];
}

void ConsoleWindow::Dispatch(const std::string& line) {
    // The history, echo and reset come before the lookup, so an unknown or failing command can
    // also be recalled with the arrow keys and corrected. Setting the index to -1 makes the next
    // Up start from the newest entry.
    mHint = kNoHint;
    mHistoryIndex = -1;
    mHistory.push_back(line);
    AppendInfoText("> " + line);

    const std::vector<std::string> words = StringHelper::Split(line, " ");
    const auto console = ContextConsole();
    if (console == nullptr || !console->HasCommand(words[0])) {
        AppendError("[QLN] Command not found");
        return;
    }
    // A copy taken before the run, so the usage line below can be built whatever the command does.
    const ConsoleCommand command = console->GetCommand(words[0]);
    std::string output;
    const int32_t result = console->Run(line, &output);
    if (result != 0) {
        AppendError("[QLN] Command Failed with code %d", result);
        if (!output.empty()) {
            AppendErrorText(output);
        }
        AppendErrorText("[QLN] Usage: " + words[0] + " " + console->FormatArguments(command));
    } else if (!output.empty()) {
        AppendInfoText(output);
    } else if (line != "clear") {
        // Left out for "clear", as the line would at once land in a channel just emptied.
        AppendInfo("[QLN] Command Success!");
    }
}

void ConsoleWindow::DrawElement() {
    const ImVec2 windowPosition = ImGui::GetWindowPos();
    const ImVec2 windowSize = ImGui::GetWindowSize();
    bool focusInput = false;
    // Drawn before the input line because choosing a completion sets focusInput, which
    // DrawInputLine uses in the same frame.
    if (mCompletionOpen) {
        DrawCompletions(windowPosition, windowSize, focusInput);
    }
    DrawContextMenu();
    DrawToolbar();
    DrawLines();
    // Tested after the toolbar, which may have switched channels in this frame. Only the Console
    // channel takes commands.
    if (mCurrentChannel != kConsoleChannel) {
        return;
    }
    DrawInputLine(windowPosition, windowSize, focusInput);
}

void ConsoleWindow::DrawCompletions(ImVec2 windowPosition, ImVec2 windowSize, bool& focusInput) {
    // Height for at most three rows: two matches give 40 pixels, ten give 60. ImGuiCond_Once
    // applies it only the first time, so later lists keep the window's size.
    const float rows = static_cast<float>(std::min<size_t>(mCompletions.size(), 3));
    ImGui::SetNextWindowSize(ImVec2(350.0f, 20.0f * rows), ImGuiCond_Once);
    ImGui::SetNextWindowPos(ImVec2(windowPosition.x + 8.0f, windowPosition.y + windowSize.y - 1.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(3.0f, 3.0f));
    ImGui::Begin("##WndAutocomplete", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    ImGui::BeginChild("AC_Child", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, kActiveFrame);
    const auto console = ContextConsole();
    if (console != nullptr && ImGui::BeginTable("AC_History", 1)) {
        for (const std::string& name : mCompletions) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            const std::string help = console->HasCommand(name) ? console->GetCommand(name).help : "";
            if (ImGui::Selectable((name + " - " + help).c_str())) {
                // The name and a space, ready for the arguments.
                CopyIntoTextBuffer(mInputBuffer, name + " ");
                // Only the flag changes; clearing mCompletions here would break the loop that is
                // walking it.
                mCompletionOpen = false;
                focusInput = true;
            }
        }
        ImGui::EndTable();
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        mCompletionOpen = false;
    }
    ImGui::PopStyleColor();
    ImGui::EndChild();
    ImGui::End();
    ImGui::PopStyleVar();
}

void ConsoleWindow::DrawContextMenu() {
    if (!ImGui::BeginPopupContextWindow("Context Menu")) {
        return;
    }
    if (ImGui::MenuItem("Copy Text")) {
        const auto& lines = mChannels[mCurrentChannel];
        // The selection may come from another channel with more lines, so it is checked against
        // the list shown now.
        if (mSelectedLine >= 0 && static_cast<size_t>(mSelectedLine) < lines.size()) {
            ImGui::SetClipboardText(lines[static_cast<size_t>(mSelectedLine)].text.c_str());
        }
        mSelectedLine = -1;
    }
    ImGui::EndPopup();
}

void ConsoleWindow::DrawToolbar() {
    if (ImGui::Button("Clear")) {
        ClearChannel(mCurrentChannel);
    }
    if (CVarInteger("gSinkEnabled", 0) != 0) {
        ImGui::SameLine();
        ImGui::SetNextItemWidth(150.0f);
        if (ImGui::BeginCombo("##channel", mCurrentChannel.c_str())) {
            for (const std::string& channel : kChannelChoices) {
                const bool current = channel == mCurrentChannel;
                if (ImGui::Selectable(channel.c_str(), current)) {
                    mCurrentChannel = channel;
                }
            }
            ImGui::EndCombo();
        }
    } else {
        // With gSinkEnabled at 0 the channel list is not drawn, so the user could not leave
        // another channel; the view goes back to Console.
        mCurrentChannel = kConsoleChannel;
    }

    ImGui::SameLine();
    ImGui::SetNextItemWidth(150.0f);
    if (mCurrentChannel == kConsoleChannel) {
        // The Console channel has no level list, so a filter left from another channel is reset
        // instead of hiding lines unseen.
        mLevelFilter = 0;
    } else if (ImGui::BeginCombo("##level", LevelName(mLevelFilter))) {
        for (const int32_t level : kLevelChoices) {
            if (ImGui::Selectable(LevelName(level), level == mLevelFilter)) {
                mLevelFilter = level;
            }
        }
        ImGui::EndCombo();
    }

    ImGui::SameLine();
    ImGui::PushItemWidth(-1.0f);
    if (ImGui::InputTextWithHint("##input", "Filter", mFilterBuffer.data(), mFilterBuffer.size())) {
        mFilter = mFilterBuffer.data();
    }
    ImGui::PopItemWidth();
}

void ConsoleWindow::DrawLines() {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Space left free under the scrolling region for the input line; the negative child height
    // below means all that remains less this much.
    const float footer = ImGui::GetFrameHeightWithSpacing() + style.ItemSpacing.y;
    ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, kActiveFrame);
    // A copy, so the number of lines and their indexes stay fixed while this frame is drawn.
    const std::vector<Line> lines = mChannels[mCurrentChannel];
    if (ImGui::BeginTable("History", 1)) {
        if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) {
            // The test for a selection comes before the cast, since -1 as size_t would be a huge
            // number. The bounds keep the selection within the first and last line.
            if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow)) && mSelectedLine >= 0 &&
                static_cast<size_t>(mSelectedLine) + 1 < lines.size()) {
                mSelectedLine++;
            }
            if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow)) && mSelectedLine > 0) {
                mSelectedLine--;
            }
        }
        const bool ctrl = ImGui::GetIO().KeyCtrl;
        for (size_t i = 0; i < lines.size(); i++) {
            const Line& line = lines[i];
            const int32_t index = static_cast<int32_t>(i);
            // A line needs both: the filter text somewhere in it, matched by case, and at least
            // the chosen level. Level 3 shows warning, error and critical.
            const bool shown = (mFilter.empty() || line.text.find(mFilter) != std::string::npos) &&
                               line.level >= mLevelFilter;
            if (!shown) {
                continue;
            }
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            const bool selected = index == mSelectedLine ||
                                  std::find(mExtraSelection.begin(), mExtraSelection.end(), index) !=
                                      mExtraSelection.end();
            ImGui::PushStyleColor(ImGuiCol_Text, LevelColor(line.level));
            // The line's index is its ImGui id, so lines with the same text remain separate items.
            ImGui::PushID(index);
            const bool clicked = SelectableVerbatim(line.text, selected);
            ImGui::PopID();
            if (clicked) {
                if (!ctrl || selected) {
                    mExtraSelection.clear();
                } else {
                    mExtraSelection.push_back(index);
                }
                mSelectedLine = selected ? -1 : index;
            }
            ImGui::PopStyleColor();
            if (selected) {
                ImGui::SetItemDefaultFocus();
            }
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleColor();
    // Follows new lines only when the view is already at the bottom, so a user who has scrolled up
    // is not pulled away.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
        ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndChild();
}

// The command line keeps the keyboard after Enter and after a completion is chosen,
// so typing goes on there.
void ConsoleWindow::DrawInputLine(ImVec2 windowPosition, ImVec2 windowSize, bool focusInput) {
    ImGui::PushItemWidth(-53.0f);
    const float inputY = ImGui::GetCursorPosY();
    if (focusInput) {
        // Applies to the next widget, so it has to come before the input field; the call with -1
        // after Enter points back at the field just drawn.
        ImGui::SetKeyboardFocusHere();
    }
    // Makes the field return true on Enter rather than on each edit, and routes Tab, the arrow
    // keys and edits to InputCallback.
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackCompletion |
                                      ImGuiInputTextFlags_CallbackHistory | ImGuiInputTextFlags_CallbackEdit;
    if (ImGui::InputTextWithHint("##CMDInput", ">", mInputBuffer.data(), mInputBuffer.size(), flags, InputCallback,
                                 this)) {
        if (IsDispatchable(mInputBuffer.data())) {
            Dispatch(mInputBuffer.data());
        }
        // Cleared even when the line was not worth running.
        mInputBuffer[0] = '\0';
        ImGui::SetKeyboardFocusHere(-1);
        focusInput = true;
    }
    if (mHint != kNoHint && ImGui::IsItemFocused()) {
        // Puts the tooltip above the field by as much as the field lies above the window's bottom:
        // with the window at 100, height 600 and the field at 570, the field is at 670 and the
        // tooltip at 640.
        ImGui::SetNextWindowPos(
            ImVec2(windowPosition.x, windowPosition.y + windowSize.y - 2.0f * (windowSize.y - inputY)));
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
        ImGui::TextUnformatted(mHint.c_str());
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    ImGui::SameLine(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - 50.0f);
    // focusInput is also true after Enter or a chosen completion, so Submit does nothing in that
    // same frame.
    if (ImGui::Button("Submit") && !focusInput && IsDispatchable(mInputBuffer.data())) {
        Dispatch(mInputBuffer.data());
        mInputBuffer[0] = '\0';
    }
    ImGui::SetItemDefaultFocus();
    ImGui::PopItemWidth();
}

int ConsoleWindow::InputCallback(ImGuiInputTextCallbackData* data) {
    // ImGui takes a plain function, so the window travels as UserData, the "this" given to
    // InputTextWithHint.
    return static_cast<ConsoleWindow*>(data->UserData)->HandleInput(data);
}

int ConsoleWindow::HandleInput(ImGuiInputTextCallbackData* data) {
    const auto console = ContextConsole();
    const std::string text(data->Buf, static_cast<size_t>(data->BufTextLen));
    switch (data->EventFlag) {
        case ImGuiInputTextFlags_CallbackCompletion:
            mCompletions.clear();
            if (console != nullptr) {
                for (const auto& [name, command] : console->GetCommands()) {
                    // Matches anywhere in the name: "bind" finds "bind", "bind-toggle" and
                    // "unbind". An empty input is found in each name and so lists all the
                    // commands.
                    if (name.find(text) != std::string::npos) {
                        mCompletions.push_back(name);
                    }
                }
            }
            mCompletionOpen = !mCompletions.empty();
            mHint = kNoHint;
            break;
        case ImGuiInputTextFlags_CallbackHistory: {
            if (mHistory.empty()) {
                break;
            }
            const int32_t newest = static_cast<int32_t>(mHistory.size()) - 1;
            if (data->EventKey == ImGuiKey_UpArrow) {
                // With three entries, repeated Up gives 2, 1, 0 and stays at 0. Down then gives 1,
                // 2 and finally -1, which stands for an empty line.
                mHistoryIndex = mHistoryIndex == -1 ? newest : std::max(mHistoryIndex - 1, 0);
            } else if (data->EventKey == ImGuiKey_DownArrow) {
                mHistoryIndex = mHistoryIndex == -1 || mHistoryIndex == newest ? -1 : mHistoryIndex + 1;
            }
            // The text is changed through ImGui's own calls, because it works on its own copy
            // while the field is active. At -1 nothing is inserted, so the line ends up empty.
            data->DeleteChars(0, data->BufTextLen);
            if (mHistoryIndex != -1) {
                data->InsertChars(0, mHistory[static_cast<size_t>(mHistoryIndex)].c_str());
            }
            mHint = kNoHint;
            break;
        }
        case ImGuiInputTextFlags_CallbackEdit: {
            mCompletionOpen = false;
            mHint = kNoHint;
            // No hint until the third character, as shorter texts match too many names.
            if (text.size() <= 2 || console == nullptr) {
                break;
            }
            // Only the first word is looked up, so the hint stays while the arguments are typed.
            // The first command whose name contains it is used.
            const std::string word = StringHelper::Split(text, " ")[0];
            for (const auto& [name, command] : console->GetCommands()) {
                if (name.find(word) != std::string::npos) {
                    mHint = name + " " + console->FormatArguments(command);
                    break;
                }
            }
            break;
        }
        default:
            break;
    }
    return 0;
}

} // namespace Corran
