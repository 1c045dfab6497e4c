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
#include <string>
#include <vector>

int main(int argc, char **argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("年末調整"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("drive"),
                      QStringLiteral("Folder that stands for drive X (c: is the home folder "
                                     "unless given)."),
                      QStringLiteral("X=DIR")});
    // The drives are read before Qt starts, so that one that cannot hold records stops the
    // start-up in one line and before any window; Qt's own arguments, which it takes out
    // later, and any error of the command line are left to process() below.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    std::vector<std::string> drives;
    for (const QString &o : parser.values(QStringLiteral("drive")))
        drives.push_back(o.toStdString());
    if (std::string told = gui::mapDrives(drives); !told.empty()) {
        std::fprintf(stderr, "%s\n", told.c_str());
        return 2;
    }

    // Qt would abort without a word the user can act on: with no display named, asked
    // without Qt; with one named, asked of Qt.
    if (!gui::canOpenWindows(gui::startEnvironment(argc, argv)) ||
        !gui::platformStarts(argc, argv)) {
        std::fprintf(stderr, "%s\n", gui::NoDisplayMessage);
        return 1;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nencho"));
    QApplication::setStyle(gui::programStyle());
    QApplication::setQuitOnLastWindowClosed(false);
    parser.process(qapp);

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
