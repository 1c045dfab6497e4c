// The usage notes' links, which end the program once the link is asked for: one that no
// program of the desktop opens is told with its address first. (The main screen's links:
// scenarios/links_not_opened.nsc.)
#include "Headless.h"
#include "TempDrive.h"
#include "common/App.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Links, AUsageNotesLinkNotOpenedIsToldWithItsAddressBeforeTheEnd) {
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
            ASSERT_EQ(platform.links, std::vector<std::string>{link.address});
            EXPECT_TRUE(platform.ended);
            if (opens) {
                EXPECT_TRUE(platform.messages.empty());
                continue;
            }
            ASSERT_EQ(platform.messages.size(), 1u);
            const HeadlessPlatform::Message &told = platform.messages[0];
            EXPECT_EQ(told.style, ui::MbExclamation);
            EXPECT_EQ(told.title, "インターネット接続");
            EXPECT_EQ(told.prompt, std::string("ブラウザーまたはメールソフトで開けませんでした。"
                                               "次のアドレスをお使いください。\n") +
                                       link.address);
            EXPECT_EQ(told.asker, "Form14");
        }
    }
}

} // namespace
