#include "bench/BenchDrive.h"
#include "gui/Fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns each time the start-up raises a window, dozens of times a run,
// in among the figures; nothing a benchmark can act on. Every other message goes on to Qt.
void withoutRaiseWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtWarningMsg && text == QLatin1String("This plugin does not support raise()"))
        return;
    qtHandler(type, context, text);
}

} // namespace

// One offscreen application for every benchmark: the Qt start-up and the PDF printing need it.
int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtHandler = qInstallMessageHandler(withoutRaiseWarnings);
    QApplication qapp(argc, argv);
    gui::installFonts();
    bench::mapStandInDrive();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
