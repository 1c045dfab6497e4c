#include "gui/ProgramStyle.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

class FocusMarkStyle : public QProxyStyle {
  public:
    FocusMarkStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (button && (button->state & State_HasFocus) &&
            (element == CE_PushButton || element == CE_CheckBox || element == CE_RadioButton)) {
            // As after a Tab: the style draws the button's focus frame and outline.
            QStyleOptionButton marked(*button);
            marked.state |= State_KeyboardFocusChange;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            // Fusion's outline alone is a thin line; a button is marked as plainly as the
            // cursor marks a box.
            if (element == CE_PushButton) {
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing, true);
                painter->setPen(QPen(marked.palette.color(QPalette::Highlight), 2));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(QRectF(marked.rect).adjusted(3, 3, -3, -3), 2, 2);
                painter->restore();
            }
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

namespace gui {

QStyle *programStyle() {
    return new FocusMarkStyle;
}

} // namespace gui
