#include "bench/BenchDrive.h"
#include "common/App.h"
#include "gui/FrontEnd.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The model alone: the screens are created and the company list filled, no window.
void BM_StartupHeadless(benchmark::State &state) {
    bench::companyDrive(int(state.range(0)));
    bench::QuietPlatform platform;
    for (auto _ : state) {
        auto app = std::make_unique<ui::App>(platform);
        ui::registerScreens(*app);
        app->form("Form1").Show();
        benchmark::ClobberMemory();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
// 0: an empty data drive, where every code of the lists is probed in vain.
BENCHMARK(BM_StartupHeadless)->Arg(999)->Arg(0)->Unit(benchmark::kMillisecond);

// Quits its loop once the watched window has been painted.
class PaintWatch : public QObject {
  public:
    QEventLoop loop;
    bool painted = false;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            loop.quit();
        }
        return false;
    }
};

QWidget *shownWindow(const char *name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

// As the program starts: the front end follows the model until the main window is painted.
void BM_StartupQt(benchmark::State &state) {
    bench::companyDrive(int(state.range(0)));
    bench::QuietPlatform platform;
    for (auto _ : state) {
        auto app = std::make_unique<ui::App>(platform);
        auto front = std::make_unique<FrontEnd>();
        app->observer = front.get();
        ui::registerScreens(*app);
        front->call([&] { app->form("Form1").Show(); });
        QWidget *main = shownWindow("Form1");
        if (!main) {
            state.SkipWithError("the main window was not shown");
            break;
        }
        PaintWatch watch;
        main->installEventFilter(&watch);
        QTimer::singleShot(5000, &watch.loop, &QEventLoop::quit);
        watch.loop.exec();
        main->removeEventFilter(&watch);
        if (!watch.painted) {
            state.SkipWithError("the main window was not painted");
            break;
        }
        state.PauseTiming();
        app->observer = nullptr;
        front.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupQt)->Arg(999)->Unit(benchmark::kMillisecond);

} // namespace
