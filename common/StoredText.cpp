#include "common/StoredText.h"
#include "common/Platform.h"
#include "common/Screen.h"

namespace stored {

std::string quoteRefusal(const std::string &caption) {
    return caption + "に「\"」（二重引用符）は使えません。";
}

bool refuseQuotes(ui::Screen &screen, const std::vector<NamedBox> &boxes,
                  const std::string &title) {
    for (const auto &[box, caption] : boxes)
        if (holdsQuote(box->text())) {
            screen.msgBox(quoteRefusal(caption), ui::MbExclamation, title);
            return false;
        }
    return true;
}

} // namespace stored
