// The clerk's steps walked at random: picks on the main screen, the menu's screens, typing,
// clears, saves that go through, fail or are cancelled, recalls, new hires, deletions,
// renumberings, backups and restores, records made unreadable or damaged for a while. After
// every step the files on drive c: are looked at:
//   - no record holds what was typed for another employee (every typing carries its
//     employee's mark: "W" and the employee's key, or a pay whose figures encode it);
//   - no year record stands for a number without an employee file;
//   - every ledger's totals add up, and a year-end result written in the step agrees with the
//     stored ledger;
//   - a record changes only in a step that may change it for that employee, and what the clerk
//     stored is replaced only by what the clerk typed, cleared or agreed to;
//   - typing left on a screen is kept, stored, or its loss told.
// A failing walk is shrunk to its shortest and printed as a script for nencho-script.
//
// RC_PARAMS sets the seed and the number of walks (scripts/walks.sh runs many). WALKS_EXCUSE
// lists faults of the program not yet mended, by name, whose walks are not failed (see
// tests/README.md); WALKS_SCRIPT names a file the shortest failing walk is written to.
#include "ScriptRunner.h"
#include "TempDrive.h"
#include "common/Screen.h"
#include "store/Cp932.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two companies with the same employee numbers 1 and 2; drive d: a folder of c: for backups.
const char *const Fixtures =
    R"(map-drive d "c:\usb"
file "c:\年末調整\年調法人名\1.txt" 1 0 13 1 1 13 12 31 "フリガナ" "甲社" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0
file "c:\年末調整\年調法人名\2.txt" 2 0 13 1 1 13 12 31 "フリガナ" "乙社" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0
file "c:\年末調整\個人名\101.txt" 1 "フリガナ" "甲一" "東京都" "昭和" 50 4 1 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "" "" "" "" "" "" "" "" "" "" ""
file "c:\年末調整\個人名\102.txt" 2 "フリガナ" "甲二" "東京都" "昭和" 51 5 2 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "二丁目" "" "" "" "" "" "" "" "" "" "" ""
file "c:\年末調整\個人名\201.txt" 1 "フリガナ" "乙一" "大阪府" "昭和" 52 6 3 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "三丁目" "" "" "" "" "" "" "" "" "" "" ""
file "c:\年末調整\個人名\202.txt" 2 "フリガナ" "乙二" "大阪府" "昭和" 53 7 4 "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "給与" "" "三丁目" "" "" "" "" "" "" "" "" "" "" ""
answers 1
pick Form1.List1 0
pick Form1.List2 0
)";

const char *const YearFolder = "c:\\年末調整\\H19年末調整\\";
const char *const EmployeeFolder = "c:\\年末調整\\個人名\\";
const char *const WorkScreens[] = {"Form2", "Form3", "Form4", "Form5", "Form16"};

// The faults a walk may meet that are not mended yet, by name (WALKS_EXCUSE, comma-separated).
bool excused(const std::string &fault) {
    const char *list = std::getenv("WALKS_EXCUSE");
    if (!list) return false;
    std::stringstream names(list);
    for (std::string n; std::getline(names, n, ',');)
        if (n == fault) return true;
    return false;
}

using Files = std::map<std::string, std::string>;

// Every regular file under the data root of drive c:, by its path below it.
Files dataFiles(const fs::path &drive) {
    Files files;
    const fs::path root = drive / "年末調整";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[fs::relative(it->path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The employee key a data file belongs to (its name's first three figures), or 0: the
// company files and anything else.
int32_t keyOfFile(const std::string &relative) {
    const fs::path p(relative);
    const std::string folder = p.parent_path().string(), name = p.filename().string();
    if (folder != "個人名" && folder != "H19年末調整") return 0;
    if (name.size() < 3 || !std::isdigit(name[0]) || !std::isdigit(name[1]) ||
        !std::isdigit(name[2]))
        return 0;
    return std::stoi(name.substr(0, 3));
}

// A record as written by the program (not a copy kept beside it, not a temporary file).
bool plainRecord(const std::string &relative) {
    const std::string name = fs::path(relative).filename().string();
    return name.find('_') == std::string::npos && name.size() > 4 &&
           name.substr(name.size() - 4) == ".txt";
}

std::vector<std::string> linesOf(const std::string &bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// The first n lines as whole numbers; nothing when one is not.
std::optional<std::vector<long long>> figures(const std::string &bytes, size_t n) {
    const std::vector<std::string> lines = linesOf(bytes);
    if (lines.size() < n) return std::nullopt;
    std::vector<long long> v;
    for (size_t i = 0; i < n; ++i) {
        try {
            size_t used = 0;
            v.push_back(std::stoll(lines[i], &used));
            if (used != lines[i].size()) return std::nullopt;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
    return v;
}

// The marks of employees in a record's bytes: "W" and a three-figure key.
std::set<int32_t> marksIn(const std::string &bytes) {
    std::set<int32_t> keys;
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 'W' && std::isdigit(bytes[i + 1]) && std::isdigit(bytes[i + 2]) &&
            std::isdigit(bytes[i + 3]))
            keys.insert(std::stoi(bytes.substr(i + 1, 3)));
    return keys;
}

// A pay typed for an employee encodes the key: 200,000 + number * 1,000 + company * 100.
int payFor(int32_t key, int variant) {
    return 200000 + variant * 10000 + (key % 100) * 1000 + (key / 100) * 100;
}
// The variant of a pay whose calculation was left with END.
constexpr int AbandonedVariant = 9;
std::optional<int32_t> keyOfPay(long long pay) {
    if (pay < 200000 || pay % 100 != 0 || (pay / 100) % 10 == 0) return std::nullopt;
    return int32_t((pay / 100) % 10 * 100 + (pay / 1000) % 10);
}
std::string withCommas(long long v) {
    std::string s = std::to_string(v);
    for (int i = int(s.size()) - 3; i > 0; i -= 3)
        s.insert(size_t(i), ",");
    return s;
}

// What a step may do, for the invariants.
struct Step {
    std::string lines;
    std::set<int32_t> mayChange;        // employees whose records the step may change
    const char *saves = nullptr;        // the screen whose own button stores
    const char *clears = nullptr;       // the screen whose clear it presses
    const char *opens = nullptr;        // the screen the menu opens
    bool picks = false;                 // the main screen's pick or step: every screen loads
    bool mainAfter = false;             // may change the main screen's employee after it
    bool ledgerSave = false;            // a month, bonus or copy forward
    bool wholesale = false;             // a restore, renumbering or deletion
    std::set<std::string> touched = {}; // files the walk itself changes
};

// The program under the walk, and what the clerk knows of it.
struct Walk {
    TempDrive drive;
    ScriptRunner r;
    std::string script;
    // Who the clerk takes each work screen to show (0: nobody yet).
    std::map<std::string, int32_t> belief;
    std::map<std::string, std::optional<int32_t>> lastSource;
    // Typing on a screen not yet stored: box, text.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> pending;
    std::map<std::string, bool> clearedSinceLoad;
    std::map<std::string, bool> loadFailed;
    // The marks each employee's records may hold (their own, and those a renumbering or a
    // restore brought).
    std::map<int32_t, std::set<int32_t>> mayHold;
    std::map<int, std::map<int32_t, std::set<int32_t>>> backedUp;
    std::set<std::string> unreadable; // records with a folder in their place, moved aside
    std::set<std::string> damaged;    // records the walk damaged
    std::set<int32_t> leftByDeletion;
    int typings = 0;

    Walk() {
        if (!r.run(Fixtures)) RC_FAIL("fixtures: " + r.failure);
        script = Fixtures;
        // The fixtures' picks loaded the work screens for the employee chosen.
        for (const char *s : WorkScreens) {
            lastSource[s] = screen(s).sourceKey();
            belief[s] = lastSource[s].value_or(0);
        }
    }

    ui::Screen &screen(const std::string &name) { return r.app->form(name); }
    bool shown(const std::string &name) { return screen(name).shown(); }
    std::string text(const std::string &dotted) {
        const size_t dot = dotted.find('.');
        return screen(dotted.substr(0, dot)).control(dotted.substr(dot + 1)).valueText();
    }
    const ui::ListBox &list(const std::string &dotted) {
        const size_t dot = dotted.find('.');
        return static_cast<const ui::ListBox &>(
            screen(dotted.substr(0, dot)).control(dotted.substr(dot + 1)));
    }
    // The employee the main screen names, as the clerk reads it; 0 when it names none.
    int32_t mainKey() {
        try {
            const int c = std::stoi(text("Form1.Text161")), n = std::stoi(text("Form1.Text162"));
            if (c < 1 || c > 9 || n < 1 || n > 99) return 0;
            return c * 100 + n;
        } catch (const std::exception &) {
            return 0;
        }
    }
    int mainCompany() {
        const int32_t k = mainKey();
        if (k) return k / 100;
        try {
            return std::stoi(text("Form1.Text161"));
        } catch (const std::exception &) {
            return 1;
        }
    }
    bool employeeFiled(int32_t key) {
        return fs::exists(drive.dir / "年末調整" / "個人名" / (std::to_string(key) + ".txt"));
    }
    std::string mark(int32_t key) { return "W" + std::to_string(key); }

    [[noreturn]] void failWalk(const std::string &why) {
        const std::string full = script + "# the walk fails here: " + why + "\n";
        if (const char *out = std::getenv("WALKS_SCRIPT")) std::ofstream(out) << full;
        RC_FAIL(why + "\n---- the walk as a script for nencho-script ----\n" + full);
    }

    void act(const Step &s) {
        const Files before = dataFiles(drive.dir);
        const size_t messagesBefore = r.platform.messages.size();
        std::string lines = s.lines;
        if (!r.run(lines)) {
            // An answer queued for a question the program did not ask this time.
            if (r.failure.rfind("end of script", 0) == 0) {
                r.platform.answers.clear();
                std::string kept;
                std::istringstream in(lines);
                for (std::string l; std::getline(in, l);)
                    if (l.rfind("answer ", 0) != 0) kept += l + "\n";
                lines = kept;
            } else {
                script += lines;
                failWalk("the script stopped: " + r.failure);
            }
        }
        script += lines;
        if (r.ended()) failWalk("the program ended");
        std::set<int32_t> mayChange = s.mayChange;
        if (s.mainAfter) mayChange.insert(mainKey());
        const Files after = dataFiles(drive.dir);
        bool asked = false, told = r.platform.messages.size() > messagesBefore;
        for (size_t i = messagesBefore; i < r.platform.messages.size(); ++i)
            if (r.platform.messages[i].style & 7) asked = true;

        checkChanges(s, mayChange, before, after, asked);
        checkMarks(after);
        checkYearRecords(after);
        checkLedgers(after);
        checkResults(s, before, after);
        followScreens(s);
        checkTyping(s, told, after);
    }

    // A record changes only for an employee the step may change it for; what the clerk stored
    // is replaced by blanks only by a clear or with the clerk's OK.
    void checkChanges(const Step &s, const std::set<int32_t> &mayChange, const Files &before,
                      const Files &after, bool asked) {
        std::set<std::string> paths;
        for (const auto &[p, b] : before)
            paths.insert(p);
        for (const auto &[p, b] : after)
            paths.insert(p);
        for (const std::string &p : paths) {
            auto b = before.find(p), a = after.find(p);
            if (b != before.end() && a != after.end() && b->second == a->second) continue;
            if (s.touched.count(p)) continue;
            const int32_t key = keyOfFile(p);
            if (!key) {
                // The company records change by no step of the walk.
                failWalk(p + " changed");
            }
            if (!mayChange.count(key))
                failWalk(p + " changed in a step for " + keysText(mayChange));
            if (b == before.end() || a == after.end() || s.wholesale || !plainRecord(p) ||
                damaged.count(p))
                continue;
            // A screen that could not read the record shows blanks: stored over it only with
            // the clerk's OK.
            const char *form = screenOf(p);
            if (form && loadFailed[form] && belief[form] == key && !clearedSinceLoad[form] &&
                !marksIn(b->second).empty() && marksIn(a->second).empty() && !asked)
                failWalk(p + ": stored blank over what " + form +
                         " could not read, without a question");
        }
    }
    // The screen that shows a record of this kind ("1011.txt": the insurance screen).
    static const char *screenOf(const std::string &relative) {
        const std::string name = fs::path(relative).filename().string();
        if (name.size() != 8) return nullptr;
        return name[3] == '1'   ? "Form4"
               : name[3] == '2' ? "Form5"
               : name[3] == '5' ? "Form16"
                                : nullptr;
    }
    static const char *kindOf(const std::string &form) {
        return form == "Form4" ? "1" : form == "Form5" ? "2" : form == "Form16" ? "5" : nullptr;
    }
    // Screens open while their employee's record could not be read may show it blank.
    void noteUnreadable() {
        for (const char *form : {"Form4", "Form5", "Form16"}) {
            const std::string p =
                std::string(YearFolder) + std::to_string(belief[form]) + kindOf(form) + ".txt";
            if (shown(form) && belief[form] && unreadable.count(p)) loadFailed[form] = true;
        }
    }
    static std::string keysText(const std::set<int32_t> &keys) {
        std::string t = "{";
        for (int32_t k : keys)
            t += " " + std::to_string(k);
        return t + " }";
    }

    void checkMarks(const Files &after) {
        for (const auto &[p, bytes] : after) {
            const int32_t key = keyOfFile(p);
            if (!key) continue;
            std::set<int32_t> allowed = mayHold[key];
            allowed.insert(key);
            for (int32_t m : marksIn(bytes))
                if (!allowed.count(m))
                    failWalk(p + " holds what was typed for employee " + std::to_string(m));
            // The pays of the ledger.
            if (fs::path(p).filename().string() == std::to_string(key) + "0.txt")
                if (auto v = figures(bytes, 87))
                    for (int row : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}) {
                        const long long pay = (*v)[size_t(row - 1)];
                        if (!pay) continue;
                        const auto of = keyOfPay(pay);
                        if (of && (pay / 10000) % 10 == AbandonedVariant)
                            failWalk(p + " row " + std::to_string(row) + " holds the pay " +
                                     withCommas(pay) + ", typed for a calculation left with END");
                        if (of && !allowed.count(*of))
                            failWalk(p + " row " + std::to_string(row) + " holds the pay " +
                                     withCommas(pay) + " typed for employee " +
                                     std::to_string(*of));
                    }
        }
    }

    void checkYearRecords(const Files &after) {
        for (const auto &[p, bytes] : after) {
            // The year kinds 0 to 5 ("1013.txt"); the pay records are kept after a deletion.
            const std::string name = fs::path(p).filename().string();
            if (fs::path(p).parent_path().string() != "H19年末調整" || !plainRecord(p) ||
                name.size() != 8 || name[3] < '0' || name[3] > '5')
                continue;
            const int32_t key = keyOfFile(p);
            if (key && !leftByDeletion.count(key) &&
                !fs::exists(drive.dir / "年末調整" / "個人名" / (std::to_string(key) + ".txt")))
                failWalk(p + " stands for number " + std::to_string(key) +
                         ", which has no employee file");
        }
    }

    // Pay, social insurance, pay after it and tax: months to row 13, bonuses to row 17, both
    // to row 18.
    void checkLedgers(const Files &after) {
        for (const auto &[p, bytes] : after) {
            const int32_t key = keyOfFile(p);
            if (!key || fs::path(p).filename().string() != std::to_string(key) + "0.txt") continue;
            if (damaged.count(p)) continue;
            const auto v = figures(bytes, 87);
            if (!v) continue;
            for (size_t q : {0u, 1u, 2u, 5u}) {
                // Tax follows the 15 dependants' figures.
                const size_t base = q == 5 ? 3 * 18 + 15 : q * 18;
                long long months = 0, bonuses = 0;
                for (size_t row = 0; row < 12; ++row)
                    months += (*v)[base + row];
                for (size_t row = 13; row < 16; ++row)
                    bonuses += (*v)[base + row];
                if ((*v)[base + 12] != months || (*v)[base + 16] != bonuses ||
                    (*v)[base + 17] != months + bonuses)
                    failWalk(p + ": the totals of figure " + std::to_string(q) + " do not add up");
            }
        }
    }

    // A year-end result written in the step: its pay totals are the stored ledger's.
    void checkResults(const Step &s, const Files &before, const Files &after) {
        // A renumbering, restore or deletion copies a result as it stood.
        if (s.wholesale) return;
        for (const auto &[p, bytes] : after) {
            const int32_t key = keyOfFile(p);
            if (!key || fs::path(p).filename().string() != std::to_string(key) + "3.txt") continue;
            auto b = before.find(p);
            if (b != before.end() && b->second == bytes) continue;
            const auto res = figures(bytes, 5);
            const std::vector<std::string> lines = linesOf(bytes);
            // A decline keeps the salary and bonus totals of the last adjustment run.
            const bool adjusted = lines.size() > 25 && lines[25] == "\"年末調整実行\"";
            auto ledger =
                after.find((fs::path("H19年末調整") / (std::to_string(key) + "0.txt")).string());
            if (!res || ledger == after.end() || damaged.count(ledger->first)) continue;
            const auto led = figures(ledger->second, 87);
            if (!led) continue;
            const long long salary = (*res)[0], bonus = (*res)[1], total = (*res)[2];
            const long long tax = (*res)[4], ledgerTax = (*led)[3 * 18 + 15 + 17];
            if (total != (*led)[17] || tax != ledgerTax ||
                (adjusted &&
                 (salary != (*led)[12] || bonus != (*led)[16] || salary + bonus != total)))
                failWalk(p + ": the year-end's pay " + withCommas(salary) + " + " +
                         withCommas(bonus) + " = " + withCommas(total) + ", tax " +
                         withCommas(tax) + ", is not the stored ledger's " +
                         withCommas((*led)[12]) + " + " + withCommas((*led)[16]) + " = " +
                         withCommas((*led)[17]) + ", tax " + withCommas(ledgerTax));
        }
    }

    // The clerk follows a screen to the employee it loads; a screen opened from the menu is
    // taken to show the main screen's employee.
    void followScreens(const Step &s) {
        for (const char *name : WorkScreens) {
            const std::optional<int32_t> src = screen(name).sourceKey();
            const bool moved = src != lastSource[name];
            lastSource[name] = src;
            if (s.opens && std::string(s.opens) == name) {
                const int32_t main = mainKey();
                // A main screen that names nobody leaves the screen on whom it loads.
                belief[name] = main ? main : src.value_or(0);
                clearedSinceLoad[name] = false;
                loadFailed[name] = false;
            } else if (moved || s.picks) {
                belief[name] = src.value_or(0);
                clearedSinceLoad[name] = false;
                loadFailed[name] = false;
            }
        }
        if (s.clears) {
            clearedSinceLoad[s.clears] = true;
            loadFailed[s.clears] = false;
        }
        noteUnreadable();
    }

    // Typing still on a screen stays there, is stored, or its loss is told.
    void checkTyping(const Step &s, bool told, const Files &after) {
        for (auto &[name, boxes] : pending) {
            if (boxes.empty()) continue;
            // Opened again from the menu, or the employee picked again: the clerk's own load.
            const bool own = s.picks || (s.opens && name == s.opens) ||
                             (s.saves && name == s.saves) || (s.clears && name == s.clears) ||
                             (s.ledgerSave && belief[name] == belief["Form2"]);
            bool lost = false;
            for (const auto &[box, typed] : boxes)
                if (text(name + "." + box) != typed) lost = true;
            // Stored already for the employee (the year-end makes a missing 扶養控除等 record
            // from the screen that shows him): a later clear takes nothing of his.
            bool stored = false;
            for (const auto &[box, typed] : boxes) {
                const std::string mark =
                    typed.substr(0, typed.find_first_not_of("W0123456789ABCDEFGHIJ"));
                if (mark.size() < 5) continue;
                for (const auto &[p, bytes] : after)
                    if (keyOfFile(p) == belief[name] && bytes.find(mark) != std::string::npos)
                        stored = true;
            }
            if (own || stored || (lost && told)) {
                boxes.clear();
                continue;
            }
            if (lost) failWalk("what was typed on " + name + " went without a word");
        }
    }

    // Typing for the employee the clerk takes the screen to show.
    void type(const std::string &form, std::vector<std::pair<std::string, std::string>> boxes) {
        Step s;
        for (const auto &[box, t] : boxes)
            s.lines += "push " + form + "." + box + " \"" + t + "\"\n";
        // What the box held before is replaced by the clerk's own typing.
        for (auto &b : boxes) {
            auto &on = pending[form];
            auto same = std::find_if(on.begin(), on.end(),
                                     [&](const auto &p) { return p.first == b.first; });
            if (same != on.end())
                same->second = b.second;
            else
                on.push_back(b);
        }
        act(s);
    }
};

struct Model {};
using Command = rc::state::Command<Model, Walk>;

// The main screen's steps.
struct PickCompany : Command {
    int company = *rc::gen::inRange(0, 2);
    void run(const Model &, Walk &w) const override {
        if (size_t(company) >= w.list("Form1.List1").items().size()) return;
        Step s{"pick Form1.List1 " + std::to_string(company) + "\n"};
        s.picks = true;
        s.mainAfter = true;
        s.mayChange = {w.mainKey()};
        w.act(s);
    }
    void show(std::ostream &os) const override { os << "company " << company; }
};
struct PickEmployee : Command {
    int index = *rc::gen::inRange(0, 3);
    void run(const Model &, Walk &w) const override {
        if (size_t(index) >= w.list("Form1.List2").items().size()) return;
        Step s{"pick Form1.List2 " + std::to_string(index) + "\n"};
        s.picks = true;
        // The step's recompute stores the insurance of the employee picked.
        s.mainAfter = true;
        s.mayChange = {w.mainKey()};
        w.act(s);
    }
    void show(std::ostream &os) const override { os << "employee row " << index; }
};
struct StepEmployee : Command {
    bool next = *rc::gen::arbitrary<bool>();
    void run(const Model &, Walk &w) const override {
        Step s{next ? "press Form1.Command14\n" : "press Form1.Command15\n"};
        s.picks = true;
        s.mainAfter = true;
        s.mayChange = {w.mainKey()};
        w.act(s);
    }
    void show(std::ostream &os) const override { os << (next ? "次の人" : "前の人"); }
};

// The menu's screens.
struct Open : Command {
    int which = *rc::gen::inRange(0, 5);
    void run(const Model &, Walk &w) const override {
        static const char *const buttons[] = {"Command1", "Command2", "Command3", "Command4",
                                              "Command21"};
        static const char *const forms[] = {"Form2", "Form3", "Form4", "Form5", "Form16"};
        Step s{std::string("press Form1.") + buttons[which] + "\n"};
        s.opens = forms[which];
        // The year-end replays a stored result for the main screen's employee.
        s.mainAfter = true;
        w.act(s);
    }
    void show(std::ostream &os) const override { os << "open " << which; }
};

// Typing on a shown screen, marked with the employee the clerk takes it to show.
struct Type : Command {
    int which = *rc::gen::inRange(0, 4);
    int variant = *rc::gen::inRange(1, 10);
    void run(const Model &, Walk &w) const override {
        static const char *const forms[] = {"Form4", "Form5", "Form5", "Form16"};
        const std::string form = forms[which];
        const int32_t k = w.belief[form];
        if (!w.shown(form) || !k) return;
        const std::string m = w.mark(k) + char('A' + variant);
        switch (which) {
        case 0:
            w.type(form, {{"Text9", m + "生"}, {"Text14", withCommas(variant * 10000)}});
            break;
        case 1:
            w.type(form, {{"Text24", m + "子"}, {"Text25", "子"}});
            break;
        case 2:
            w.type(form, {{"Text13", m + "妻"}});
            break;
        default:
            w.type(form, {{"Text6", m + "花"}});
        }
    }
    void show(std::ostream &os) const override { os << "type " << which << " " << variant; }
};

// A screen's own storing button.
struct SaveOwn : Command {
    int which = *rc::gen::inRange(0, 6);
    void run(const Model &, Walk &w) const override {
        static const char *const forms[] = {"Form4", "Form5", "Form16", "Form3", "Form3", "Form2"};
        static const char *const buttons[] = {"Command1", "Command3", "Command3",
                                              "Command1", "Command7", "Command22"};
        const std::string form = forms[which];
        if (!w.shown(form)) return;
        Step s{"press " + form + "." + buttons[which] + "\n"};
        s.saves = forms[which];
        if (w.belief[form]) s.mayChange = {w.belief[form]};
        w.act(s);
    }
    void show(std::ostream &os) const override { os << "save " << which; }
};

struct Clear : Command {
    int which = *rc::gen::inRange(0, 6);
    void run(const Model &, Walk &w) const override {
        static const char *const forms[] = {"Form4", "Form5", "Form5", "Form16", "Form2", "Form3"};
        static const char *const buttons[] = {"Command3",  "Command10", "Command8",
                                              "Command10", "Command3",  "Command6"};
        if (!w.shown(forms[which])) return;
        Step s{std::string("press ") + forms[which] + "." + buttons[which] + "\n"};
        s.clears = forms[which];
        w.act(s);
    }
    void show(std::ostream &os) const override { os << "clear " << which; }
};

// A month or a bonus on the ledger: stored, abandoned, failing or cancelled at the question.
struct Pay : Command {
    int month = *rc::gen::inRange(1, 16); // 13 to 15: bonuses 1 to 3
    int outcome = *rc::gen::weightedElement<int>({{5, 0}, {2, 1}, {2, 2}, {1, 3}});
    int variant = *rc::gen::inRange(1, 9); // 9 is the abandoned pay's
    void run(const Model &, Walk &w) const override {
        const int32_t k = w.belief["Form2"];
        if (!w.shown("Form2") || !k) return;
        const bool bonus = month > 12;
        const int b = month - 12;
        const std::string box = bonus ? "Text" + std::to_string(129 + 9 * (b - 1))
                                      : "Text" + std::to_string(12 + 9 * (month - 1));
        const std::string button = bonus        ? "Command" + std::to_string(17 + b)
                                   : month == 1 ? "Command1"
                                                : "Command" + std::to_string(month + 4);
        const std::string calc = bonus ? "Form9" : "Form8";
        const std::string payMonth = bonus ? std::to_string(12 + b) : std::to_string(month);
        char file[64];
        std::snprintf(file, sizeof file, "%d%04d.txt", k, bonus ? 12 + b : month);
        const std::string record = std::string(YearFolder) + file;
        Step s;
        s.mayChange = {k};
        s.ledgerSave = outcome == 0;
        if (outcome == 2) {
            s.lines += "mkdir \"" + record + ".nencho-tmp\"\n";
            s.touched.insert(
                (fs::path("H19年末調整") / (std::string(file) + ".nencho-tmp")).string());
        }
        if (outcome == 3) {
            s.lines += "file \"" + record + "\" \"壊\"\n";
            s.touched.insert((fs::path("H19年末調整") / file).string());
            s.lines += "answer 2\n";
        }
        // An abandoned pay is marked apart: no record may ever hold it.
        const int v = outcome == 1 ? AbandonedVariant : variant;
        s.lines += "push Form2." + box + " \"" + withCommas(payFor(k, v)) + "\"\n";
        s.lines += "press Form2." + button + "\n";
        if (!w.shown("Form2")) return;
        s.lines += outcome == 1 ? "press " + calc + (bonus ? ".Command3\n" : ".Command4\n")
                                : "press " + calc + ".Command1\n";
        if (outcome == 2) s.lines += "remove \"" + record + ".nencho-tmp\"\n";
        if (outcome == 3) w.damaged.insert((fs::path("H19年末調整") / file).string());
        w.act(s);
    }
    void show(std::ostream &os) const override { os << "pay " << month << " outcome " << outcome; }
};

struct CopyForward : Command {
    int month = *rc::gen::inRange(1, 12);
    void run(const Model &, Walk &w) const override {
        const int32_t k = w.belief["Form2"];
        if (!w.shown("Form2") || !k) return;
        Step s{"press Form2.Command" + std::to_string(23 + month) + "\n"};
        s.mayChange = {k};
        s.ledgerSave = true;
        w.act(s);
    }
    void show(std::ostream &os) const override { os << "copy forward " << month; }
};

// 個人登録: a recall, or a new hire under a number.
struct Register : Command {
    int number = *rc::gen::inRange(1, 5);
    bool hire = *rc::gen::arbitrary<bool>();
    void run(const Model &, Walk &w) const override {
        const int c = w.mainCompany();
        Step s{"press Form1.Command13\npush Form6.Text5 \"" + std::to_string(number) + "\"\n"};
        if (hire) {
            s.lines += "push Form6.Text7 \"新" + std::to_string(number) +
                       "\"\n"
                       "push Form6.Text9 \"50\"\npush Form6.Text10 \"4\"\n"
                       "push Form6.Text11 \"1\"\npress Form6.Command3\n";
            s.mayChange = {c * 100 + number};
        } else {
            s.lines += "press Form6.Command4\n";
        }
        w.act(s);
    }
    void show(std::ostream &os) const override { os << (hire ? "hire " : "recall ") << number; }
};

// The data screen: a deletion, a renumbering, a backup to d: and a restore from it.
struct Data : Command {
    int what = *rc::gen::inRange(0, 4);
    int company = *rc::gen::inRange(1, 3);
    int number = *rc::gen::inRange(1, 4);
    int to = *rc::gen::inRange(3, 6);
    void run(const Model &, Walk &w) const override {
        const int32_t key = company * 100 + number;
        Step s{"press Form1.Command16\n"};
        s.wholesale = true;
        switch (what) {
        case 0:
            s.lines += "pick Form12.List1 " + std::to_string(company - 1) +
                       "\npush Form12.Text4 \"" + std::to_string(number) +
                       "\"\npress Form12.Command1\n";
            s.mayChange = {key};
            // A deletion stops at the first record it cannot delete, leaving the later ones
            // beside no employee file: excused as "deletion-stops".
            if (excused("deletion-stops"))
                for (const std::string &p : w.unreadable)
                    if (p.find("\\" + std::to_string(key)) != std::string::npos)
                        w.leftByDeletion.insert(key);
            break;
        case 1:
            s.lines += "pick Form12.List1 " + std::to_string(company - 1) +
                       "\npush Form12.Text4 \"" + std::to_string(number) +
                       "\"\npush Form12.Text5 \"" + std::to_string(to) +
                       "\"\npress Form12.Command10\n";
            s.mayChange = {company * 100 + to};
            if (w.employeeFiled(key) && !w.employeeFiled(company * 100 + to)) {
                auto &held = w.mayHold[company * 100 + to];
                held.insert(key);
                held.insert(w.mayHold[key].begin(), w.mayHold[key].end());
            }
            break;
        case 2: {
            s.lines += "push Form12.Text1 \"" + std::to_string(company) +
                       "\"\npush Form12.Drive1 \"d:\"\npress Form12.Command14\n";
            auto &snap = w.backedUp[company];
            for (int n = 1; n < 10; ++n) {
                snap[company * 100 + n] = w.mayHold[company * 100 + n];
                snap[company * 100 + n].insert(company * 100 + n);
            }
            break;
        }
        default:
            if (!w.backedUp.count(company)) return;
            s.lines += "push Form12.Text1 \"" + std::to_string(company) +
                       "\"\npush Form12.Drive2 \"d:\"\npress Form12.Command16\n";
            for (int n = 1; n < 10; ++n) {
                s.mayChange.insert(company * 100 + n);
                const auto &snap = w.backedUp[company][company * 100 + n];
                w.mayHold[company * 100 + n].insert(snap.begin(), snap.end());
            }
        }
        w.act(s);
    }
    void show(std::ostream &os) const override {
        os << "data " << what << " " << company << " " << number << " " << to;
    }
};

// A record of one employee made unreadable (a folder in its place) or damaged, and an
// unreadable one put back.
struct Harm : Command {
    int what = *rc::gen::weightedElement<int>({{2, 0}, {1, 1}, {2, 2}, {2, 3}});
    // Mostly a record of the employee a screen shows: its own kind, or his ledger or employee
    // file; else any employee's.
    int screen = *rc::gen::inRange(0, 4);
    int company = *rc::gen::inRange(1, 3);
    int number = *rc::gen::inRange(1, 3);
    int kind = *rc::gen::element(0, 1, 2, 5, 6);
    void run(const Model &, Walk &w) const override {
        static const char *const forms[] = {"Form4", "Form5", "Form16"};
        static const int kinds[] = {1, 2, 5};
        int32_t key = company * 100 + number;
        int k = kind;
        if (screen < 3 && w.belief[forms[screen]]) {
            key = w.belief[forms[screen]];
            if (kind != 0 && kind != 6) k = kinds[screen];
        }
        Step s;
        if (what == 3) {
            // Unreadable for a moment: the screen opened again from the menu meanwhile.
            static const char *const menu[] = {"Command3", "Command4", "Command21"};
            const int f = screen < 3 ? screen : 0;
            const int32_t k3 = w.belief[forms[f]];
            if (!w.shown(forms[f]) || !k3) return;
            const std::string p =
                YearFolder + std::to_string(k3) + std::to_string(kinds[f]) + ".txt";
            if (w.unreadable.count(p) || !fs::exists(w.drive.dir / "年末調整" / relativeOf(p)))
                return;
            const std::string name = p.substr(p.rfind('\\') + 1);
            s.lines = "mkdir \"c:\\aside\"\nrename \"" + p + "\" \"c:\\aside\\" + name +
                      "\"\nmkdir \"" + p + "\"\npress Form1." + menu[f] + "\nremove \"" + p +
                      "\"\nrename \"c:\\aside\\" + name + "\" \"" + p + "\"\n";
            s.opens = forms[f];
            s.mainAfter = true;
            s.touched.insert(relativeOf(p));
            w.act(s);
            if (w.screen(forms[f]).sourceKey() == std::optional<int32_t>(k3))
                w.loadFailed[forms[f]] = true;
            return;
        }
        if (what == 2) {
            if (w.unreadable.empty()) return;
            const std::string p = *w.unreadable.begin();
            const std::string name = p.substr(p.rfind('\\') + 1);
            s.lines = "remove \"" + p + "\"\nrename \"c:\\aside\\" + name + "\" \"" + p + "\"\n";
            s.touched.insert(relativeOf(p));
            w.unreadable.erase(p);
            w.act(s);
            return;
        }
        const std::string p = k == 6
                                  ? EmployeeFolder + std::to_string(key) + ".txt"
                                  : YearFolder + std::to_string(key) + std::to_string(k) + ".txt";
        if (w.unreadable.count(p) || !fs::exists(w.drive.dir / "年末調整" / relativeOf(p))) return;
        s.touched.insert(relativeOf(p));
        if (what == 0) {
            const std::string name = p.substr(p.rfind('\\') + 1);
            s.lines = "mkdir \"c:\\aside\"\nrename \"" + p + "\" \"c:\\aside\\" + name +
                      "\"\nmkdir \"" + p + "\"\n";
            w.unreadable.insert(p);
        } else {
            s.lines = "file \"" + p + "\" \"壊\"\n";
            w.damaged.insert(relativeOf(p));
        }
        w.act(s);
    }
    static std::string relativeOf(const std::string &winPath) {
        const std::string root = "c:\\年末調整\\";
        std::string rel = winPath.substr(root.size());
        for (char &ch : rel)
            if (ch == '\\') ch = '/';
        return rel;
    }
    void show(std::ostream &os) const override {
        os << "harm " << what << " " << screen << " " << company << " " << number << " " << kind;
    }
};

} // namespace

RC_GTEST_PROP(ClerkWalks, EveryRecordForTheEmployeeItWasMeantFor, ()) {
    Model model;
    Walk walk;
    rc::state::check(
        model, walk,
        rc::state::gen::execOneOfWithArgs<PickCompany, PickEmployee, StepEmployee, Open, Open, Type,
                                          Type, Type, SaveOwn, SaveOwn, Clear, Pay, Pay,
                                          CopyForward, Register, Data, Harm, Harm>());
}
