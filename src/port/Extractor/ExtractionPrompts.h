#pragma once
// What the start-up extraction asks the user: questions with one or two buttons,
// shown one at a time in the order asked, and the choice of a ROM file. The GUI form
// queues the questions as the port's modal popups and lets the user pick the file in
// the GUI's file browser; a test puts its own answers in place. Main thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ExtractionQuestion {
    std::string title;
    std::string message;
    std::string button1;
    // Empty: the question has one button.
    std::string button2;
    std::function<void()> onButton1;
    std::function<void()> onButton2;
};

class ExtractionPrompts {
  public:
    virtual ~ExtractionPrompts() = default;

    // Queues the question behind the ones not answered yet.
    virtual void Ask(ExtractionQuestion question) = 0;
    // How many questions are queued or showing; called once per turn of the flow.
    virtual size_t CountOpenQuestions() = 0;
    // Asks for a ROM file; answer gets its path, or nothing when the user cancelled.
    // The answer may come at once or on a later frame.
    virtual void ChooseRomFile(std::function<void(std::optional<std::string>)> answer) = 0;
    // Whether a file choice is still open.
    virtual bool IsChoosingFile() = 0;
};

// The GUI's form: the port's modal popups and the GUI file browser.
std::shared_ptr<ExtractionPrompts> ExtractionPrompts_CreateGui();
