#include "common/App.h"
#include "gui/Display.h"
#include "gui/Fonts.h"
#include "gui/ProgramStyle.h"
#include "gui/FrontEnd.h"
#include "gui/QtPlatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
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

} // namespace

int main(int argc, char **argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("年末調整"));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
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

    // The command line is answered first, then the display, then the drives' folders: a start
    // that cannot run has made nothing, and help needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "nencho: %s\n", qPrintable(parser.errorText()));
        return 1;
    }
    if (parser.isSet(help) || parser.optionNames().contains(QStringLiteral("help-all"))) {
        QCoreApplication core(argc, argv); // the help text names the program from it
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    std::vector<std::string> options;
    for (const QString &o : parser.values(QStringLiteral("drive")))
        options.push_back(o.toStdString());
    std::vector<gui::DriveOption> drives;
    if (std::string told = gui::checkDrives(options, drives); !told.empty()) {
        std::fprintf(stderr, "%s\n", told.c_str());
        return 2;
    }

    // Qt would abort without a word the user can act on. The display is asked here, in this
    // process, and the connection held until Qt has its own.
    const gui::StartEnvironment env = gui::startEnvironment(argc, argv);
    std::optional<gui::DisplayConnection> display;
    if (gui::canOpenWindows(env)) display.emplace(env);
    if (!display || !display->reached()) {
        std::fprintf(stderr, "%s\n", gui::NoDisplayMessage);
        return 1;
    }
    if (std::string told = gui::mapDrives(drives); !told.empty()) {
        std::fprintf(stderr, "%s\n", told.c_str());
        return 2;
    }

    QApplication qapp(argc, argv);
    display->close();
    QApplication::setApplicationName(QStringLiteral("nencho"));
    QApplication::setStyle(gui::programStyle());
    QApplication::setQuitOnLastWindowClosed(false);

    // Standard buttons and dialogs in Japanese, as the rest of the program.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTranslator qtbase;
    if (qtbase.load(QStringLiteral("qtbase_ja"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);
    gui::installFonts();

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
