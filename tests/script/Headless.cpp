#include "Headless.h"
#include "common/Screen.h"

int HeadlessPlatform::msgBox(const std::string &prompt, int style, const std::string &title) {
    messages.push_back({style, title, prompt});
    bool hasCancel = (style & 7) != 0;
    if (answers.empty() || !std::holds_alternative<int>(answers.front())) {
        if (!hasCancel) return ui::AnswerOk;
        throw Unanswered("unanswered question: " + title + " / " + prompt);
    }
    int a = std::get<int>(answers.front());
    answers.pop_front();
    // Enter picks the default button: the second where the style says so, else the first.
    if (a == ui::AnswerEnter)
        return hasCancel && (style & 0x300) == ui::MbDefaultButton2 ? ui::AnswerCancel
                                                                    : ui::AnswerOk;
    return a;
}

int HeadlessPlatform::msgBoxFor(const ui::Screen &asker, const std::string &prompt, int style,
                                const std::string &title) {
    const size_t before = messages.size();
    const int answer = msgBox(prompt, style, title);
    if (messages.size() > before) messages[before].asker = asker.name;
    return answer;
}

std::string HeadlessPlatform::inputBox(const std::string &prompt, const std::string &,
                                       const std::string &) {
    inputPrompts.push_back(prompt);
    if (answers.empty() || !std::holds_alternative<std::string>(answers.front()))
        throw Unanswered("unanswered input box: " + prompt);
    std::string a = std::get<std::string>(answers.front());
    answers.pop_front();
    return a;
}
