// The usage notes' links, which end the program once the link is asked for, whether or not a
// program of the desktop opens it; one that none opens does nothing visible. (The main
// screen's links: scenarios/links_not_opened.nsc.)
#include "Headless.h"
#include "TempDrive.h"
#include "common/App.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Links, AUsageNotesLinkEndsTheProgramWithoutAWordWhetherOpenedOrNot) {
    TempDrive temp;
    const struct {
        const char *label, *address;
    } links[] = {{"Label1", "https://nencho.example.jp/"},
                 {"Label3", "mailto:support@nencho.example.jp"}};
    for (bool opens : {true, false}) {
        for (const auto &link : links) {
            SCOPED_TRACE(std::string(link.label) + (opens ? ", opened" : ", not opened"));
            HeadlessPlatform platform;
            platform.linksOpen = opens;
            ui::App app(platform);
            ui::registerScreens(app);
            try {
                app.form("Form14").control(link.label).onClick();
            } catch (const ui::ProgramEnded &) {
            }
            EXPECT_EQ(platform.links, std::vector<std::string>{link.address});
            EXPECT_EQ(platform.opened.size(), opens ? 1u : 0u);
            EXPECT_TRUE(platform.ended);
            EXPECT_EQ(platform.beeps, 1);
            EXPECT_TRUE(platform.messages.empty());
        }
    }
}

} // namespace
