#pragma once

class QStyle;

namespace gui {

// The program's look: Fusion, with the focus marked on the button, check box or option that
// holds it however it came there. Fusion marks it only after the Tab key was used in that
// window, so a button focused by a click or by the program looked like any other, and the
// clerk's next key pressed it unawares.
QStyle *programStyle();

} // namespace gui
