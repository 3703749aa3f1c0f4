/*
 * Passes questions and file requests straight to the GUI's popup and file browser windows and
 * keeps no state of its own. Whether something is still open is read back from those windows at
 * each call, so the count is whatever the popup window reports, not a tally of the questions asked
 * here.
 */
#include "Extractor/ExtractionPrompts.h"

#include "UI/QuorvaneModalWindow.h"
#include "corran/window/gui/FileBrowserWindow.h"

namespace {

class GuiExtractionPrompts : public ExtractionPrompts {
  public:
    void Ask(ExtractionQuestion question) override {
        QuorvaneModalWindow::RegisterPopup(std::move(question.title), std::move(question.message),
                                           std::move(question.button1), std::move(question.button2),
                                           std::move(question.onButton1), std::move(question.onButton2));
    }

    size_t CountOpenQuestions() override { return QuorvaneModalWindow::GetPopupCount(); }

    void ChooseRomFile(std::function<void(std::optional<std::string>)> answer) override {
        Corran::FileBrowserWindow::Request request;
        request.title = "Select a Q64 ROM";
        request.filters = { { "Q64 ROMs (.z64)", { "*.z64" } }, { "All files", { "*" } } };
        request.onDone = [answer = std::move(answer)](std::optional<std::filesystem::path> chosen) {
            // The browser hands over a path object while the flow expects a string, so a choice is
            // converted and a cancel is passed on as nullopt.
            answer(chosen ? std::optional(chosen->string()) : std::nullopt);
        };
        Corran::FileBrowserWindow::PostRequest(std::move(request));
    }

    bool IsChoosingFile() override { return Corran::FileBrowserWindow::IsRequestPending(); }
};

} // namespace

std::shared_ptr<ExtractionPrompts> ExtractionPrompts_CreateGui() {
    return std::make_shared<GuiExtractionPrompts>();
}
