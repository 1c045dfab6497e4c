// The README tells a new user what the program is; where it names the editions of the rates
// and tables, it must say what the screens themselves carry.
#include "Headless.h"
#include "TempDrive.h"
#include "common/App.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(Readme, QuotesTheEditionsTheScreensCarry) {
    TempDrive temp;
    HeadlessPlatform platform;
    ui::App app(platform);
    ui::registerScreens(app);
    std::ifstream in(NENCHO_SOURCE_DIR "/README.md");
    ASSERT_TRUE(in) << NENCHO_SOURCE_DIR "/README.md";
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string readme = whole.str();
    const std::pair<const char *, const char *> editions[] = {
        {"Form1", "Label4"},                                            // the main screen's note
        {"Form8", "Label1"},  {"Form8", "Label4"}, {"Form8", "Label5"}, // monthly calculation
        {"Form9", "Label2"},                                            // bonus calculation
        {"Form18", "Label1"},                                           // dependants' reference
    };
    for (const auto &[form, label] : editions) {
        const std::string caption = app.form(form).control(label).caption();
        ASSERT_FALSE(caption.empty()) << form << "." << label;
        EXPECT_NE(readme.find(caption), std::string::npos)
            << form << "." << label << " \"" << caption << "\" is not in the README";
    }
}

} // namespace
