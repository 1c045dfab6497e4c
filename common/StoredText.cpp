#include "common/StoredText.h"
#include "common/App.h"
#include "common/Platform.h"
#include "common/Screen.h"

namespace stored {

std::string quoteRefusal(const std::string &caption) {
    return caption + "に「\"」（二重引用符）は使えません。";
}

std::string characterRefusal(const std::string &caption, const std::vector<std::string> &chars) {
    return caption + "に" + named(chars) +
           "は使えません（記録の文字コード、コードページ932にない文字です）。";
}

std::optional<std::string> refusal(const std::vector<NamedBox> &boxes) {
    for (const auto &[box, caption] : boxes) {
        if (holdsQuote(box->text())) return quoteRefusal(caption);
        if (const auto chars = unholdable(box->text()); !chars.empty())
            return characterRefusal(caption, chars);
    }
    return std::nullopt;
}

bool refuseUnstorable(ui::Screen &screen, const std::vector<NamedBox> &boxes,
                      const std::string &title) {
    const std::optional<std::string> told = refusal(boxes);
    // Told once in an operation, however often it presses the save (a month saves twice).
    if (told) screen.app.tellOnce(screen, *told, title);
    return !told;
}

} // namespace stored
