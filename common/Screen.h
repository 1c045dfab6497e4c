#pragma once
#include "store/Kind.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The screen model: screens are plain objects with named controls. Other screens push values
// into those controls, press their buttons, show and hide them; the front end only renders.
namespace ui {

class App;
class Platform;
class Screen;

enum class Kind { Command, Text, Label, Option, Check, List, Frame, Progress, DriveList, Picture };
enum class Align { Left, Right, Center };
// The arrow keys: Down and Right go forward, Up and Left back.
enum class Arrow { Left, Up, Right, Down };

// Places are in pixels on a 96 dpi screen.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// How a control looks; defaults suit most controls.
struct Look {
    bool visible = true;
    bool enabled = true;
    Align align = Align::Left;
    std::string frame; // the frame that contains it (option groups are per container)
    int fontPt = 0;    // 0: the screen's font size
    bool bold = false;
    int fore = -1; // 0xRRGGBB, -1 for the default
    int back = -1;
    bool multiline = false;
    bool locked = false; // a box the user cannot type into
    int tab = -1;        // tab position; -1 keeps the order of declaration
    bool mincho = false; // serif face instead of the screen face
    // Characters a user may type or paste into a box, counted as characters whatever their
    // width; 0: no limit. A longer text set by the program is kept whole.
    int maxLength = 0;
    // The Tab key stops here. A box the clerk has nothing to type into (a caption, a
    // computed figure) is passed over; a locked box always is.
    bool tabStop = true;
};

class Control {
  public:
    // Names and captions are mostly literals: each is copied once, into the control.
    Control(Screen &screen, Kind kind, std::string_view name, std::string_view caption, Rect place,
            Look &&look);
    virtual ~Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    Screen &screen;
    const Kind kind;
    const std::string name;
    Rect place;
    Look look;
    int tabIndex = 0;

    std::function<void()> onClick;
    std::function<void(int &)> onKeyPress;
    // A box whose own key press takes Enter before the screen's default button.
    bool ownEnter = false;

    bool visible() const { return look.visible; }
    void setVisible(bool v);
    bool enabled() const { return look.enabled; }
    void setEnabled(bool v);
    void setColors(int fore, int back);

    // Caption of a label, button, frame, option or check box.
    const std::string &caption() const { return caption_; }
    void setCaption(const std::string &c);

    // The value a push sets and an expectation reads: a box's text, otherwise the caption;
    // "1"/"0" for option buttons and check boxes.
    virtual std::string valueText() const { return caption_; }
    virtual void pushText(const std::string &t) { setCaption(t); }

    // Key press from the keyboard: the screen's default and cancel buttons first; Enter and
    // the space on a button press it. Returns the key the control should go on to receive: 0
    // when a button took it or a handler cleared it.
    int keyPress(int keyAscii);
    // An arrow key with the focus here. In a group of options it moves to the option it
    // points at and chooses it (its click runs), so that what has the focus is what is
    // chosen. Returns whether the key was used (elsewhere the front end's own widget acts).
    bool arrowKey(Arrow a);
    void setFocus();
    // Whether the Tab key stops here when the control can hold the focus: a box, button,
    // option, check box or list that is a tab stop (a locked box is not; of a group of
    // options, only the selected one, or the first when none is).
    bool tabStop() const;
    // Whether the control can hold the focus now: a box, button, option, check box or list,
    // shown and enabled, inside frames that are too.
    bool canHoldFocus() const;
    // Whether this and `other` are options of one group: those of one container, where
    // choosing one clears the others and the arrow keys move.
    bool sameGroup(const Control &other) const {
        return kind == Kind::Option && other.kind == Kind::Option && look.frame == other.look.frame;
    }

  protected:
    friend class Screen;
    void changed();
    std::string caption_;
};

class TextBox : public Control {
  public:
    using Control::Control;
    const std::string &text() const { return text_; }
    // The program sets the text. A box that holds its screen's focus then holds the whole of
    // it selected, so that what the clerk types next replaces it instead of running on after
    // it.
    void setText(const std::string &t);
    void clear() { setText(""); }
    // A clear blanks the box: it shows nothing of a record until the program sets it or the
    // clerk types into it again (blanked() till then).
    void blank();
    bool blanked() const { return blanked_; }
    std::string valueText() const override { return text_; }
    void pushText(const std::string &t) override { setText(t); }
    // The clerk's own edit (typed, pasted, committed by an input method) left the box holding
    // `t`: nothing of it is selected. One the box's rule refuses is told and not taken.
    void edit(const std::string &t);
    // The box's change rule: why it cannot hold a text the clerk typed (none: it can).
    std::function<std::optional<std::string>(const std::string &)> refuses;

    // The user types or pastes `t` over the whole text: the box takes its first maxLength
    // characters and says so when it leaves some out.
    void typeText(const std::string &t);
    // One key the box takes after its key rules, as the clerk's box does: a letter, figure
    // or sign at the end of the text (over it while it is selected) within the limit, 8 one
    // character back (all of a selected text). A key a full box leaves out is told, once
    // while the box stays full.
    void typeKey(int code);
    // An edit of the clerk's (typed, pasted, committed by an input method) turned `before`
    // into `after`: what the box takes is `after` with the inserted characters cut to those
    // that still fit within the limit. Characters are counted as the clerk sees them: code
    // points, whatever their width or encoding.
    struct Typed {
        std::string text;
        size_t cursor = 0; // bytes of `text` before the end of what was inserted
        bool cut = false;  // some of the inserted characters were left out
    };
    Typed typedOver(const std::string &before, const std::string &after) const;
    // Whether the whole text is selected, so that what is typed next replaces it. A box
    // holds it whenever the program gives it the focus (the screen shown or shown again on
    // it, the Tab key, Enter moving on, a procedure's setFocus) or sets its text while it
    // holds the focus; a key the box takes, a change of the focus or the clerk's own edit
    // ends it. Only the box that holds its screen's focus can hold it.
    bool selectedAll() const { return selectedAll_; }
    void selectAll() { select(true); }
    void deselect() { select(false); }
    // What the front end's box shows selected: the whole text or not.
    void select(bool whole);
    // Says that the box takes no more than maxLength characters (what was typed or pasted
    // beyond them was left out).
    void tellLimit();
    // The same, once while the box stays full: the front end calls it each time its box left
    // out what was typed or pasted beyond the limit.
    void tellLimitOnce() {
        if (!limitTold_) tellLimit();
    }

  private:
    friend class Screen;
    void store(std::string t, bool selected);
    std::string text_;
    bool selectedAll_ = false;
    bool blanked_ = false;
    // Told since the box last held fewer than maxLength characters.
    bool limitTold_ = false;
};

class Label : public Control {
  public:
    using Control::Control;
};

class Frame : public Control {
  public:
    using Control::Control;
};

class CommandButton : public Control {
  public:
    using Control::Control;
    // Runs the click operation at once, shown or hidden, depth first.
    void press();
    // Its press by the clerk changes what the screen stores (Screen::editButtons).
    bool edits = false;
};

class OptionButton : public Control {
  public:
    using Control::Control;
    bool value() const { return value_; }
    // true on an unselected option selects it, clears its group and runs its click;
    // true on a selected one runs nothing; false only clears it.
    void setValue(bool v);
    std::string valueText() const override { return value_ ? "1" : "0"; }
    void pushText(const std::string &t) override;

  private:
    friend class Screen;
    bool value_ = false;
};

class CheckBox : public Control {
  public:
    using Control::Control;
    int value() const { return value_; }
    // Runs the click only when the value changes.
    void setValue(int v);
    std::string valueText() const override { return std::to_string(value_); }
    void pushText(const std::string &t) override;

  private:
    friend class Screen;
    int value_ = 0;
};

class ListBox : public Control {
  public:
    using Control::Control;
    const std::vector<std::string> &items() const { return shared_ ? *shared_ : items_; }
    void clear();
    void addItem(std::string item);
    // clear(), then addItem() of each, told once; the items are shared, not copied (the
    // start-up fills two lists from one pass over the files).
    void setItems(std::shared_ptr<const std::vector<std::string>> items);
    int listIndex() const { return index_; }
    // A user's click on item i: selects it and runs the click.
    void pick(int i);
    // No entry selected; runs nothing.
    void deselect();
    std::string selectedText() const;
    // How often the list was cleared: a view that saw the same count has only to add the
    // items beyond those it shows.
    uint64_t clears() const { return clears_; }

  private:
    std::vector<std::string> items_;
    std::shared_ptr<const std::vector<std::string>> shared_; // when set, the items
    int index_ = -1;
    uint64_t clears_ = 0;
};

class ProgressBar : public Control {
  public:
    using Control::Control;
    int value() const { return value_; }
    void setValue(int v);
    int min = 0, max = 100;

  private:
    int value_ = 0;
};

// The drive list: letters such as "c:"; `drive` is the chosen one.
class DriveList : public Control {
  public:
    using Control::Control;
    const std::string &drive() const { return drive_; }
    void setDrive(const std::string &d);
    std::string valueText() const override { return drive_; }
    void pushText(const std::string &t) override { setDrive(t); }

  private:
    std::string drive_ = "c:";
};

class Picture : public Control {
  public:
    using Control::Control;
};

// Receives every change the front end must mirror.
class ScreenObserver {
  public:
    virtual ~ScreenObserver() = default;
    virtual void screenCreated(Screen &) = 0;
    virtual void screenDestroyed(Screen &) = 0;
    virtual void screenVisibility(Screen &) = 0;
    virtual void screenCaption(Screen &) = 0;
    virtual void controlChanged(Control &) = 0;
    virtual void focusRequested(Control &) = 0;
    // A shown screen's focus went back to where the screen opens (it may be no control).
    virtual void focusReopened(Screen &) {}
};

// One user operation: a click, key or pick from the front end together with everything it
// presses in turn. Nested presses belong to the operation that started them. The front end's
// call into the model and the script runner's command open one around everything they do;
// a control's own press, key or pick opens one naming its screen. When the outermost one
// ends, what it collected to tell about records is shown (common/RecordTelling.h).
class OperationScope {
  public:
    explicit OperationScope(Screen *acting = nullptr);
    ~OperationScope();
    OperationScope(const OperationScope &) = delete;
    OperationScope &operator=(const OperationScope &) = delete;

  private:
    int exceptions_;
};
// Counts operations begun; changes whenever a new outermost operation starts.
unsigned long currentOperation();
bool inOperation();
// The screen of the innermost operation that names one (the screen whose button runs);
// nullptr outside any.
Screen *actingScreen();
// The screen of the outermost operation that names one: the screen the clerk worked, whose
// operation runs everything pressed within it; nullptr outside any.
Screen *clerkScreen();
// The screen whose operation pressed the one now running on `s`: the nearest enclosing
// operation that names another screen; nullptr when `s` runs on its own.
Screen *pressedBy(const Screen &s);

// Why a screen is being closed.
enum class UnloadMode { User = 0, Code = 1, WindowsEnd = 2, TaskManager = 3, Owner = 5 };

class Screen {
  public:
    Screen(App &app, std::string name, std::string caption, int width, int height);
    virtual ~Screen() = default;
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    App &app;
    const std::string name;
    int width, height;
    int fontPt = 10;
    int back = -1;

    const std::string &caption() const { return caption_; }
    void setCaption(const std::string &c);
    void setBackColor(int rgb);
    bool shown() const { return shown_; }
    void Show();
    void Hide();

    // Runs once when the screen is first touched (screens without one leave it empty).
    virtual void Form_Load() {}
    // A close from the title bar asks here first; set cancel to keep the screen.
    virtual void Form_QueryUnload(int &cancel, UnloadMode mode);
    // The user closes the screen with its close box: asked first, then hidden unless kept.
    void closeByUser();

    // Enter moves to the next control in tab order.
    void ReturnNext(int keyAscii);
    // Where the Tab key moves the focus from `from` (nullptr: from before the first control):
    // the next control in tab order that is a tab stop and can hold the focus, wrapping at the
    // end; nullptr when there is none.
    Control *nextTabStop(const Control *from) const;
    // The Tab key: the focus moves to the next tab stop, and a box it lands in holds its
    // text selected. Returns the control it moved to, or nullptr.
    Control *tabKey();
    // Where the focus starts each time the screen is shown: its first tab stop that is not a
    // button (a key pressed on a button runs it), or none.
    Control *openingFocus() const;
    // Puts the focus back where the screen opens, shown or not: a screen loaded for another
    // employee while it is shown must not keep it on a button, where the next Enter would run
    // that button for the new employee.
    void focusAsOpened();
    // The front end's window moved the focus itself (a click, its own Tab key): the model
    // follows without asking the window back, and the box left behind holds no selection.
    void followFocus(Control &c);
    // Every control, in tab order.
    std::vector<Control *> tabOrder() const;

    Control &control(const std::string &name) const;
    Control *find(const std::string &name) const;
    const std::vector<std::unique_ptr<Control>> &controls() const { return controls_; }
    CommandButton *defaultButton = nullptr;
    CommandButton *cancelButton = nullptr;
    Control *focused = nullptr;

    Platform &platform() const;
    // Short beep then program end; does not return. Some END buttons end without the beep.
    [[noreturn]] void endProgram(bool beep = true);
    void beep();
    // Modal boxes asked on behalf of this screen.
    int msgBox(const std::string &prompt, int style = 0, const std::string &title = "");
    std::string inputBox(const std::string &prompt, const std::string &title = "",
                         const std::string &initial = "");

    // ---- Where the boxes came from, and the one check before every save ----
    // Each screen that stores knows its source: the employee its boxes were last loaded (or
    // stored) for, his records as they stood then, and the boxes edited since, each for the
    // employee the key boxes named at the edit.
    //
    // The employee the key boxes name now; none where the screen has none or they do not read.
    virtual std::optional<int32_t> boxesKey() const { return std::nullopt; }
    // The program paths of the records the boxes show for an employee (his employee file is
    // looked at besides): a change the program made to one since the load makes the source
    // stale.
    virtual std::vector<std::string> shownRecords(int32_t) const { return {}; }
    // The screen's own load of the employee its key boxes name; screens that store override it.
    virtual void loadFromRecords() {}
    // Whether the clerk's operation that runs now stores what this screen shows: its own
    // button's. The ledger stores its table whoever runs the save, and overrides it.
    virtual bool clerkSeesWhatIsStored() const;
    // Whether the clerk's own button loads boxes whose records changed since the load again
    // first (keeping the edits made for the employee), rather than storing them as they stand.
    // A clear or a mirrored choice is what the clerk means to store.
    virtual bool ownSaveTakesChangedRecords() const { return false; }
    // A load is about to read the records: what the program changes after this is not shown,
    // even where it lands before the load's sourceLoaded. (Counted for the running operation.)
    void sourceLoading();
    // The boxes now show `key`'s records as they stood at sourceLoading (a load), or as they
    // stand now (the screen's own save).
    void sourceLoaded(int32_t key);
    // A clear: the boxes show no records any more (they stay the same employee's).
    void sourceCleared();
    // The load just made could not read the record whole (told): the boxes show none or part
    // of it, until the next load.
    void sourceLoadFailed() { source_.loadFailed = true; }
    // Before the boxes are stored over `id`: after a load that could not read it, a record that
    // reads whole now is replaced only after the clerk's OK, its file kept beside it first, as
    // for a damaged one (a record still damaged is the store's to ask about, a missing one has
    // nothing to lose). False: nothing may be stored.
    bool mayStoreOverUnread(const store::RecordId &id);
    // Something other than the clerk's typing changed the boxes (a choice mirrored from another
    // screen): a save another screen's operation runs loads them again first.
    void sourceChanged() { source_.stale = true; }
    // The employee last loaded, cleared since or not.
    std::optional<int32_t> sourceKey() const { return source_.key; }
    // Whether the boxes show `key`'s records as they stand now (no clear, restore, deletion,
    // mirrored choice or write of them since the load). Nothing is looked at on the disk: with
    // one running copy per drive every change of a record is the program's own (store/Revisions.h).
    bool showsCurrentRecords(int32_t key) const;
    // Whether the boxes show `key`'s records, not cleared since (stale or not).
    bool showsEmployee(int32_t key) const { return source_.key == key && source_.shown; }
    // Whether the boxes, shown for an employee and not cleared since, belong to another one.
    bool showsOther(std::optional<int32_t> key) const {
        return key && source_.key && source_.shown && *source_.key != *key;
    }
    // The one step before every save of the boxes for `key` (none: the save fails its own way).
    // An employee deleted since is refused and told. The clerk's own button stores what the clerk
    // sees, unless the boxes were shown for another employee (or the screen takes changed records
    // first). A save another screen's operation runs on boxes that are not `key`'s current records
    // loads them again first, keeping only the edits made for `key` and what that operation pushed.
    // False: nothing may be stored.
    bool mayStore(std::optional<int32_t> key, const std::string &title);
    // The employee was deleted since the source's load, or deleted here and his employee file
    // not put back since.
    bool employeeGone(int32_t key) const;
    // The records of the source's employee were restored or renumbered onto: a screen whose
    // boxes still name him is loaded again (cleared since or not), keeping the edits made since
    // for him.
    void recordsRestored();
    // TextBox::edit notes the clerk's typing here.
    void noteTyped(TextBox &box) { noteChanged(box); }
    // A control the clerk changed (typed, chose, marked), for the employee the key boxes name.
    void noteChanged(Control &c);
    // Whether the clerk changed `c` since the load.
    bool clerkChanged(const Control &c) const;
    // Whether the clerk changed anything since the load while the key boxes named `key`.
    bool clerkChangedFor(int32_t key) const;
    // Tells, for each employee the clerk typed or chose for here since the load, that another
    // screen's operation is about to take it away, and why.
    void tellTypingTaken(const std::string &why);
    // App::push notes what another screen's operation pushes here, and what it pushed over.
    void notePush(Control &c, const std::string &value, const std::string &before);
    // A save of the running operation failed: what that operation pushed here goes back to
    // what the screen showed before, so that nothing of it reaches a later save.
    void takeBackPushes();
    // Puts back what the running operation of another screen pushed into this one before a
    // load it made this screen run replaced it (the ledger's totals, a month written back).
    void putBackPushes();

    // Everything the screen shows and knows of its source, held while another screen's
    // operation uses it for a computation of its own, then put back as it was: the clerk's
    // boxes, choices and marks untouched, no click run. Screens with working values of their
    // own hold them beside it.
    struct Held {
        struct Value {
            Control *control;
            std::string caption, text;
            bool blanked = false;
            int value = 0; // an option's or check box's
            Look look;
        };
        std::vector<Value> values;
        struct {
            std::optional<int32_t> key;
            bool shown = false, stale = false;
            unsigned long generation = 0;
            uint64_t asOf = 0;
            bool loadFailed = false;
        } source;
        std::vector<std::pair<Control *, std::optional<int32_t>>> typed;
        unsigned long pushesOperation = 0;
        std::vector<std::pair<Control *, std::string>> pushes, pushedOver;
        Control *focused = nullptr;
    };
    Held holdAll() const;
    void putBackAll(const Held &held);

  protected:
    TextBox &addText(std::string_view name, Rect r, Look l = {});
    Label &addLabel(std::string_view name, std::string_view caption, Rect r, Look l = {});
    CommandButton &addCommand(std::string_view name, std::string_view caption, Rect r, Look l = {});
    OptionButton &addOption(std::string_view name, std::string_view caption, Rect r, Look l = {});
    CheckBox &addCheck(std::string_view name, std::string_view caption, Rect r, Look l = {});
    ListBox &addList(std::string_view name, Rect r, Look l = {});
    Frame &addFrame(std::string_view name, std::string_view caption, Rect r, Look l = {});
    ProgressBar &addProgress(std::string_view name, Rect r, Look l = {});
    DriveList &addDriveList(std::string_view name, Rect r, Look l = {});
    Picture &addPicture(std::string_view name, Rect r, Look l = {});

    template <class S> void onClick(Control &c, void (S::*m)()) {
        c.onClick = [this, m] { (static_cast<S *>(this)->*m)(); };
    }
    template <class S> void onKey(Control &c, void (S::*m)(int &)) {
        c.onKeyPress = [this, m](int &k) { (static_cast<S *>(this)->*m)(k); };
    }
    // The listed buttons change what the screen will store (a mark, a count, one box cleared):
    // what the clerk's press of one changes counts as his own change, kept by a reload.
    void editButtons(std::initializer_list<CommandButton *> buttons);
    // Every listed box passes Enter on as a move to the next control.
    void returnNextOn(std::initializer_list<std::reference_wrapper<TextBox>> boxes);
    // The Tab key takes the listed controls in this order, after every control not listed.
    void tabOrderLast(std::initializer_list<Control *> order);

  private:
    friend class Control;
    friend class CommandButton;
    friend class OptionButton;
    template <class T>
    T &add(Kind k, std::string_view name, std::string_view caption, Rect r, Look &&l);
    void notify(Control &c);
    // The focus moves to `to`: the box it leaves holds no selection; a box it lands in holds its
    // text selected when the program gave it the focus (`selectText`).
    void moveFocus(Control *to, bool selectText = true);
    std::string caption_;
    bool shown_ = false;
    struct Source {
        std::optional<int32_t> key;
        bool shown = false; // not cleared since
        bool stale = false; // changed by another screen since
        unsigned long generation = 0;
        // The program's last change to the drive before the boxes were read (or after they were
        // stored): a shown record changed after it is not what the boxes show.
        uint64_t asOf = 0;
        bool loadFailed = false; // the load could not read the record whole
    };
    Source source_;
    // sourceLoading's mark: the operation it was taken in, and the last change then.
    std::optional<std::pair<unsigned long, uint64_t>> loading_;
    // Whether the program changed `key`'s employee file or a record shown for him after `asOf`.
    bool changedSince(int32_t key, uint64_t asOf) const;
    // Loads again for `key`, keeping the edits made for it; whether the boxes then show it.
    bool reloadKeepingEdits(int32_t key);
    // Controls the clerk changed since the load (typed, chose, marked), each with the employee
    // the key boxes named.
    std::vector<std::pair<Control *, std::optional<int32_t>>> typed_;
    // Puts a control's value back as the clerk left it (an option's click runs again, so that
    // what it stands for follows).
    static void putBackValue(Control &c, const std::string &value);
    // Inside the clerk's press of one of the screen's edit buttons: what it changes is his.
    int noting_ = 0;
    // Pushes of other screens' operations, with the operation each came in.
    unsigned long pushesOperation_ = 0;
    std::vector<std::pair<Control *, std::string>> pushes_;
    // What each control pushed in that operation showed before its first push.
    std::vector<std::pair<Control *, std::string>> pushedOver_;
    std::vector<std::unique_ptr<Control>> controls_;
    // Keyed by a view of each control's own name.
    std::unordered_map<std::string_view, Control *> byName_;
};

} // namespace ui
