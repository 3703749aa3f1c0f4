#pragma once
// The extraction flow's questions answered by a script, as a user would click: each
// question waits one turn of the flow and is then answered with the button the script
// names for its title. A question the script has no answer for ends the process with
// status 3, naming it on standard error, so that a scenario never waits forever.
#include "Extractor/ExtractionPrompts.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qztest {

class ScriptedPrompts : public ExtractionPrompts {
  public:
    // The button (1 or 2) pressed for each question of that title, in turn; the last
    // one given repeats.
    void Answer(const std::string& title, std::vector<int> buttons) { mScript[title] = std::move(buttons); }
    // The files chosen in turn; nothing stands for a cancelled choice.
    void ChooseFiles(std::vector<std::optional<std::string>> files) { mFiles = { files.begin(), files.end() }; }

    void Ask(ExtractionQuestion question) override {
        if (question.message.find("logs/Quorvane.log") != std::string::npos) {
            logFileWhenNamed.push_back(std::filesystem::exists("logs/Quorvane.log"));
        }
        asked.push_back(question);
        mQueue.push_back(std::move(question));
    }

    size_t CountOpenQuestions() override {
        if (!mQueue.empty()) {
            AnswerFront();
        }
        return mQueue.size();
    }

    void ChooseRomFile(std::function<void(std::optional<std::string>)> answer) override {
        fileChoices++;
        if (mFiles.empty()) {
            std::fprintf(stderr, "unexpected file choice\n");
            std::_Exit(3);
        }
        const std::optional<std::string> file = mFiles.front();
        mFiles.pop_front();
        answer(file);
    }

    bool IsChoosingFile() override { return false; }

    // The titles of the questions asked, in order.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const ExtractionQuestion& question : asked) {
            titles.push_back(question.title);
        }
        return titles;
    }

    std::vector<ExtractionQuestion> asked;
    int fileChoices = 0;
    // For each question that sends the user to the log file: whether it existed then.
    std::vector<bool> logFileWhenNamed;

  private:
    void AnswerFront() {
        const ExtractionQuestion question = mQueue.front();
        mQueue.pop_front();
        auto script = mScript.find(question.title);
        if (script == mScript.end() || script->second.empty()) {
            std::fprintf(stderr, "unexpected question: %s\n%s\n", question.title.c_str(), question.message.c_str());
            std::_Exit(3);
        }
        const int button = script->second.front();
        if (script->second.size() > 1) {
            script->second.erase(script->second.begin());
        }
        const auto& callback = button == 1 ? question.onButton1 : question.onButton2;
        if (callback) {
            callback();
        }
    }

    std::map<std::string, std::vector<int>> mScript;
    std::deque<ExtractionQuestion> mQueue;
    std::deque<std::optional<std::string>> mFiles;
};

} // namespace qztest
