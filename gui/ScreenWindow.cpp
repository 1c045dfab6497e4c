#include "gui/ScreenWindow.h"
#include "store/Drive.h"
#include "gui/Fonts.h"
#include "gui/FrontEnd.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>

namespace {

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

QColor colour(int rgb) {
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

Qt::Alignment horizontal(ui::Align a) {
    switch (a) {
    case ui::Align::Right:
        return Qt::AlignRight;
    case ui::Align::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Multi-line boxes hold CR LF line ends in the model, as the data files do.
QString toDisplay(const std::string &s) {
    return qs(s).replace(QStringLiteral("\r\n"), "\n");
}
std::string toModel(const QString &s) {
    QString t = s;
    return t.replace(u'\n', QStringLiteral("\r\n")).toStdString();
}

// Option buttons and check boxes change state only when the model says so: the model
// deselects an option's peers and decides whether a check box's value changes.
class ModelRadio : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;
    // Runs after the button took the focus: Qt has just made it its group's only Tab stop.
    std::function<void()> afterFocusIn;

  protected:
    void nextCheckState() override {}
    void focusInEvent(QFocusEvent *e) override {
        QRadioButton::focusInEvent(e);
        if (afterFocusIn) afterFocusIn();
    }
};

class ModelCheck : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {}
};

// Removable media come and go: the list is read again whenever it is opened.
class DriveCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};

// A box's typing limit is the model's: an edit of the clerk's that would go beyond it is cut
// to what the model's box takes.
class LimitValidator : public QValidator {
  public:
    LimitValidator(QObject *parent, ui::TextBox &box, std::function<bool()> live,
                   std::function<void()> cut)
        : QValidator(parent), box_(box), live_(std::move(live)), cut_(std::move(cut)) {}
    State validate(QString &input, int &pos) const override {
        if (box_.look.maxLength <= 0 || !live_()) return Acceptable;
        // The model holds the text as it was before this edit.
        const ui::TextBox::Typed typed = box_.typedOver(box_.text(), input.toStdString());
        if (!typed.cut) return Acceptable;
        input = QString::fromStdString(typed.text);
        pos = int(QString::fromStdString(typed.text.substr(0, typed.cursor)).size());
        cut_();
        return Acceptable;
    }

  private:
    ui::TextBox &box_;
    std::function<bool()> live_;
    std::function<void()> cut_;
};

// Whether a box shows the whole of a text that is not empty selected.
bool wholeSelected(const QWidget *w) {
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return !e->text().isEmpty() && e->selectedText() == e->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w)) {
        const QTextCursor c = p->textCursor();
        const int end = p->document()->characterCount() - 1;
        return end > 0 && c.selectionStart() == 0 && c.selectionEnd() == end;
    }
    return false;
}

// Selects the whole text of a box, or ends a whole selection (a part the clerk chose stays).
void showSelection(const ui::TextBox &box, QWidget *w) {
    const bool whole = wholeSelected(w);
    if (box.selectedAll() == whole) return;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (whole)
            e->deselect();
        else
            e->selectAll();
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        QTextCursor c = p->textCursor();
        if (whole)
            c.clearSelection();
        else
            c.select(QTextCursor::Document);
        p->setTextCursor(c);
    }
}

int selectedRow(const QListWidget *l) {
    const auto items = l->selectedItems();
    return items.isEmpty() ? -1 : l->row(items.front());
}

// Remembers which row was current when a mouse button went down in a list, so that a click
// on the row already chosen can be told from one that changed it.
class PressWatcher : public QObject {
  public:
    PressWatcher(QListWidget *list) : QObject(list), list_(list) {}
    int rowAtPress = -1;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::MouseButtonPress) rowAtPress = selectedRow(list_);
        return false;
    }

  private:
    QListWidget *list_;
};

int keyCodeOf(const QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return -1;
    const QString t = e->text();
    if (t.size() != 1) return -1;
    const QChar ch = t.front();
    if (ch.unicode() < 32 || ch.unicode() == 127 || ch.isSurrogate()) return -1;
    return ch.unicode();
}

void fillDrives(QComboBox *box, const std::string &current) {
    box->clear();
    int chosen = -1;
    for (const auto &d : drive::DriveMap::instance().drives()) {
        const std::string letter = std::string(1, d.letter) + ":";
        QString text = qs(letter);
        if (!d.label.empty()) text += QStringLiteral(" [%1]").arg(qs(d.label));
        box->addItem(text, qs(letter));
        if (letter == current) chosen = box->count() - 1;
    }
    if (chosen < 0 && !current.empty()) {
        box->addItem(qs(current), qs(current));
        chosen = box->count() - 1;
    }
    box->setCurrentIndex(chosen);
}

} // namespace

ScreenWindow::ScreenWindow(ui::Screen &screen, FrontEnd &front)
    : QWidget(nullptr), screen_(&screen), front_(front) {
    setObjectName(qs(screen.name));
    setAutoFillBackground(true);
    for (auto &c : screen.controls())
        widgetFor(*c);
    orderTabs();
    if (screen.defaultButton)
        if (auto *b = qobject_cast<QPushButton *>(widgets_[screen.defaultButton]))
            b->setDefault(true);
    syncWindow();
}

ScreenWindow::~ScreenWindow() {
    // The controls go while this window is still whole: their last signals find it detached.
    screen_ = nullptr;
    ++syncing_;
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void ScreenWindow::detach() {
    screen_ = nullptr;
    hide();
}

void ScreenWindow::syncWindow() {
    if (!screen_) return;
    setWindowTitle(qs(screen_->caption()));
    setFixedSize(screen_->width, screen_->height);
    QPalette pal;
    if (screen_->back >= 0) pal.setColor(QPalette::Window, colour(screen_->back));
    setPalette(pal);
}

void ScreenWindow::syncVisibility() {
    if (!screen_) return;
    if (!screen_->shown()) {
        hide();
        return;
    }
    if (!placed_) {
        // First showing: centred on the screen the user works on.
        placed_ = true;
        if (QScreen *sc = QGuiApplication::primaryScreen()) {
            QRect area = sc->availableGeometry();
            move(area.center() - QPoint(screen_->width / 2, screen_->height / 2));
        }
    }
    // Opened again: the focus starts where the screen says (the window would bring back the
    // widget that had it when it was hidden, often the button that hid it).
    if (!isVisible()) focusOpening();
    show();
    raise();
    activateWindow();
}

// A box the focus lands in shows its text selected already, as the model holds it (the box
// follows its model's selection as it does its text), and keeps it: Qt ends a selection only
// when the focus leaves a box inside its window.
void ScreenWindow::focusOpening() {
    QWidget *w = screen_->focused ? widgetFor(*screen_->focused) : nullptr;
    if (w) w->setFocus(Qt::OtherFocusReason);
    // No control to start on: the window itself holds the focus, so that no button does.
    if (!w || focusWidget() != w) setFocus(Qt::OtherFocusReason);
}

void ScreenWindow::focusControl(ui::Control &c) {
    if (!screen_) return;
    if (QWidget *w = widgetFor(c)) w->setFocus(Qt::OtherFocusReason);
}

QWidget *ScreenWindow::parentFor(const ui::Control &c) {
    if (c.look.frame.empty() || c.look.frame == c.name) return this;
    ui::Control *f = screen_->find(c.look.frame);
    if (!f || f->kind != ui::Kind::Frame) return this;
    QWidget *w = widgetFor(*f);
    return w ? w : this;
}

int ScreenWindow::qtKeyFor(int code) {
    switch (code) {
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    default:
        return code < 128 ? QChar(code).toUpper().unicode() : int(Qt::Key_unknown);
    }
}

namespace {
// The arrow keys and their Qt keys.
constexpr std::pair<ui::Arrow, int> ArrowKeys[] = {{ui::Arrow::Left, Qt::Key_Left},
                                                   {ui::Arrow::Up, Qt::Key_Up},
                                                   {ui::Arrow::Right, Qt::Key_Right},
                                                   {ui::Arrow::Down, Qt::Key_Down}};
} // namespace

QWidget *ScreenWindow::widgetOf(const ui::Control &c) const {
    auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
}

QWidget *ScreenWindow::widgetFor(ui::Control &c) {
    auto it = widgets_.find(&c);
    if (it != widgets_.end()) return it->second;
    if (!screen_) return nullptr;
    widgets_[&c] = nullptr; // a frame that names itself through others stops here
    QWidget *w = create(c);
    widgets_[&c] = w;
    controls_[w] = &c;
    w->setObjectName(qs(c.name));
    w->installEventFilter(this);
    connectUser(c, w);
    ++syncing_;
    applyLook(c, w);
    applyValue(c, w);
    --syncing_;
    return w;
}

QWidget *ScreenWindow::create(ui::Control &c) {
    QWidget *parent = parentFor(c);
    switch (c.kind) {
    case ui::Kind::Text:
        if (c.look.multiline) {
            auto *t = new QPlainTextEdit(parent);
            t->setTabChangesFocus(true);
            return t;
        }
        return new QLineEdit(parent);
    case ui::Kind::Label: {
        auto *l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        if (c.onClick) l->setCursor(Qt::PointingHandCursor);
        return l;
    }
    case ui::Kind::Command: {
        auto *b = new QPushButton(parent);
        b->setAutoDefault(false);
        return b;
    }
    case ui::Kind::Option: {
        auto *r = new ModelRadio(parent);
        r->setAutoExclusive(false);
        // The screen says which option of the group the Tab key stops at, not Qt.
        r->afterFocusIn = [this, ctl = &c] { applyGroupStops(*ctl); };
        return r;
    }
    case ui::Kind::Check:
        return new ModelCheck(parent);
    case ui::Kind::List: {
        auto *l = new QListWidget(parent);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        // The rows in view are laid out before the window first paints, the rest of a long
        // list (999 companies) right after, so the window does not wait for all of them.
        l->setLayoutMode(QListView::Batched);
        return l;
    }
    case ui::Kind::Frame:
        return new QGroupBox(parent);
    case ui::Kind::Progress: {
        auto *p = new QProgressBar(parent);
        p->setTextVisible(false);
        return p;
    }
    case ui::Kind::DriveList: {
        auto *d = new DriveCombo(parent);
        d->beforePopup = [this, d, ctl = &c] {
            ++syncing_;
            fillDrives(d, static_cast<ui::DriveList *>(ctl)->drive());
            --syncing_;
        };
        return d;
    }
    case ui::Kind::Picture: {
        auto *f = new QFrame(parent);
        f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return f;
    }
    }
    return new QWidget(parent);
}

void ScreenWindow::modelStep(const std::function<void()> &step) {
    if (!screen_) return;
    front_.call(step, this);
}

void ScreenWindow::connectUser(ui::Control &c, QWidget *w) {
    ui::Control *ctl = &c;
    auto live = [this] { return screen_ && !syncing_; };
    switch (c.kind) {
    case ui::Kind::Text:
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            auto *box = static_cast<ui::TextBox *>(ctl);
            connect(e, &QLineEdit::textEdited, this, [=, this](const QString &t) {
                if (live()) modelStep([&] { box->edit(t.toStdString()); });
            });
            // Typed or pasted beyond the box's limit: once the edit is over the box says so,
            // and no more while it stays full, however many keys it leaves out.
            e->setValidator(new LimitValidator(e, *box, live, [=, this] {
                QMetaObject::invokeMethod(
                    this, [=, this] { modelStep([&] { box->tellLimitOnce(); }); },
                    Qt::QueuedConnection);
            }));
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            connect(p, &QPlainTextEdit::textChanged, this, [=, this] {
                if (live())
                    modelStep(
                        [&] { static_cast<ui::TextBox *>(ctl)->edit(toModel(p->toPlainText())); });
            });
        }
        // The clerk's own selection in the box that has the focus (the mouse, Ctrl+A, a cursor
        // key) is the model's too. It runs no procedure. The end of a selection when the focus
        // leaves the box is the screen's own (Qt's, as the box loses the focus, is not taken):
        // the window follows it.
        {
            auto mirror = [=, this] {
                if (live() && w->hasFocus())
                    static_cast<ui::TextBox *>(ctl)->select(wholeSelected(w));
            };
            if (auto *e = qobject_cast<QLineEdit *>(w))
                connect(e, &QLineEdit::selectionChanged, this, mirror);
            else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
                connect(p, &QPlainTextEdit::selectionChanged, this, mirror);
        }
        break;
    case ui::Kind::Command:
        connect(static_cast<QPushButton *>(w), &QPushButton::clicked, this, [=, this] {
            if (live()) modelStep([&] { static_cast<ui::CommandButton *>(ctl)->press(); });
        });
        break;
    case ui::Kind::Option:
        connect(static_cast<QAbstractButton *>(w), &QAbstractButton::clicked, this, [=, this] {
            if (live()) modelStep([&] { static_cast<ui::OptionButton *>(ctl)->setValue(true); });
        });
        break;
    case ui::Kind::Check:
        connect(static_cast<QAbstractButton *>(w), &QAbstractButton::clicked, this, [=, this] {
            if (!live()) return;
            modelStep([&] {
                auto *cb = static_cast<ui::CheckBox *>(ctl);
                cb->setValue(cb->value() == 0 ? 1 : 0);
            });
        });
        break;
    case ui::Kind::List: {
        auto *l = static_cast<QListWidget *>(w);
        auto *watch = new PressWatcher(l);
        l->viewport()->installEventFilter(watch);
        // The chosen row, not the current one: tabbing into a list moves its cursor only.
        connect(l, &QListWidget::itemSelectionChanged, this, [=, this] {
            auto *lb = static_cast<ui::ListBox *>(ctl);
            int row = selectedRow(l);
            if (live() && row >= 0 && row != lb->listIndex()) modelStep([&] { lb->pick(row); });
        });
        // A click on the row already chosen chooses it again.
        connect(l, &QListWidget::itemClicked, this, [=, this](QListWidgetItem *item) {
            auto *lb = static_cast<ui::ListBox *>(ctl);
            int row = l->row(item);
            if (live() && watch->rowAtPress == row && row == lb->listIndex())
                modelStep([&] { lb->pick(row); });
        });
        break;
    }
    case ui::Kind::DriveList: {
        auto *d = static_cast<QComboBox *>(w);
        connect(d, &QComboBox::activated, this, [=, this](int i) {
            std::string letter = d->itemData(i).toString().toStdString();
            if (live() && !letter.empty())
                modelStep([&] { static_cast<ui::DriveList *>(ctl)->setDrive(letter); });
        });
        break;
    }
    default:
        break;
    }
}

void ScreenWindow::syncControl(ui::Control &c) {
    if (!screen_) return;
    QWidget *w = widgetFor(c);
    if (!w) return;
    ++syncing_;
    applyLook(c, w);
    applyValue(c, w);
    --syncing_;
    // An option selected, cleared, shown or hidden moves its group's Tab stop.
    if (c.kind == ui::Kind::Option) applyGroupStops(c);
}

void ScreenWindow::applyGroupStops(const ui::Control &member) {
    if (!screen_) return;
    for (auto &c : screen_->controls())
        if (member.sameGroup(*c))
            if (QWidget *w = widgetOf(*c)) applyTabStop(*c, w);
}

// Tab passes over a control that is no tab stop; a click still gives it the focus.
void ScreenWindow::applyTabStop(const ui::Control &c, QWidget *w) {
    const Qt::FocusPolicy policy = w->focusPolicy();
    if (policy == Qt::NoFocus) return;
    const auto wanted =
        Qt::FocusPolicy(c.tabStop() ? policy | Qt::TabFocus : policy & ~Qt::TabFocus);
    if (wanted != policy) w->setFocusPolicy(wanted);
}

void ScreenWindow::applyLook(ui::Control &c, QWidget *w) {
    const ui::Look &look = c.look;
    QRect place(c.place.x, c.place.y, c.place.w, c.place.h);
    if (w->geometry() != place) w->setGeometry(place);
    QFont f = gui::controlFont(*screen_, c);
    if (w->font() != f) w->setFont(f);

    // Only the roles the control sets are fixed; the rest follow the window.
    const QString colours = QStringLiteral("%1/%2").arg(look.fore).arg(look.back);
    if (w->property("colours").toString() != colours) {
        w->setProperty("colours", colours);
        applyColours(c, w);
    }
    applyTabStop(c, w);
    if (w->testAttribute(Qt::WA_ForceDisabled) == look.enabled) w->setEnabled(look.enabled);
    if (w->isHidden() == look.visible) w->setVisible(look.visible);
}

void ScreenWindow::applyColours(ui::Control &c, QWidget *w) {
    const ui::Look &look = c.look;
    QPalette pal;
    if (look.fore >= 0) {
        for (auto group : {QPalette::Active, QPalette::Inactive})
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                pal.setColor(group, role, colour(look.fore));
    }
    const bool box =
        c.kind == ui::Kind::Text || c.kind == ui::Kind::List || c.kind == ui::Kind::DriveList;
    if (look.back >= 0) {
        QColor b = colour(look.back);
        if (box) {
            pal.setColor(QPalette::Base, b);
        } else {
            pal.setColor(QPalette::Window, b);
            pal.setColor(QPalette::Button, b);
        }
    }
    w->setPalette(pal);
    if (!box) w->setAutoFillBackground(look.back >= 0 || c.kind == ui::Kind::Picture);
}

void ScreenWindow::applyValue(ui::Control &c, QWidget *w) {
    const QString caption = qs(c.caption());
    switch (c.kind) {
    case ui::Kind::Text: {
        auto &t = static_cast<ui::TextBox &>(c);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            const QString text = qs(t.text());
            // The limit binds typing only (the box's validator); a longer stored text is shown
            // whole.
            if (e->text() != text) {
                e->setText(text);
                // A text longer than the box shows its start, as the clerk reads it; the box
                // being typed into keeps its cursor where the typing left it.
                if (!e->hasFocus()) e->setCursorPosition(0);
            }
            e->setReadOnly(c.look.locked);
            e->setAlignment(horizontal(c.look.align) | Qt::AlignVCenter);
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            const QString text = toDisplay(t.text());
            if (p->toPlainText() != text) p->setPlainText(text);
            p->setReadOnly(c.look.locked);
        }
        showSelection(t, w);
        break;
    }
    case ui::Kind::Label: {
        auto *l = static_cast<QLabel *>(w);
        if (l->text() != caption) l->setText(caption);
        l->setAlignment(horizontal(c.look.align) | Qt::AlignTop);
        break;
    }
    case ui::Kind::Command: {
        auto *b = static_cast<QPushButton *>(w);
        if (b->text() != caption) b->setText(caption);
        break;
    }
    case ui::Kind::Option: {
        auto *r = static_cast<QRadioButton *>(w);
        if (r->text() != caption) r->setText(caption);
        r->setChecked(static_cast<ui::OptionButton &>(c).value());
        break;
    }
    case ui::Kind::Check: {
        auto *b = static_cast<QCheckBox *>(w);
        if (b->text() != caption) b->setText(caption);
        int v = static_cast<ui::CheckBox &>(c).value();
        b->setCheckState(v == 0 ? Qt::Unchecked : v == 1 ? Qt::Checked : Qt::PartiallyChecked);
        break;
    }
    case ui::Kind::List: {
        auto *l = static_cast<QListWidget *>(w);
        const auto &list = static_cast<ui::ListBox &>(c);
        const auto &items = list.items();
        const QSignalBlocker block(l);
        // Lists are filled one item at a time: only the new items are added, unless the list
        // was cleared since this widget last followed it. Comparing the shown items instead
        // would make filling a list quadratic.
        uint64_t &clears = listClears_[&c];
        if (clears != list.clears() || l->count() > int(items.size())) {
            l->clear();
            clears = list.clears();
        }
        for (int i = l->count(); i < int(items.size()); ++i)
            l->addItem(qs(items[i]));
        int index = static_cast<ui::ListBox &>(c).listIndex();
        if (index >= 0 && index < l->count()) {
            l->setCurrentRow(index);
        } else {
            l->setCurrentRow(-1);
            l->clearSelection();
        }
        break;
    }
    case ui::Kind::Frame: {
        auto *g = static_cast<QGroupBox *>(w);
        if (g->title() != caption) g->setTitle(caption);
        break;
    }
    case ui::Kind::Progress: {
        auto *p = static_cast<QProgressBar *>(w);
        auto &pb = static_cast<ui::ProgressBar &>(c);
        // An empty range would turn the bar into a busy indicator.
        const int top = std::max(pb.min + 1, pb.max);
        p->setRange(pb.min, top);
        p->setValue(std::clamp(pb.value(), pb.min, top));
        break;
    }
    case ui::Kind::DriveList: {
        auto *d = static_cast<QComboBox *>(w);
        const std::string current = static_cast<ui::DriveList &>(c).drive();
        if (d->currentData().toString().toStdString() != current) fillDrives(d, current);
        break;
    }
    case ui::Kind::Picture:
        break;
    }
}

void ScreenWindow::orderTabs() {
    std::vector<std::pair<int, QWidget *>> order;
    for (auto &c : screen_->controls()) {
        QWidget *w = widgets_[c.get()];
        if (w && w->focusPolicy() != Qt::NoFocus) order.emplace_back(c->tabIndex, w);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](auto &a, auto &b) { return a.first < b.first; });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

ui::Control *ScreenWindow::controlOf(QObject *o) const {
    auto it = controls_.find(o);
    return it == controls_.end() ? nullptr : it->second;
}

bool ScreenWindow::eventFilter(QObject *watched, QEvent *event) {
    if (!screen_) return false;
    ui::Control *c = controlOf(watched);
    if (!c) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        screen_->followFocus(*c);
        return false;
    case QEvent::KeyPress:
        // A frame never has the focus: a key reaching it is one that a box inside it left
        // unused (Enter after its move to the next box), not one for the screen's buttons.
        if (forwarding_ || c->kind == ui::Kind::Frame) return false;
        if (c->kind == ui::Kind::Option && arrowInGroup(*c, static_cast<QKeyEvent *>(event)))
            return true;
        return deliverKey(*c, static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonRelease:
        // Labels with a click operation are links (the usage notes).
        if (c->kind == ui::Kind::Label && c->onClick &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            ui::Control *label = c;
            front_.call([label] { label->onClick(); });
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The arrow keys in a group of options are the model's: the option they move to is chosen.
bool ScreenWindow::arrowInGroup(ui::Control &c, QKeyEvent *e) {
    for (auto [arrow, key] : ArrowKeys)
        if (key == e->key()) {
            front_.call([&, a = arrow] { c.arrowKey(a); }, this);
            return true;
        }
    return false;
}

// The control's key-press rules run before the widget sees the key; what they leave of the
// key is what the widget gets.
bool ScreenWindow::deliverKey(ui::Control &c, QWidget *w, QKeyEvent *e) {
    const int code = keyCodeOf(e);
    if (code < 0) return false;
    int result = code;
    QPointer<QWidget> target(w);
    QPointer<ScreenWindow> self(this);
    bool done = front_.call([&] { result = c.keyPress(code); }, this);
    if (!done || !self || !screen_ || !target) return true;
    if (result == 0) return true;
    if (result == code) return false;
    QKeyEvent replaced(QEvent::KeyPress, qtKeyFor(result), Qt::NoModifier,
                       QString(QChar(char16_t(result))));
    forwarding_ = true;
    QCoreApplication::sendEvent(target, &replaced);
    forwarding_ = false;
    return true;
}

void ScreenWindow::keyPressEvent(QKeyEvent *event) {
    event->ignore();
    if (!screen_) return;
    // Keys that a control let pass arrive here too; those were dealt with already.
    for (QWidget *f = QApplication::focusWidget(); f; f = f->parentWidget()) {
        if (f == this) break;
        if (controlOf(f)) return;
    }
    const int code = keyCodeOf(event);
    ui::CommandButton *b = code == 13   ? screen_->defaultButton
                           : code == 27 ? screen_->cancelButton
                                        : nullptr;
    if (!b) return;
    event->accept();
    modelStep([&] { b->keyPress(code); });
}

void ScreenWindow::closeEvent(QCloseEvent *event) {
    // The model decides: the window follows the screen's own Hide or the program's end.
    event->ignore();
    if (!screen_) return;
    ui::Screen *s = screen_;
    modelStep([s] { s->closeByUser(); });
}
