#include "common/App.h"
#include "gui/Display.h"
#include "store/Drive.h"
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
#include <filesystem>

namespace {

// --drive X=DIR, any number of times: which folder stands for drive X.
bool mapDrives(const QStringList &options) {
    namespace fs = std::filesystem;
    for (const QString &o : options) {
        char letter = 0;
        fs::path dir;
        if (!drive::parseDriveOption(o.toStdString(), letter, dir)) {
            std::fprintf(stderr, "nencho: --drive wants X=DIR, not '%s'\n", qPrintable(o));
            return false;
        }
        std::error_code ec;
        fs::path abs = fs::absolute(dir, ec);
        if (!ec) dir = abs;
        // The data drive is made on first use; other letters stand for media that must exist.
        if (letter == 'c' && !fs::exists(dir, ec)) fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec))
            std::fprintf(stderr, "nencho: drive %c: %s is not a folder\n", letter,
                         dir.string().c_str());
        drive::DriveMap::instance().map(letter, dir);
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // Qt would abort without a word the user can act on.
    if (!gui::canOpenWindows(gui::startEnvironment(argc, argv))) {
        std::fprintf(stderr, "%s\n", gui::NoDisplayMessage);
        return 1;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nencho"));
    QApplication::setStyle(gui::programStyle());
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("年末調整"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("drive"),
                      QStringLiteral("Folder that stands for drive X (c: is the home folder "
                                     "unless given)."),
                      QStringLiteral("X=DIR")});
    parser.process(qapp);
    if (!mapDrives(parser.values(QStringLiteral("drive")))) return 2;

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
