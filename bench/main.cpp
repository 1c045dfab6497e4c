#include "gui/Fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

// One offscreen application for every benchmark: the Qt start-up and the PDF printing need it.
int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    gui::installFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
