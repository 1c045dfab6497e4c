#include "BothRoads.h"
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/App.h"
#include "store/Utf8.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> trace;

// Two small screens that record what runs.
class Alpha : public ui::Screen {
  public:
    static constexpr const char *Name = "Form1";
    explicit Alpha(ui::App &a) : Screen(a, Name, "alpha", 200, 100) {
        onClick(Command1, &Alpha::Command1_Click);
        onClick(Command2, &Alpha::Command2_Click);
        onClick(Option1, &Alpha::Option1_Click);
        onClick(Check1, &Alpha::Check1_Click);
        onKey(Text1, &Alpha::Text1_KeyPress);
        onClick(Command3, &Alpha::Command3_Click);
        onKey(Command3, &Alpha::Command3_KeyPress);
        returnNextOn({Text2});
    }
    void Form_Load() override { trace.push_back("Form1.Load sees '" + Text1.text() + "'"); }
    ui::TextBox &Text1 = addText("Text1", {0, 0, 60, 20});
    ui::TextBox &Text2 = addText("Text2", {70, 0, 60, 20});
    ui::CommandButton &Command1 = addCommand("Command1", "a", {140, 0, 60, 20});
    ui::CommandButton &Command2 = addCommand("Command2", "b", {0, 24, 60, 20}, {.visible = false});
    ui::CommandButton &Command3 = addCommand("Command3", "c", {70, 24, 60, 20});
    ui::OptionButton &Option1 = addOption("Option1", "o1", {140, 24, 60, 20});
    ui::OptionButton &Option2 = addOption("Option2", "o2", {0, 48, 60, 20});
    ui::OptionButton &Option3 = addOption("Option3", "o3", {70, 48, 60, 20}, {.frame = "Frame1"});
    ui::CheckBox &Check1 = addCheck("Check1", "c", {140, 48, 60, 20});
    ui::TextBox &Text3 = addText("Text3", {0, 72, 60, 20}, {.maxLength = 3});
    void Command1_Click() {
        trace.push_back("A.Command1 in");
        app.press("Form2", "Command1");
        trace.push_back("A.Command1 out");
    }
    void Command2_Click() { trace.push_back("A.Command2"); }
    void Command3_Click() { trace.push_back("A.Command3"); }
    // Any key on the button presses it.
    void Command3_KeyPress(int &) { Command3.press(); }
    void Option1_Click() {
        trace.push_back("Option1");
        Option1.setValue(true); // selecting itself again runs nothing
    }
    void Check1_Click() { trace.push_back("Check1=" + std::to_string(Check1.value())); }
    void Text1_KeyPress(int &k) { trace.push_back("key " + std::to_string(k)); }
};

class Beta : public ui::Screen {
  public:
    static constexpr const char *Name = "Form2";
    explicit Beta(ui::App &a) : Screen(a, Name, "beta", 200, 100) {
        onClick(Command1, &Beta::Command1_Click);
        onClick(Command9, &Beta::Command9_Click);
        defaultButton = &Command9;
        cancelButton = &Command1;
    }
    void Form_Load() override { trace.push_back("Form2.Load"); }
    ui::TextBox &Text1 = addText("Text1", {0, 0, 60, 20});
    ui::CommandButton &Command1 = addCommand("Command1", "x", {70, 0, 60, 20});
    ui::CommandButton &Command9 = addCommand("Command9", "y", {140, 0, 60, 20});
    void Command1_Click() {
        trace.push_back("B.Command1 in");
        app.press("Form1", "Command2");
        trace.push_back("B.Command1 out");
    }
    void Command9_Click() { trace.push_back("B.default"); }
};

void registerTiny(ui::App &app) {
    app.registerScreen("Form1", [](ui::App &a) { return std::make_unique<Alpha>(a); });
    app.registerScreen("Form2", [](ui::App &a) { return std::make_unique<Beta>(a); });
}

struct ScreenModel : ::testing::Test {
    HeadlessPlatform platform;
    ui::App app{platform};
    void SetUp() override {
        trace.clear();
        registerTiny(app);
    }
};

} // namespace

TEST_F(ScreenModel, FirstTouchRunsTheLoadBeforeThePushStores) {
    app.push("Form1", "Text1", "pushed");
    EXPECT_EQ(trace, std::vector<std::string>{"Form1.Load sees ''"});
    EXPECT_EQ(app.form<Alpha>().Text1.text(), "pushed");
    app.push("Form1", "Text1", "again");
    EXPECT_EQ(trace.size(), 1u); // the load runs once only
}

TEST_F(ScreenModel, HidingAnUntouchedScreenCreatesItHidden) {
    app.hide("Form2");
    EXPECT_TRUE(app.exists("Form2"));
    EXPECT_FALSE(app.form("Form2").shown());
    EXPECT_EQ(trace, std::vector<std::string>{"Form2.Load"});
}

TEST_F(ScreenModel, PressIsSynchronousAndDepthFirst) {
    app.press("Form1", "Command1"); // A presses B, B presses a hidden button of A
    EXPECT_EQ(trace, (std::vector<std::string>{"Form1.Load sees ''", "A.Command1 in", "Form2.Load",
                                               "B.Command1 in", "A.Command2", "B.Command1 out",
                                               "A.Command1 out"}));
    EXPECT_FALSE(app.form("Form2").shown()); // pressing does not show
}

TEST_F(ScreenModel, OptionsAndChecksRunOnlyOnAChange) {
    auto &a = app.form<Alpha>();
    trace.clear();
    a.Option1.setValue(true);
    a.Option1.setValue(true);
    EXPECT_EQ(trace, std::vector<std::string>{"Option1"});
    a.Option2.setValue(true); // same group: Option1 goes off, Option3 in its frame stays
    a.Option3.setValue(true);
    EXPECT_FALSE(a.Option1.value());
    EXPECT_TRUE(a.Option2.value());
    EXPECT_TRUE(a.Option3.value());
    a.Option2.setValue(false); // deselecting runs nothing
    a.Check1.setValue(1);
    a.Check1.setValue(1);
    a.Check1.setValue(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"Option1", "Check1=1", "Check1=0"}));
}

TEST_F(ScreenModel, EnterAndEscapeFollowTheDefaultAndCancelButtons) {
    auto &b = app.form<Beta>();
    auto &a = app.form<Alpha>();
    trace.clear();
    b.Text1.keyPress(13);    // a box on a screen with a default button never sees Enter
    b.Command1.keyPress(13); // Enter on another button runs that button
    a.Text1.keyPress(13);    // no default button: the box's own key press runs
    a.Text2.keyPress(13);    // ReturnNext sends Tab
    a.Text2.keyPress(65);
    b.Text1.keyPress(27);
    EXPECT_EQ(trace, (std::vector<std::string>{"B.default", "B.Command1 in", "A.Command2",
                                               "B.Command1 out", "key 13", "B.Command1 in",
                                               "A.Command2", "B.Command1 out"}));
    EXPECT_EQ(platform.tabs, 1);
}

// The space clicks the focused button once, also one whose own key procedure presses it (in a
// window the button's own click on the key's release would be a second press).
TEST_F(ScreenModel, SpaceOnAButtonPressesItOnce) {
    auto &a = app.form<Alpha>();
    trace.clear();
    EXPECT_EQ(a.Command2.keyPress(32), 0);
    EXPECT_EQ(a.Command3.keyPress(32), 0);
    EXPECT_EQ(a.Command3.keyPress(65), 65);
    EXPECT_EQ(a.Command2.keyPress(65), 65);
    EXPECT_EQ(trace, (std::vector<std::string>{"A.Command2", "A.Command3", "A.Command3"}));
}

TEST_F(ScreenModel, UnknownControlsAreErrors) {
    EXPECT_THROW(app.push("Form1", "Text99", "x"), std::logic_error);
    EXPECT_THROW(app.form("Form77"), std::logic_error);
    EXPECT_THROW(app.press("Form1", "Text1"), std::logic_error);
}

// A name declared twice is a fault of the screen; the first control keeps the name.
class Twice : public ui::Screen {
  public:
    explicit Twice(ui::App &a) : Screen(a, "Twice", "twice", 200, 100) {
        addText("Text1", {0, 0, 60, 20});
        addCommand("Command1", "a", {70, 0, 60, 20}, {.tab = 0});
        try {
            addLabel("Text1", "again", {0, 24, 60, 20});
        } catch (const std::logic_error &e) {
            error = e.what();
        }
        addLabel("Label1", "b", {140, 0, 60, 20});
    }
    std::string error;
};

TEST_F(ScreenModel, ControlsAreFoundByTheirNamesInDeclarationOrder) {
    Twice t(app);
    EXPECT_EQ(t.error, "Twice: control Text1 declared twice");
    ASSERT_EQ(t.controls().size(), 3u);
    for (const auto &c : t.controls())
        EXPECT_EQ(t.find(c->name), c.get()) << c->name;
    EXPECT_EQ(t.control("Text1").kind, ui::Kind::Text);
    EXPECT_EQ(t.find("Text"), nullptr);
    EXPECT_EQ(t.find("Text1 "), nullptr);
    // Declaration order gives the tab order, unless a control names its own.
    EXPECT_EQ(t.control("Text1").tabIndex, 0);
    EXPECT_EQ(t.control("Command1").tabIndex, 0);
    EXPECT_EQ(t.control("Label1").tabIndex, 2);

    auto &a = app.form<Alpha>();
    for (const auto &c : a.controls())
        EXPECT_EQ(a.find(c->name), c.get()) << c->name;
}

// The Tab key's walk: boxes the clerk types into and the other controls that can hold the
// focus, in tab order and round again; captions, computed figures, locked boxes and what is
// hidden or disabled (also through its frame) are passed over.
class TabWalk : public ui::Screen {
  public:
    static constexpr const char *Name = "TabWalk";
    explicit TabWalk(ui::App &a) : Screen(a, Name, "tabs", 300, 200) {}
    ui::Frame &Frame1 = addFrame("Frame1", "hidden frame", {0, 100, 200, 60}, {.visible = false});
    ui::TextBox &Caption = addText("Caption", {0, 0, 60, 20}, {.back = 0xE0E0E0, .locked = true});
    ui::TextBox &Text1 = addText("Text1", {70, 0, 60, 20});
    ui::TextBox &Figure = addText("Figure", {140, 0, 60, 20}, {.tabStop = false});
    ui::Label &Label1 = addLabel("Label1", "label", {0, 24, 60, 20});
    ui::CommandButton &Hidden = addCommand("Hidden", "h", {70, 24, 60, 20}, {.visible = false});
    ui::TextBox &Off = addText("Off", {140, 24, 60, 20}, {.enabled = false});
    ui::TextBox &Inside = addText("Inside", {0, 20, 60, 20}, {.frame = "Frame1"});
    ui::CommandButton &Command1 = addCommand("Command1", "b", {0, 48, 60, 20});
    ui::OptionButton &Option1 = addOption("Option1", "o", {70, 48, 60, 20});
    ui::TextBox &Text2 = addText("Text2", {140, 48, 60, 20}, {.tab = 3});
};

TEST_F(ScreenModel, TabPassesOverWhatTakesNoTyping) {
    TabWalk s(app);
    std::vector<std::string> walk;
    const ui::Control *c = nullptr;
    for (int i = 0; i < 5; ++i) {
        c = s.nextTabStop(c);
        ASSERT_NE(c, nullptr);
        walk.push_back(c->name);
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"Text1", "Text2", "Command1", "Option1", "Text1"}));
    EXPECT_FALSE(s.Caption.tabStop());
    EXPECT_FALSE(s.Figure.tabStop());
    EXPECT_TRUE(s.Figure.canHoldFocus()); // a click still reaches it
    EXPECT_FALSE(s.Inside.canHoldFocus());

    // From a control that is itself passed over the walk goes on from its place.
    EXPECT_EQ(s.nextTabStop(&s.Figure), &s.Text2);
    // Shown again, the frame's box takes its place in the walk.
    s.Frame1.setVisible(true);
    EXPECT_EQ(s.nextTabStop(&s.Off), &s.Inside);
}

// A group of options is one Tab stop: its selected option, or its first when none that can
// take the focus is selected; an option alone in its frame is a stop of its own.
class OptionGroup : public ui::Screen {
  public:
    static constexpr const char *Name = "OptionGroup";
    explicit OptionGroup(ui::App &a) : Screen(a, Name, "options", 300, 200) {}
    ui::TextBox &Text1 = addText("Text1", {0, 0, 60, 20});
    ui::Frame &Frame1 = addFrame("Frame1", "group", {0, 30, 200, 40});
    ui::OptionButton &Option1 = addOption("Option1", "a", {0, 10, 60, 20}, {.frame = "Frame1"});
    ui::OptionButton &Option2 = addOption("Option2", "b", {60, 10, 60, 20}, {.frame = "Frame1"});
    ui::OptionButton &Option3 = addOption("Option3", "c", {120, 10, 60, 20}, {.frame = "Frame1"});
    ui::OptionButton &Option4 = addOption("Option4", "alone", {0, 80, 60, 20});
    ui::TextBox &Text2 = addText("Text2", {0, 110, 60, 20});
};

TEST_F(ScreenModel, AGroupOfOptionsIsOneStop) {
    OptionGroup s(app);
    auto walk = [&] {
        std::vector<std::string> names;
        for (const ui::Control *c = s.nextTabStop(&s.Text1); c != &s.Text1; c = s.nextTabStop(c))
            names.push_back(c->name);
        return names;
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"Option1", "Option4", "Text2"}));
    s.Option2.setValue(true);
    EXPECT_EQ(walk(), (std::vector<std::string>{"Option2", "Option4", "Text2"}));
    // The selected one cannot take the focus: the group's first that can.
    s.Option2.setVisible(false);
    s.Option1.setEnabled(false);
    EXPECT_EQ(walk(), (std::vector<std::string>{"Option3", "Option4", "Text2"}));
    // From an option the arrow keys moved to, Tab goes on from its place.
    s.Option2.setVisible(true);
    EXPECT_EQ(s.nextTabStop(&s.Option1), &s.Option2);
    EXPECT_EQ(s.nextTabStop(&s.Option3), &s.Option4);
}

// A screen opens the same way every time: on its first tab stop that is not a button, whatever
// had the focus when it was hidden; one with only buttons to offer opens with none focused.
// Shown again while shown, it keeps the focus where it is.
class OnlyButtons : public ui::Screen {
  public:
    static constexpr const char *Name = "OnlyButtons";
    explicit OnlyButtons(ui::App &a) : Screen(a, Name, "buttons", 200, 100) {}
    ui::TextBox &Caption = addText("Caption", {0, 0, 60, 20}, {.locked = true});
    ui::CommandButton &Command1 = addCommand("Command1", "clear", {70, 0, 60, 20});
};

TEST_F(ScreenModel, AScreenOpensOnItsFirstBoxEveryTime) {
    TabWalk s(app);
    s.Show();
    EXPECT_EQ(s.focused, &s.Text1);
    s.Command1.setFocus();
    s.Show();
    EXPECT_EQ(s.focused, &s.Command1);
    s.Hide();
    s.Show();
    EXPECT_EQ(s.focused, &s.Text1);
    // The first box hidden since: the next one in the walk.
    s.Text1.setVisible(false);
    s.Hide();
    s.Show();
    EXPECT_EQ(s.focused, &s.Text2);

    OnlyButtons b(app);
    b.Command1.setFocus();
    b.Show();
    EXPECT_EQ(b.focused, nullptr);
}

// Two lists filled from one set of items share it: each shows the items, a selection is its
// own, and adding to one leaves the other as it was.
class Lists : public ui::Screen {
  public:
    explicit Lists(ui::App &a) : Screen(a, "Lists", "lists", 200, 100) {
        onClick(List1, &Lists::List1_Click);
    }
    ui::ListBox &List1 = addList("List1", {0, 0, 90, 90});
    ui::ListBox &List2 = addList("List2", {100, 0, 90, 90});
    void List1_Click() { trace.push_back("picked " + List1.selectedText()); }
};

TEST_F(ScreenModel, ListsSharingItemsKeepTheirOwn) {
    Lists l(app);
    l.List1.addItem("old");
    l.List1.pick(0);
    const uint64_t clears = l.List1.clears();
    const auto items = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"01 : 甲社", "02 : 乙社"});
    l.List1.setItems(items);
    l.List2.setItems(items);
    EXPECT_EQ(l.List1.clears(), clears + 1); // a view shows them afresh
    EXPECT_EQ(l.List1.listIndex(), -1);      // the old selection is gone with its items
    EXPECT_EQ(l.List1.items(), *items);
    l.List1.pick(1);
    EXPECT_EQ(trace.back(), "picked 02 : 乙社");
    EXPECT_EQ(l.List2.selectedText(), "");
    EXPECT_THROW(l.List2.pick(2), std::out_of_range);

    l.List2.addItem("03 : 丙社");
    EXPECT_EQ(l.List2.items(), (std::vector<std::string>{"01 : 甲社", "02 : 乙社", "03 : 丙社"}));
    EXPECT_EQ(l.List1.items(), *items);
    EXPECT_EQ(items->size(), 2u);
    l.List1.clear();
    EXPECT_TRUE(l.List1.items().empty());
    EXPECT_EQ(l.List2.items().size(), 3u);
}

TEST(ScriptTool, RunsATinyScreen) {
    TempDrive c;
    trace.clear();
    ScriptRunner r(registerTiny);
    bool ok = r.run(R"(# a comment
file "c:\d\x.txt" "\"a\"" "-5"
push Form1.Text1 "山田 太郎"
expect Form1.Text1 "山田 太郎"
select Form1.Option2
expect Form1.Option2 "1"
check Form1.Check1 1
expect Form1.Check1 "1"
expect-visible Form1.Command2 0
expect-line "c:\d\x.txt" 1 "\"a\""
expect-file "c:\d\x.txt" "\"a\"" "-5"
expect-lines "c:\d\x.txt" 2
expect-no-file "c:\d\y.txt"
expect-created Form1
key Form2.Text1 27
expect-shown Form1 1
)");
    EXPECT_TRUE(ok) << r.failure;
    EXPECT_EQ(trace.front(), "Form1.Load sees ''");
}

#ifdef NENCHO_SCRIPT_PDF
// The window road works the widgets: typing runs the box's key procedure key by key, and a box
// takes no more than its limit; a key reaches only a screen that is shown.
TEST(ScriptTool, WindowRoadWorksTheWidgets) {
    TempDrive c;
    trace.clear();
    ScriptRunner r(registerTiny);
    ASSERT_TRUE(r.useWindows());
    bool ok = r.run(R"(push Form1.Text1 "ab"
expect Form1.Text1 "ab"
select Form1.Option2
expect Form1.Option2 "1"
check Form1.Check1 1
expect Form1.Check1 "1"
press Form1.Command2
show Form2
key Form2.Text1 13
expect-focus Form2.Text1
)");
    EXPECT_TRUE(ok) << r.failure;
    EXPECT_EQ(trace, (std::vector<std::string>{"Form1.Load sees ''", "key 97", "key 98", "Check1=1",
                                               "A.Command2", "Form2.Load", "B.default"}));

    struct Case {
        const char *script, *failure;
    } cases[] = {
        {"push Form1.Text3 \"12345\"\n", "holds \"123\" after typing"},
        {"key Form2.Text1 13\n", "Form2 is not shown"},
    };
    for (auto &k : cases) {
        ScriptRunner w(registerTiny);
        ASSERT_TRUE(w.useWindows());
        EXPECT_FALSE(w.run(k.script)) << k.script;
        EXPECT_NE(w.failure.find(k.failure), std::string::npos) << w.failure;
    }
}
#endif

namespace {

// The tiny screens and the screen S.
template <class S> void registerWith(ui::App &app) {
    registerTiny(app);
    app.registerScreen(S::Name, [](ui::App &a) { return std::make_unique<S>(a); });
}

} // namespace

// Keys typed into a screen as it stands go to whatever has its focus: a box takes them (up to
// its limit, Backspace taking one back, its text replaced when the Tab key moved into it), a
// button's own key rules run; a screen no longer shown takes none.
class Typing : public ui::Screen {
  public:
    static constexpr const char *Name = "Typing";
    explicit Typing(ui::App &a) : Screen(a, Name, "typing", 300, 100) {
        returnNextOn({Text1, Text2});
        onKey(Command1, &Typing::Command1_KeyPress);
    }
    ui::TextBox &Text1 = addText("Text1", {0, 0, 60, 20});
    ui::TextBox &Text2 = addText("Text2", {70, 0, 60, 20});
    ui::CommandButton &Command1 = addCommand("Command1", "any key", {140, 0, 60, 20});
    ui::TextBox &Text3 = addText("Text3", {0, 30, 60, 20}, {.maxLength = 3});
    void Command1_KeyPress(int &) { Hide(); }
};

TEST(ScriptTool, TypeGoesWhereTheFocusIs) {
    const auto screens = registerWith<Typing>;
    const char *script = R"(show Typing
push Typing.Text2 "old"
key Typing.Text3 27
type Typing "12345"
expect Typing.Text3 "123"
type-key Typing 8
expect Typing.Text3 "12"
key Typing.Text1 13
expect-focus Typing.Text2
type Typing "42"
expect Typing.Text2 "42"
type-key Typing 13
expect-focus Typing.Command1
type Typing "7"
expect-shown Typing 0
)";
    runOnBothRoads(screens, script, [&](bool windows, ScriptRunner &) {
        ScriptRunner again(screens);
        if (windows) {
            ASSERT_TRUE(again.useWindows());
        }
        EXPECT_FALSE(again.run(std::string(script) + "type Typing \"8\"\n"));
        EXPECT_NE(again.failure.find("Typing is not shown"), std::string::npos) << again.failure;
    });
}

// A screen that opens with nothing focused takes the Tab key too: the focus goes to its first
// tab stop, as from before the first control.
TEST(ScriptTool, TabFromAScreenWithoutFocus) {
    runOnBothRoads(registerWith<OnlyButtons>, R"(show OnlyButtons
expect-no-focus OnlyButtons
type-key OnlyButtons 9
expect-focus OnlyButtons.Command1
)");
}

// The arrow keys in a group of options choose the option they move to (its click runs): Down
// and Right forward, Up and Left back, round the group. A box the screen opens on, or the Tab
// key moves into, holds its text selected, so that what is typed replaces it; its limit counts
// characters as they are seen, one for a character outside the basic plane too, and a key it
// leaves out is told once while the box stays full.
std::vector<std::string> chosen;
class Choosing : public ui::Screen {
  public:
    static constexpr const char *Name = "Choosing";
    explicit Choosing(ui::App &a) : Screen(a, Name, "choosing", 300, 120) {
        Option1.onClick = [] { chosen.push_back("Option1"); };
        Option2.onClick = [] { chosen.push_back("Option2"); };
        Option3.onClick = [] { chosen.push_back("Option3"); };
    }
    ui::TextBox &Text1 = addText("Text1", {0, 0, 60, 20});
    ui::Frame &Frame1 = addFrame("Frame1", "group", {0, 30, 200, 40});
    ui::OptionButton &Option1 = addOption("Option1", "a", {0, 10, 60, 20}, {.frame = "Frame1"});
    ui::OptionButton &Option2 = addOption("Option2", "b", {60, 10, 60, 20}, {.frame = "Frame1"});
    ui::OptionButton &Option3 = addOption("Option3", "c", {120, 10, 60, 20}, {.frame = "Frame1"});
    ui::TextBox &Text2 = addText("Text2", {0, 80, 60, 20}, {.maxLength = 3});
};

TEST(ScriptTool, ArrowKeysChooseAndSelectedTextIsReplaced) {
    const char *script = R"(show Choosing
push Choosing.Text1 "old"
push Choosing.Text2 "12"
hide Choosing
show Choosing
expect-focus Choosing.Text1
type Choosing "new"
expect Choosing.Text1 "new"
type-key Choosing 9
expect-focus Choosing.Option1
type-key Choosing Down
expect-focus Choosing.Option2
expect Choosing.Option2 "1"
type-key Choosing Right
expect Choosing.Option3 "1"
expect Choosing.Option2 "0"
type-key Choosing Right
expect-focus Choosing.Option1
expect Choosing.Option1 "1"
type-key Choosing Up
expect-focus Choosing.Option3
expect Choosing.Option3 "1"
expect Choosing.Option1 "0"
type-key Choosing Left
expect Choosing.Option2 "1"
type-key Choosing 9
expect-focus Choosing.Text2
type Choosing "ab"
expect Choosing.Text2 "ab"
type-key Choosing Right
type Choosing "cd"
expect Choosing.Text2 "abc"
expect-message 48 "choosing" "この欄は 3 文字までです。"
type Choosing "e"
expect-no-message
type-key Choosing 8
expect Choosing.Text2 "ab"
type Choosing "cd"
expect-message 48 "choosing" "この欄は 3 文字までです。"
type-key Choosing 8
type-key Choosing 9
expect-focus Choosing.Text1
type-key Choosing 8
expect Choosing.Text1 ""
paste Choosing.Text2 "𠮷𠮷あ𠮷"
expect Choosing.Text2 "𠮷𠮷あ"
expect-message 48 "choosing" "この欄は 3 文字までです。"
type Choosing.Text2 "𠮷"
expect Choosing.Text2 "𠮷"
expect-no-message
)";
    chosen.clear();
    runOnBothRoads(registerWith<Choosing>, script, [](bool windows, ScriptRunner &) {
        EXPECT_EQ(chosen,
                  (std::vector<std::string>{"Option2", "Option3", "Option1", "Option3", "Option2"}))
            << roadName(windows);
        chosen.clear();
    });
}

// The screen's selection is the window's: a cursor key of the clerk's ends a selection the
// program made, in the window and in the screen alike, and what is typed then runs on.
TEST(ScriptTool, TheClerksCursorEndsTheSelection) {
    const char *script = R"(show Choosing
push Choosing.Text1 "old"
hide Choosing
show Choosing
expect-focus Choosing.Text1
type-key Choosing Right
expect-focus Choosing.Text1
type Choosing "x"
expect Choosing.Text1 "oldx"
)";
    runOnBothRoads(registerWith<Choosing>, script);
}

// The focus leaving a box ends its selection, whoever moves it: the Tab key (the window's own
// on the window road), Enter moving on, a procedure giving another control the focus.
TEST(ScriptTool, TheFocusLeavingABoxEndsItsSelection) {
    const struct {
        const char *name, *move;
    } moves[] = {{"the Tab key", "type-key Choosing 9\nexpect-focus Choosing.Option1\n"},
                 {"a procedure", "key Choosing.Text2 65\nexpect-focus Choosing.Text2\n"}};
    for (const auto &m : moves) {
        SCOPED_TRACE(m.name);
        runOnBothRoads(registerWith<Choosing>, std::string(R"(show Choosing
push Choosing.Text1 "old"
hide Choosing
show Choosing
expect-focus Choosing.Text1
)") + m.move,
                       [](bool windows, ScriptRunner &r) {
                           const auto &box = static_cast<const ui::TextBox &>(
                               r.app->form("Choosing").control("Text1"));
                           EXPECT_FALSE(box.selectedAll()) << roadName(windows);
                       });
    }
}

// The window's own focus move gives a box no selection: taking up the window again (the clerk
// worked in another screen meanwhile) leaves the clerk's cursor where it stood, and what is
// typed next runs on after the text instead of replacing it.
TEST(ScriptTool, TheWindowTakenUpAgainKeepsTheClerksCursor) {
    runOnBothRoads(registerWith<Choosing>, R"(show Choosing
push Choosing.Text1 "old"
hide Choosing
show Choosing
expect-focus Choosing.Text1
type-key Choosing Right
type Form1.Text2 "elsewhere"
type Choosing "x"
expect-focus Choosing.Text1
expect Choosing.Text1 "oldx"
)");
}

// What a box with a limit takes of an edit: the inserted characters cut to the room left,
// counted as characters whatever their width or encoding; a text set longer by the program
// is kept, and may be shortened, but takes nothing more. A kana typed next to a kana shares
// its first bytes: the edit starts at a character's start, so that a full box keeps no broken
// character and loses none.
TEST(TypingLimit, TheInsertedPartIsCutToTheRoomLeft) {
    HeadlessPlatform platform;
    ui::App app(platform);
    Choosing s(app);
    const struct {
        const char *before, *after, *taken;
        size_t cursor;
        bool cut;
    } cases[] = {
        {"", "𠮷𠮷𠮷𠮷", "𠮷𠮷𠮷", 12, true},      {"", "あいう", "あいう", 9, false},
        {"ab", "aXYZb", "aXb", 2, true},           {"ab", "a𠮷𠮷b", "a𠮷b", 5, true},
        {"abcd", "abcdX", "abcd", 4, true},        {"abcd", "abd", "abd", 3, false},
        {"abc", "xyzw", "xyz", 3, true},           {"aa", "aaaa", "aaa", 3, true},
        {"あいう", "えあいう", "あいう", 0, true}, {"あいう", "あえいう", "あいう", 3, true},
    };
    for (const auto &k : cases) {
        const ui::TextBox::Typed t = s.Text2.typedOver(k.before, k.after);
        EXPECT_EQ(t.text, k.taken) << k.before << " -> " << k.after;
        EXPECT_EQ(t.cursor, k.cursor) << k.before << " -> " << k.after;
        EXPECT_EQ(t.cut, k.cut) << k.before << " -> " << k.after;
    }
    EXPECT_EQ(utf8::characterCount("a𠮷あ"), 3u);
}

TEST(ScriptTool, ReportsTheFailingLine) {
    TempDrive c;
    struct Case {
        const char *script, *failure;
    } cases[] = {
        {"push Form1.Text1 \"a\"\nexpect Form1.Text1 \"b\"\n", "line 2"},
        {"frobnicate Form1.Text1\n", "unknown command"},
        {"push Form1.Nope \"a\"\n", "unknown control"},
        {"expect-line \"c:\\none.txt\" 1 \"x\"\n", "no file"},
        {"answer 1\n", "never asked"},
        {"expect-message 0 \"t\" \"p\"\n", "no message box"},
    };
    for (auto &c : cases) {
        ScriptRunner r(registerTiny);
        EXPECT_FALSE(r.run(c.script)) << c.script;
        EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
    }
}
