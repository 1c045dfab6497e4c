#pragma once
#include "RecordingPrinter.h"
#include "common/Platform.h"

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A platform without windows: dialogs answer from a script, everything else is recorded.
class HeadlessPlatform : public ui::Platform {
  public:
    struct Message {
        int style;
        std::string title, prompt;
        std::string asker = {}; // the screen the box was opened over; empty: none named
    };
    // A dialog the script did not answer, or a wrong kind of answer.
    struct Unanswered : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    std::deque<std::variant<int, std::string>> answers;
    // Set by "answers N": a question with no queued answer gets this one (0: none, it fails).
    int standingAnswer = 0;
    std::vector<Message> messages;
    std::vector<std::string> inputPrompts;
    std::vector<std::string> links;
    int beeps = 0;
    int tabs = 0;
    bool ended = false;
    std::vector<std::string> printerNames{"PDF"};
    std::string defaultName = "PDF";

    int msgBox(const std::string &prompt, int style, const std::string &title) override;
    int msgBoxFor(const ui::Screen &asker, const std::string &prompt, int style,
                  const std::string &title) override;
    std::string inputBox(const std::string &prompt, const std::string &title,
                         const std::string &initial) override;
    void beep() override { ++beeps; }
    void endProgram() override { ended = true; }
    // The window road hands the Tab on to the real widgets.
    std::function<void()> tabKey;
    void sendTab() override {
        ++tabs;
        if (tabKey) tabKey();
    }
    // Set by "links none": the desktop has no program that opens a link, so none of those
    // handed over is opened; the program does the same either way.
    bool linksOpen = true;
    std::vector<std::string> opened;
    void openLink(const std::string &target) override {
        links.push_back(target);
        if (linksOpen) opened.push_back(target);
    }
    std::vector<std::string> printers() override {
        return printing ? printing->printers() : printerNames;
    }
    std::string defaultPrinter() override {
        return printing ? printing->defaultPrinter() : defaultName;
    }
    // Set by "printer fixed": the machine refuses every change of its default printer.
    bool defaultFixed = false;
    bool setDefaultPrinter(const std::string &name) override {
        if (defaultFixed) return false;
        if (printing) return printing->setDefaultPrinter(name);
        defaultName = name;
        return true;
    }
    RecordingPrinter recorder;
    // Set by the script's "printer pdf": documents from then on go to it, not the recorder.
    std::unique_ptr<ui::Printer> realPrinter;
    // Set by "printer cups": the machine's printers as the program's own front end sees them;
    // its dialogs are never used.
    std::unique_ptr<ui::Platform> printing;
    ui::Printer &printer() override {
        if (printing) return printing->printer();
        return realPrinter ? *realPrinter : recorder;
    }
};
