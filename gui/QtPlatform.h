#pragma once
#include "common/Platform.h"
#include "gui/QtPrinter.h"

class QWidget;

// The machine as the screens see it, with Qt's dialogs, the desktop's link handler and the
// CUPS printers.
class QtPlatform : public ui::Platform {
  public:
    int msgBox(const std::string &prompt, int style, const std::string &title) override;
    std::string inputBox(const std::string &prompt, const std::string &title,
                         const std::string &initial) override;
    int msgBoxFor(const ui::Screen &asker, const std::string &prompt, int style,
                  const std::string &title) override;
    std::string inputBoxFor(const ui::Screen &asker, const std::string &prompt,
                            const std::string &title, const std::string &initial) override;
    void beep() override;
    void endProgram() override;
    void sendTab() override { pressTab(); }
    // The Tab key, as the keyboard sends it to the widget that has the focus.
    static void pressTab();
    void openLink(const std::string &target) override;
    std::vector<std::string> printers() override;
    std::string defaultPrinter() override;
    bool setDefaultPrinter(const std::string &name) override;
    ui::Printer &printer() override;

  private:
    // Takes the desktop's default printer as the queue when there is one.
    void refreshQueue();
    int showMsgBox(QWidget *parent, const std::string &prompt, int style, const std::string &title);
    std::string showInputBox(QWidget *parent, const std::string &prompt, const std::string &title,
                             const std::string &initial);

    QtPrinter printer_;
    bool pdfChosen_ = false;
    // The CUPS printer chosen here or last seen as the default: when it goes away, documents
    // are not sent elsewhere without a word.
    std::string queue_;
};
