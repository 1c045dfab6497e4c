#include "Headless.h"

int HeadlessPlatform::msgBox(const std::string &prompt, int style, const std::string &title) {
    messages.push_back({style, title, prompt});
    bool hasCancel = (style & 7) != 0;
    if (answers.empty() || !std::holds_alternative<int>(answers.front())) {
        if (!hasCancel) return ui::AnswerOk;
        throw Unanswered("unanswered question: " + title + " / " + prompt);
    }
    int a = std::get<int>(answers.front());
    answers.pop_front();
    return a;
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
