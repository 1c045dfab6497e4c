#include "common/RecordTelling.h"
#include "common/App.h"
#include "common/Platform.h"
#include "common/Screen.h"
#include "store/Numbers.h"
#include "store/Keys.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "store/Store.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace record {

namespace {

std::string codeWords(int32_t key) {
    return "会社コード " + num::dec(key / 100) + "・個人コード " + num::dec(key % 100);
}

// The employee's words, or "会社コード 1 " for a company and "会社コード 1・個人コード 5 " for
// the employee record itself.
std::string recordWords(const store::RecordId &id) {
    if (id.kind == store::Company) return "会社コード " + num::dec(id.key) + " ";
    if (id.kind == store::Employee) return codeWords(id.key) + " ";
    return employeeWords(id.key);
}

std::string fileName(const std::string &winPath) {
    const size_t slash = winPath.rfind('\\');
    return slash == std::string::npos ? winPath : winPath.substr(slash + 1);
}

} // namespace

std::string employeeWords(int32_t key) {
    const std::string words = codeWords(key);
    // The name as far as the employee file can be read: never a misread text.
    try {
        const store::Read r = store::peek(store::employeeRecord(key));
        if (r.lines.present(2)) {
            std::string name = textValue(r.lines[2]);
            if (!name.empty()) return words + "（" + name + "）";
        }
    } catch (const rt::RtError &) {
    }
    return words + " ";
}

std::string damagedMessage(const store::RecordId &id) {
    return recordWords(id) + "の" + store::kindName(id.kind) +
           "のファイルが壊れていて、全部を読み込めません。ファイルはそのまま残します。";
}

std::string damagedMessage(int32_t employeeKey, store::Kind kind) {
    store::RecordId id;
    id.kind = kind;
    id.key = employeeKey;
    return damagedMessage(id);
}

std::string damagedMessage(const store::Read &r) {
    std::string message = damagedMessage(r.id);
    const std::vector<size_t> blank = r.lines.blanked();
    if (blank.empty()) return message;
    constexpr size_t Named = 5;
    std::string lines;
    for (size_t i = 0; i < blank.size() && i < Named; ++i)
        lines += (i ? "、" : "") + num::dec(int64_t(blank[i] + 1));
    lines += " 行目";
    if (blank.size() > Named) lines += "ほか " + num::dec(int64_t(blank.size() - Named)) + " 行";
    return message + "読み込めない行（" + lines + "）は空欄として扱います。";
}

std::string unreadableMessage(const store::RecordId &id) {
    return recordWords(id) + "の" + store::kindName(id.kind) +
           "のファイルは読み込みが許可されていないため、開けません。ファイルはそのまま残します。";
}

std::string troubleMessage(const store::Read &r) {
    return r.unreadable ? unreadableMessage(r.id) : damagedMessage(r);
}

std::string keptMessage(const store::RecordId &id) {
    return recordWords(id) + "の" + store::kindName(id.kind) +
           "のファイルが壊れているため、画面の内容は保存していません。ファイルはそのまま残します。";
}

std::string unreadableKeptMessage(const store::RecordId &id) {
    return recordWords(id) + "の" + store::kindName(id.kind) +
           "のファイルは読み込みが許可されていないため、画面の内容は保存していません。ファイルは"
           "そのまま残します。";
}

std::string writeFailedMessage(store::Kind kind, const std::string &reason) {
    return std::string(store::kindName(kind)) + "のファイルに書き込めませんでした。" + reason;
}

std::string replaceQuestion(const store::RecordId &id, const std::string &keptAs) {
    return recordWords(id) + "の" + store::kindName(id.kind) +
           "のファイルは壊れています。画面の内容で置き換えますか？（元のファイルは「" +
           fileName(keptAs) + "」として残します）";
}

std::string unreadReplaceQuestion(const store::RecordId &id, const std::string &keptAs) {
    return recordWords(id) + "の" + store::kindName(id.kind) +
           "のファイルは、画面に読み込めなかったものです。画面の内容で置き換えますか？（元の"
           "ファイルは「" +
           fileName(keptAs) + "」として残します）";
}

std::string unfinishedMessage(store::Kind failed, const std::string &reason,
                              const std::vector<store::Reporter::Left> &left) {
    std::string text = writeFailedMessage(failed, reason);
    for (const store::Reporter::Left &l : left) {
        text += "\n" + recordWords(l.id) + "の" + store::kindName(l.id.kind) + "のファイルは" +
                (l.newStands ? "新しい内容に置き換わっています。" : "元の場所にありません。");
        if (!l.oldKeptAs.empty())
            text += "元の内容は「" + fileName(l.oldKeptAs) + "」として残してあります。";
    }
    return text;
}

std::string keptUnderMessage(const store::RecordId &id, const std::string &promised,
                             const std::string &keptAs) {
    return recordWords(id) + "の" + store::kindName(id.kind) +
           "のファイルの元の内容は、お知らせした「" + fileName(promised) +
           "」が別のファイルに使われていたため、「" + fileName(keptAs) + "」として残しました。";
}

std::string oldMovedMessage(const store::RecordId &id, const std::string &to) {
    return recordWords(id) + "の" + store::kindName(id.kind) +
           "の、以前の書き込みで置き換えた元の内容は「" + fileName(to) + "」として残してあります。";
}

std::string writtenBeforeMessage(const std::vector<store::RecordId> &written) {
    std::string text = "この操作で次の記録は書き込みました：";
    std::string words;
    for (size_t i = 0; i < written.size(); ++i) {
        const std::string these = recordWords(written[i]);
        if (i) text += "、";
        if (these != words) text += these + "の";
        words = these;
        text += store::kindName(written[i].kind);
    }
    return text;
}

std::string registeredWithoutMessage(const store::RecordId &employee,
                                     const std::vector<store::Kind> &unsaved) {
    std::string text =
        recordWords(employee) + "の" + store::kindName(employee.kind) + "は登録しました。";
    for (size_t i = 0; i < unsaved.size(); ++i)
        text += std::string(i ? "と" : "") + store::kindName(unsaved[i]);
    if (!unsaved.empty()) text += "は保存していません。";
    return text;
}

} // namespace record

namespace ui {

namespace {

struct Telling {
    std::string title, text;
    Screen *asker;
};

class Teller : public store::Reporter {
  public:
    explicit Teller(App &a) : app(a) {}
    App &app;

    void damaged(const store::Read &r) override {
        if (!once("damaged:" + r.path)) return;
        tell(record::DamagedTitle, record::troubleMessage(r));
    }

    bool askReplace(const store::Read &r, const std::string &keptAs) override {
        sync();
        if (inOperation())
            if (auto it = answers_.find(r.path); it != answers_.end()) return it->second;
        Screen *s = actingScreen();
        const std::string prompt = record::replaceQuestion(r.id, keptAs);
        const int style = MbQuestion | MbOkCancel;
        const int answer = s ? s->msgBox(prompt, style, s->caption())
                             : app.platform.msgBox(prompt, style, ProgramTitle);
        if (inOperation()) answers_[r.path] = answer == AnswerOk;
        return answer == AnswerOk;
    }

    void notWritten(const store::RecordId &id, const std::string &reason) override {
        const std::string text = record::writeFailedMessage(id.kind, reason);
        failed();
        if (!once("written:" + text)) return;
        tellActing(text);
    }

    void partWritten(const store::RecordId &failed, const std::string &reason,
                     const std::vector<Left> &left) override {
        const std::string text = record::unfinishedMessage(failed.kind, reason, left);
        this->failed();
        if (!once("written:" + text)) return;
        tellActing(text);
    }

    void wasWritten(const store::RecordId &id) override {
        if (!inOperation()) return;
        sync();
        for (const store::RecordId &w : written_)
            if (w.path() == id.path()) return;
        written_.push_back(id);
    }

    void keptUnder(const store::RecordId &id, const std::string &promised,
                   const std::string &keptAs) override {
        tellActing(record::keptUnderMessage(id, promised, keptAs));
    }

    void oldMoved(const store::RecordId &id, const std::string &to) override {
        tellActing(record::oldMovedMessage(id, to));
    }

    // Said once per operation, and not when the record's damage was told in it already: that
    // line says the file stays as it is.
    void kept(const store::Read &r) override {
        if (inOperation()) {
            sync();
            if (told_.count("damaged:" + r.path)) return;
        }
        if (!once("kept:" + r.path)) return;
        tellActing(r.unreadable ? record::unreadableKeptMessage(r.id) : record::keptMessage(r.id));
    }

    void show() {
        if (pending_.empty()) return;
        // A failed save of an operation that wrote other records before it: the clerk hears
        // which ones now hold what it wrote.
        if (failedIn_ == operation_ && !written_.empty()) {
            // Those the box names already (a registration that says what it registered) are
            // not named twice.
            std::vector<store::RecordId> unnamed;
            for (const store::RecordId &id : written_) {
                const std::string words = record::recordWords(id) + "の" + store::kindName(id.kind);
                if (std::none_of(pending_.begin(), pending_.end(), [&](const Telling &t) {
                        return t.text.find(words) != std::string::npos;
                    }))
                    unnamed.push_back(id);
            }
            if (!unnamed.empty())
                pending_.push_back({pending_.front().title, record::writtenBeforeMessage(unnamed),
                                    pending_.front().asker});
            written_.clear();
        }
        std::vector<Telling> all;
        all.swap(pending_);
        std::string prompt;
        for (const Telling &t : all)
            prompt += (prompt.empty() ? "" : "\n") + t.text;
        if (all.front().asker)
            all.front().asker->msgBox(prompt, MbExclamation, all.front().title);
        else
            app.platform.msgBox(prompt, MbExclamation, all.front().title);
    }

    void drop() { pending_.clear(); }

    // Under the caption of the screen acting, or the program's title where none is.
    void tellActing(const std::string &text) {
        Screen *s = actingScreen();
        tell(s ? s->caption() : std::string(ProgramTitle), text);
    }

  private:
    void sync() {
        if (operation_ == currentOperation()) return;
        operation_ = currentOperation();
        told_.clear();
        answers_.clear();
        written_.clear();
    }
    void failed() {
        if (!inOperation()) return;
        sync();
        failedIn_ = operation_;
    }
    // Records written in the operation, and the operation in which a save failed.
    std::vector<store::RecordId> written_;
    unsigned long failedIn_ = 0;
    // False when the same thing was told in this operation already.
    bool once(const std::string &what) {
        if (!inOperation()) return true;
        sync();
        return told_.insert(what).second;
    }
    void tell(const std::string &title, const std::string &text) {
        pending_.push_back({title, text, actingScreen()});
        if (!inOperation()) show();
    }
    unsigned long operation_ = 0;
    std::set<std::string> told_;
    std::map<std::string, bool> answers_; // the replace question, asked once per operation
    std::vector<Telling> pending_;
};

std::unique_ptr<Teller> &teller() {
    static std::unique_ptr<Teller> t;
    return t;
}

} // namespace

void installRecordTeller(App &app) {
    teller() = std::make_unique<Teller>(app);
    store::setReporter(teller().get());
}

void removeRecordTeller(App &app) {
    if (!teller() || &teller()->app != &app) return;
    store::setReporter(nullptr);
    teller().reset();
}

void showTellings() {
    if (teller()) teller()->show();
}

void dropTellings() {
    if (teller()) teller()->drop();
}

void tellWithRecords(const std::string &text) {
    if (teller()) teller()->tellActing(text);
}

} // namespace ui
