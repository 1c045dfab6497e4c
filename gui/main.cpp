#include "common/App.h"
#include "gui/Display.h"
#include "gui/Fonts.h"
#include "gui/ProgramStyle.h"
#include "gui/FrontEnd.h"
#include "gui/QtPlatform.h"
#include "store/DriveHold.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Qt's own arguments, which QApplication takes out: known here so that the command line is
// answered before Qt starts. Those that take a value, then those that do not.
const char *const QtValueOptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "qwindowicon",
                                      "qwindowtitle",
                                      "session",
                                      "display",
                                      "name",
                                      "geometry",
                                      "title",
                                      "icon",
                                      "style",
                                      "stylesheet",
                                      "qmljsdebugger",
                                      "visual",
                                      "ncols",
                                      "im",
                                      "inputstyle"};
const char *const QtFlagOptions[] = {"reverse", "widgetcount", "nograb",     "dograb",
                                     "sync",    "cmap",        "testability"};

// What --help says after the options.
const char *const HelpEnd =
    "\n"
    "Qt's own options (-platform NAME, -display NAME, ...) are taken as Qt takes them.\n"
    "One copy of the program runs on a drive c: at a time: a second start on the same folder\n"
    "(whatever path names it) shows which copy holds it and ends.\n"
    "Exit status: 0 when the program is ended, 1 when it cannot start (no display, Qt\n"
    "cannot start, drive c: cannot be made or HOME is not set, or another copy holds\n"
    "drive c:), 2 for a mistake on the command line.\n";

// The program's options, and Qt's own, hidden, so that they are let through to Qt.
void addOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(QStringLiteral(
        "平成 19 年分の給与計算システム: 給与と賞与の源泉徴収簿、年末調整、源泉徴収票\n"
        "Payroll for tax year H19: the withholding ledger of pay and bonuses, the year-end\n"
        "tax adjustment (年末調整) and the withholding slips."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help.")});
    QCommandLineOption helpAll(QStringLiteral("help-all"));
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(helpAll);
    parser.addOption({QStringLiteral("drive"),
                      QStringLiteral("Folder that stands for drive X (c: is the home folder "
                                     "unless given)."),
                      QStringLiteral("X=DIR")});
    for (const char *name : QtValueOptions) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char *name : QtFlagOptions) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
}

// Answers the command line, changing nothing: the exit status when the start ends here (help
// given, or a mistake told in one line), or none with the drives read.
std::optional<int> answerCommandLine(int argc, char **argv, std::vector<gui::DriveOption> &drives) {
    QCommandLineParser parser;
    addOptions(parser);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "nencho: %s\n", qPrintable(parser.errorText()));
        return gui::CommandLineMistake;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        // The help text names the program from the application's first argument: the
        // program's name, not the folder it was built or installed in.
        int one = 1;
        char name[] = "nencho";
        char *nameOnly[] = {name, nullptr};
        QCoreApplication core(one, nameOnly);
        std::fputs(qPrintable(parser.helpText()), stdout);
        std::fputs(HelpEnd, stdout);
        return 0;
    }
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty()) {
        std::fprintf(stderr, "nencho: 引数 '%s' は使えません / unexpected argument '%s'\n",
                     qPrintable(stray.first()), qPrintable(stray.first()));
        return gui::CommandLineMistake;
    }
    std::vector<std::string> options;
    for (const QString &o : parser.values(QStringLiteral("drive")))
        options.push_back(o.toStdString());
    if (std::string told = gui::checkDrives(options, drives); !told.empty()) {
        std::fprintf(stderr, "%s\n", told.c_str());
        return gui::CommandLineMistake;
    }
    return std::nullopt;
}

// The application as the program's windows and boxes need it: its name, style, Japanese
// standard buttons and fonts. The translator is kept by the caller.
void setUpApplication(QTranslator &qtbase) {
    QApplication::setApplicationName(QStringLiteral("nencho"));
    QApplication::setStyle(gui::programStyle());
    QApplication::setQuitOnLastWindowClosed(false);

    // Standard buttons and dialogs in Japanese, as the rest of the program.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    if (qtbase.load(QStringLiteral("qtbase_ja"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);
    gui::installFonts();
}

// A second copy on a held drive: the one box that says which copy holds it.
void tellHeldDrive(const std::string &refused) {
    QTranslator qtbase;
    setUpApplication(qtbase);
    QtPlatform platform;
    platform.msgBox(refused, ui::MbExclamation, files::HeldDriveTitle);
}

// The program itself, once Qt has started and the drives are mapped: the main screen, until
// the program is ended.
int runScreens() {
    QTranslator qtbase;
    setUpApplication(qtbase);

    QtPlatform platform;
    ui::App app(platform);
    FrontEnd front;
    app.observer = &front;
    ui::registerScreens(app);

    front.call([&] { app.form("Form1").Show(); });
    int rc = front.ended() ? 0 : QApplication::exec();
    app.observer = nullptr;
    return rc;
}

} // namespace

int main(int argc, char **argv) {
    // The command line is answered first, then the display, then Qt, and only then the drives'
    // folders: a start that cannot run has made nothing, and help needs no display.
    std::vector<gui::DriveOption> drives;
    if (std::optional<int> ended = answerCommandLine(argc, argv, drives)) return *ended;

    // Qt would abort without a word the user can act on. The display is asked here, in this
    // process, and the connection held until Qt has its own.
    const gui::StartEnvironment env = gui::startEnvironment(argc, argv);
    std::optional<gui::DisplayConnection> display;
    if (gui::canOpenWindows(env)) display.emplace(env);
    if (!display || !display->reached()) {
        std::fprintf(stderr, "%s\n",
                     (display ? display->told() : gui::noDisplayMessage(env)).c_str());
        return gui::CannotStart;
    }
    // Qt may still fail to start its platform (one that does not exist, say): one line too.
    gui::watchQtStart(env.platform.empty() ? display->platform() : env.platform);
    QApplication qapp(argc, argv);
    display->close();
    // The folders are made once the start can run; one that cannot be made, or a drive c:
    // where no record could be kept, is the one line said, without what Qt had to say on the
    // way.
    std::string told = gui::mapDrives(drives);
    // One running copy per drive c:, held before anything is made or read there.
    std::shared_ptr<void> hold;
    if (told.empty()) {
        std::string refused;
        hold = files::holdDrive(refused);
        if (!hold) {
            std::fprintf(stderr, "nencho: %s\n", refused.c_str());
            gui::qtStarted();
            tellHeldDrive(refused);
            return gui::CannotStart;
        }
    }
    if (told.empty()) told = gui::dataDriveReady(drives);
    if (!told.empty()) {
        std::fprintf(stderr, "%s\n", told.c_str());
        return gui::CannotStart;
    }
    files::noteHold(hold);
    gui::qtStarted();
    return runScreens();
}
