#include "gui/Fonts.h"
#include "common/Screen.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <cmath>

namespace gui {

namespace {

// Places are pixels at 96 dpi, so sizes in points become pixels at that density: the text
// then fits its box whatever density the display reports.
int pixelsFor(int pt) {
    return std::max(1, int(std::lround(pt * 96.0 / 72.0)));
}

} // namespace

void installFonts() {
    const QString mincho = MinchoFace;
    const QString gothic = GothicFace;
    const QString fixed = FixedGothicFace;
    for (const char *name :
         {"MS 明朝", "ＭＳ 明朝", "MS Mincho", "MS P明朝", "ＭＳ Ｐ明朝", "MS PMincho"})
        QFont::insertSubstitution(QString::fromUtf8(name), mincho);
    for (const char *name : {"MS ゴシック", "ＭＳ ゴシック", "MS Gothic"})
        QFont::insertSubstitution(QString::fromUtf8(name), fixed);
    for (const char *name : {"MS Pゴシック", "ＭＳ Ｐゴシック", "MS PGothic", "MS UI Gothic"})
        QFont::insertSubstitution(QString::fromUtf8(name), gothic);

    QFont f(gothic);
    f.setPixelSize(pixelsFor(10));
    QApplication::setFont(f);
}

QFont controlFont(const ui::Screen &screen, const ui::Control &control) {
    QFont f(control.look.mincho ? MinchoFace : GothicFace);
    f.setPixelSize(pixelsFor(control.look.fontPt > 0 ? control.look.fontPt : screen.fontPt));
    f.setBold(control.look.bold);
    return f;
}

QString withCodesOfUndrawn(const QString &text, const QFont &font) {
    const QFontMetrics metrics(font);
    auto drawn = [&](char32_t u) {
        if (u < 0x20 || u == 0x7F || metrics.inFontUcs4(u)) return true;
        for (const QString &family : QFontDatabase::families())
            if (QFontMetrics(QFont(family)).inFontUcs4(u)) return true;
        return false;
    };
    QString out;
    for (char32_t u : text.toUcs4()) {
        out += QString::fromUcs4(&u, 1);
        if (!drawn(u)) out += QStringLiteral("（U+%1）").arg(uint(u), 4, 16, QChar('0')).toUpper();
    }
    return out;
}

} // namespace gui
