#pragma once
#include "common/Printer.h"

#include <string>
#include <vector>

// What the screens need of the machine: dialogs, sound, program end, the Tab key, links and
// printers. The Qt front end implements it for real; tests use a scripted one.
namespace ui {

class Screen;

// The title of a box that is given none of its own.
inline constexpr const char *ProgramTitle = "年末調整";

// Message box styles and answers.
constexpr int MbOk = 0;
constexpr int MbOkCancel = 1;
constexpr int MbCritical = 16;
constexpr int MbQuestion = 32;
constexpr int MbExclamation = 48;
constexpr int MbInformation = 64;
// The second button (Cancel of OK and Cancel) answers Enter: for a question whose OK would do
// what cannot be undone.
constexpr int MbDefaultButton2 = 256;
constexpr int AnswerOk = 1;
constexpr int AnswerCancel = 2;
// A scripted answer: Enter, which picks the box's default button.
constexpr int AnswerEnter = 13;

class Platform {
  public:
    virtual ~Platform() = default;
    // Modal; returns 1 for OK, 2 for Cancel.
    virtual int msgBox(const std::string &prompt, int style, const std::string &title) = 0;
    // Modal; the typed text, or an empty text when cancelled.
    virtual std::string inputBox(const std::string &prompt, const std::string &title,
                                 const std::string &initial) = 0;
    // The same, asked by an operation of that screen: a front end opens the box over the
    // screen's window rather than over whichever window happens to be in front.
    virtual int msgBoxFor(const Screen &asker, const std::string &prompt, int style,
                          const std::string &title) {
        (void)asker;
        return msgBox(prompt, style, title);
    }
    virtual std::string inputBoxFor(const Screen &asker, const std::string &prompt,
                                    const std::string &title, const std::string &initial) {
        (void)asker;
        return inputBox(prompt, title, initial);
    }
    virtual void beep() = 0;
    // Ends the program at once; the caller unwinds with ui::ProgramEnded.
    virtual void endProgram() = 0;
    // Sends the Tab key to the focused window.
    virtual void sendTab() = 0;
    // Hands a web page or a mail address to the desktop's program. Whether one opens it is not
    // asked: the program does the same either way.
    virtual void openLink(const std::string &target) = 0;
    virtual std::vector<std::string> printers() = 0;
    virtual std::string defaultPrinter() = 0;
    virtual bool setDefaultPrinter(const std::string &name) = 0;
    // The current default printer, for the documents.
    virtual Printer &printer() = 0;
};

// Thrown after Platform::endProgram so that nothing more of the running operation is done.
struct ProgramEnded {};

} // namespace ui
