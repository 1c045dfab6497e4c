#include "gui/QtPlatform.h"
#include "gui/Fonts.h"
#include "gui/ScreenWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QSpacerItem>
#include <QUrl>
#include <QWidget>

namespace {

constexpr int TitleBarExtra = 160;

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// Dialogs belong to the window the user is working in.
QWidget *dialogParent() {
    if (QWidget *w = QApplication::activeWindow()) return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) return w;
    return nullptr;
}

// A box opens over the window of the screen whose operation asks, so that no other screen is
// brought to the front; a screen that is not shown leaves it to the window in use.
QWidget *dialogParentFor(const ui::Screen &asker) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *sw = dynamic_cast<ScreenWindow *>(w))
            if (sw->screen() == &asker && sw->isVisible()) return sw;
    return dialogParent();
}

QString titleOr(const std::string &title) {
    return qs(title.empty() ? std::string(ui::ProgramTitle) : title);
}

// Width a window needs to show its whole title: the text in the title bar's bold face, and
// room for the bar's icon and buttons.
int titleBarWidth(const QWidget &w, const QString &title) {
    QFont f = w.font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) + TitleBarExtra;
}

// Button sets of the style number (style & 7) and the answer numbers they give back.
struct Answer {
    QMessageBox::StandardButton button;
    int code;
};

std::vector<Answer> buttonsFor(int style) {
    using B = QMessageBox;
    switch (style & 7) {
    case 1:
        return {{B::Ok, 1}, {B::Cancel, 2}};
    case 2:
        return {{B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}};
    case 3:
        return {{B::Yes, 6}, {B::No, 7}, {B::Cancel, 2}};
    case 4:
        return {{B::Yes, 6}, {B::No, 7}};
    case 5:
        return {{B::Retry, 4}, {B::Cancel, 2}};
    default:
        return {{B::Ok, 1}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtPlatform::msgBox(const std::string &prompt, int style, const std::string &title) {
    return showMsgBox(dialogParent(), prompt, style, title);
}

int QtPlatform::msgBoxFor(const ui::Screen &asker, const std::string &prompt, int style,
                          const std::string &title) {
    return showMsgBox(dialogParentFor(asker), prompt, style, title);
}

int QtPlatform::showMsgBox(QWidget *parent, const std::string &prompt, int style,
                           const std::string &title) {
    QMessageBox box(iconFor(style), titleOr(title), QString(), QMessageBox::NoButton, parent);
    // A character named in the message that no font draws is named by its code as well.
    box.setText(gui::withCodesOfUndrawn(qs(prompt), box.font()));
    box.setWindowModality(Qt::ApplicationModal);
    // A message box sizes itself to its text alone; a long title would be cut.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(box, box.windowTitle()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    auto answers = buttonsFor(style);
    QMessageBox::StandardButtons set;
    for (auto &a : answers)
        set |= a.button;
    box.setStandardButtons(set);
    // Styles 256 and 512 make the second or third button the default one.
    size_t def = size_t((style >> 8) & 3);
    box.setDefaultButton(answers[def < answers.size() ? def : 0].button);
    // A box with Cancel answers Esc and the close box with it; an OK-only box with OK.
    for (auto &a : answers)
        if (a.code == 2) box.setEscapeButton(a.button);
    if (answers.size() == 1) box.setEscapeButton(answers[0].button);
    box.exec();
    auto *clicked = box.clickedButton();
    for (auto &a : answers)
        if (clicked && box.standardButton(clicked) == a.button) return a.code;
    // Closed without a button on a box that has no way out but its buttons.
    for (auto &a : answers)
        if (a.code == 2) return 2;
    return answers.front().code;
}

std::string QtPlatform::inputBox(const std::string &prompt, const std::string &title,
                                 const std::string &initial) {
    return showInputBox(dialogParent(), prompt, title, initial);
}

std::string QtPlatform::inputBoxFor(const ui::Screen &asker, const std::string &prompt,
                                    const std::string &title, const std::string &initial) {
    return showInputBox(dialogParentFor(asker), prompt, title, initial);
}

std::string QtPlatform::showInputBox(QWidget *parent, const std::string &prompt,
                                     const std::string &title, const std::string &initial) {
    QInputDialog dlg(parent);
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.setWindowTitle(titleOr(title));
    dlg.setLabelText(qs(prompt));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setTextValue(qs(initial));
    // The dialog's layout sets its size from its contents: the prompt is given the room the
    // title needs.
    if (auto *label = dlg.findChild<QLabel *>())
        label->setMinimumWidth(titleBarWidth(dlg, dlg.windowTitle()));
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.textValue().toStdString();
}

void QtPlatform::beep() {
    QApplication::beep();
}

void QtPlatform::endProgram() {
    QCoreApplication::exit(0);
}

void QtPlatform::pressTab() {
    QWidget *w = QApplication::focusWidget();
    if (!w) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(w, &release);
}

void QtPlatform::openLink(const std::string &target) {
    QString t = qs(target).trimmed();
    if (t.isEmpty()) return;
    QUrl url(t, QUrl::StrictMode);
    if (url.scheme().isEmpty() || !url.isValid()) {
        // A bare mail address opens a new mail; anything else is taken as a web address.
        url = t.contains(u'@') && !t.contains(u'/') ? QUrl(QStringLiteral("mailto:") + t)
                                                    : QUrl::fromUserInput(t);
    }
    if (url.isValid()) QDesktopServices::openUrl(url);
}

// The CUPS printers, then printing into PDF files.
std::vector<std::string> QtPlatform::printers() {
    std::vector<std::string> out;
    for (const QString &n : QPrinterInfo::availablePrinterNames())
        out.push_back(n.toStdString());
    out.push_back(ui::PdfPrinterName);
    return out;
}

void QtPlatform::refreshQueue() {
    std::string cups = QPrinterInfo::defaultPrinterName().toStdString();
    if (!cups.empty()) queue_ = cups;
}

std::string QtPlatform::defaultPrinter() {
    refreshQueue();
    return pdfChosen_ || queue_.empty() ? ui::PdfPrinterName : queue_;
}

// The desktop's default printer; when there is none (none set up, or the scheduler not
// running), the printer chosen or used before, which the document finds unusable if it is
// gone; with neither, PDF files, which the clerk is told of.
ui::Printer &QtPlatform::printer() {
    refreshQueue();
    if (pdfChosen_)
        printer_.choose(QtPrinter::Route::ChosenPdf);
    else if (queue_.empty())
        printer_.choose(QtPrinter::Route::FallbackPdf);
    else
        printer_.choose(QtPrinter::Route::Queue, queue_);
    return printer_;
}

// The PDF entry is this program's own choice; a CUPS printer becomes the desktop's default.
// A printer the desktop does not take leaves the previous choice as it was.
bool QtPlatform::setDefaultPrinter(const std::string &name) {
    if (name.empty()) return false;
    if (name == ui::PdfPrinterName) {
        pdfChosen_ = true;
        return true;
    }
    QProcess p;
    p.start(QStringLiteral("lpoptions"), {QStringLiteral("-d"), qs(name)});
    if (!p.waitForStarted(5000)) return false;
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    pdfChosen_ = false;
    queue_ = name;
    return true;
}
