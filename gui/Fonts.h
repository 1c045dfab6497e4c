#pragma once
#include <QFont>
#include <QString>

namespace ui {
class Control;
class Screen;
} // namespace ui

// Japanese faces for the screens and the printer. The office forms ask for the Windows font
// names; those are mapped onto the IPA faces so that every later QFont finds a real face.
namespace gui {

inline constexpr const char *GothicFace = "IPAPGothic";
inline constexpr const char *FixedGothicFace = "IPAGothic";
inline constexpr const char *MinchoFace = "IPAMincho";

// Registers the substitutions and sets the application's own font (dialogs, titles).
void installFonts();

// The font of one control: the control's size or else the screen's, bold, mincho.
QFont controlFont(const ui::Screen &screen, const ui::Control &control);

// A text to show in `font`, each character that no installed font draws (it would show as an
// empty box) followed by its code: 「𠮷（U+20BB7）」.
QString withCodesOfUndrawn(const QString &text, const QFont &font);

} // namespace gui
