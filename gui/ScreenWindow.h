#pragma once
#include "common/Screen.h"

#include <QWidget>
#include <map>

class FrontEnd;

// One screen's window: a widget per control, placed as declared, kept in step with the model.
class ScreenWindow : public QWidget {
  public:
    ScreenWindow(ui::Screen &screen, FrontEnd &front);
    ~ScreenWindow() override;

    ui::Screen *screen() const { return screen_; }
    // The Qt key of a key code as the screens' key procedures see it.
    static int qtKeyFor(int code);
    // The widget that shows a control, once made.
    QWidget *widgetOf(const ui::Control &c) const;
    // Widgets follow the model; nothing here changes it.
    void syncControl(ui::Control &c);
    void syncWindow();
    void syncVisibility();
    void focusControl(ui::Control &c);
    // The screen put its focus back where it opens (loaded for another employee).
    void focusReopened() { focusOpening(); }
    // The screen was unloaded: the window no longer speaks to it.
    void detach();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    QWidget *widgetFor(ui::Control &c);
    QWidget *create(ui::Control &c);
    QWidget *parentFor(const ui::Control &c);
    void connectUser(ui::Control &c, QWidget *w);
    void applyLook(ui::Control &c, QWidget *w);
    void applyColours(ui::Control &c, QWidget *w);
    void applyValue(ui::Control &c, QWidget *w);
    void applyTabStop(const ui::Control &c, QWidget *w);
    // The Tab stops of the options in one frame, which move together.
    void applyGroupStops(const ui::Control &member);
    void orderTabs();
    // Gives the focus to the control the screen starts on, or to the window when none.
    void focusOpening();
    ui::Control *controlOf(QObject *o) const;
    bool deliverKey(ui::Control &c, QWidget *w, QKeyEvent *e);
    bool arrowInGroup(ui::Control &c, QKeyEvent *e);
    void modelStep(const std::function<void()> &step);

    ui::Screen *screen_;
    FrontEnd &front_;
    std::map<const ui::Control *, QWidget *> widgets_;
    std::map<const QObject *, ui::Control *> controls_;
    // For each list, the model's clear count its widget has followed.
    std::map<const ui::Control *, uint64_t> listClears_;
    // Set while widgets are being brought in line with the model, so that their signals
    // are not taken for the user's edits.
    int syncing_ = 0;
    // Set while a key replaced by a key-press procedure is handed to its widget.
    bool forwarding_ = false;
    bool placed_ = false;
};
