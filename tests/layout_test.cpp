#include "Headless.h"
#include "LayoutCheck.h"
#include "TempDrive.h"
#include "common/App.h"

#include <gtest/gtest.h>

// Every window of the program fits the screen and no control hides another.
TEST(Layout, EveryScreenIsLegible) {
    TempDrive c; // the screens' loads create the data folders
    HeadlessPlatform platform;
    ui::App app{platform};
    ui::registerScreens(app);
    for (int n = 1; n <= 19; ++n) {
        std::string name = "Form" + std::to_string(n);
        SCOPED_TRACE(name);
        for (const std::string &p : layoutProblems(app.form(name)))
            ADD_FAILURE() << p;
    }
}
