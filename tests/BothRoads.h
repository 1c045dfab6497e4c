#pragma once
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/App.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

inline const char *roadName(bool windows) {
    return windows ? "window road" : "headless";
}

// The script run on a fresh drive c:, headless and, where the build can drive the program's
// windows, through them; `after` looks at what each run left (its runner, and its drive while
// that still stands).
inline void runOnBothRoads(const std::function<void(ui::App &)> &screens, const std::string &script,
                           const std::function<void(bool windows, ScriptRunner &)> &after = {}) {
    for (bool windows : {false, true}) {
        TempDrive c;
        ScriptRunner r(screens);
        if (windows && !r.useWindows()) continue;
        EXPECT_TRUE(r.run(script)) << roadName(windows) << ": " << r.failure;
        if (after) after(windows, r);
    }
}
