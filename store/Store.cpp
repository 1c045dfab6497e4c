#include "store/Store.h"
#include "store/Cp932.h"
#include "store/Drive.h"
#include "store/Layout.h"
#include "store/Numbers.h"
#include "store/RtError.h"
#include "store/StoredText.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace store {

namespace fs = std::filesystem;

namespace {

struct State {
    Reporter *reporter = nullptr;
    int leaveAlone = 0;
    int replacing = 0;
    std::vector<SavedWith *> savedWith;
    // The kept names an early question (mayReplace) promised, so that the save after it keeps
    // the copy under the name the user was told even when the clock has moved on. Held until
    // that save is written or the operation ends.
    std::map<std::string, std::string> promisedCopies;
    // Inside an operation (operationBegan): a save of it failed, and the records told so.
    bool inOperation = false;
    bool failed = false;
    std::unordered_set<std::string> toldFailed;
    // What the saves of the operation wrote, by program path.
    std::map<std::string, std::string> written;
};

State &state() {
    static State s;
    return s;
}

// What stands at `name` in the folder open as `at` (AT_FDCWD for a full path), read without
// raising and never through a link: r.status is Missing when nothing does, Damaged (with a
// reason) when something stands there that is not a file to read, Whole with its bytes otherwise
// (the bytes are judged afterwards).
void readAt(int at, const char *name, std::string &bytes, Read &r) {
    r.reason.clear();
    r.unreadable = false;
    files::Fd f(::openat(at, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (f.fd < 0) {
        const int err = errno;
        struct stat st = {};
        const bool entry = ::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        r.status = Status::Damaged;
        if (!entry && (errno == ENOENT || errno == ENOTDIR)) {
            r.status = Status::Missing;
        } else if (entry && S_ISLNK(st.st_mode)) {
            // A link, even one that leads nowhere: the record is not where it belongs.
            r.reason = "ファイルの代わりにリンクがあります";
        } else if (err == EACCES || err == EPERM) {
            r.reason = "読み込みが許可されていません";
            r.unreadable = true;
        } else {
            r.reason = "開けません";
        }
        return;
    }
    r.status = Status::Damaged;
    switch (files::readOpen(f.fd, bytes)) {
    case files::OpenRead::Read:
        r.status = Status::Whole;
        break;
    case files::OpenRead::Folder:
        r.reason = "ファイルの代わりにフォルダーがあります";
        break;
    case files::OpenRead::NotAFile:
        r.reason = "ファイルではありません";
        break;
    case files::OpenRead::StatFailed:
        r.reason = "開けません";
        break;
    case files::OpenRead::ReadFailed:
        r.reason = "読み込みできません";
        break;
    }
}

void readBytes(const std::string &winPath, std::string &bytes, Read &r) {
    fs::path p;
    try {
        p = drive::DriveMap::instance().resolve(winPath);
    } catch (const rt::RtError &) {
        // A path the drive map refuses leads nowhere: nothing stands there.
        r.status = Status::Missing;
        return;
    }
    readAt(AT_FDCWD, p.c_str(), bytes, r);
}

// A record saved as UTF-8 rather than code page 932. Judged on the whole file: every byte
// above ASCII forms a valid UTF-8 sequence, and at least one sequence is three bytes long
// (kana and kanji in UTF-8). Code page 932 text hardly ever passes: a kanji's lead byte is
// followed by a byte that UTF-8 does not allow there, and half-width kana, which may pair up
// as two-byte UTF-8 sequences, do not make three-byte ones together with what follows them.
bool savedAsUtf8(std::string_view s) {
    bool threeBytes = false;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return false;
        }
        if (n == 2) threeBytes = true;
        i += n + 1;
    }
    return threeBytes;
}

void judgeInto(Read &r, const RecordId &id, std::string_view bytes, bool shortcut = true);

Read readRecord(const RecordId &id, const std::string &path) {
    const int channel = channelOf(id.kind);
    if (record::isOpen(channel)) rt::raise(rt::Err::FileAlreadyOpen);
    Read r;
    r.id = id;
    r.path = path;
    std::string bytes;
    readBytes(r.path, bytes, r);
    if (r.status == Status::Whole) judgeInto(r, id, bytes);
    return r;
}

// One folder of a pass over many records. Files are opened through the folder rather than by
// walking its path again. Once a few of the files looked for are not there, the folder is
// listed, and a file its listing does not hold is known missing without a look of its own: a
// full folder costs no listing, a sparse one no probe per absent file.
class Folder {
  public:
    explicit Folder(std::string winPath) : winPath_(std::move(winPath)) {
        fs::path p;
        try {
            p = drive::DriveMap::instance().resolve(winPath_);
        } catch (const rt::RtError &) {
            return; // each file's own read says what this means
        }
        dir_ = ::opendir(p.c_str());
        // Where the folder is not, no file in it is; other failures are left to the look at
        // each file.
        usable_ = dir_ || errno == ENOENT || errno == ENOTDIR;
    }
    ~Folder() {
        if (dir_) ::closedir(dir_);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    const std::string &winPath() const { return winPath_; }
    // Whether the folder answers for its files; when not, each file is read on its own.
    bool usable() const { return usable_; }
    void read(const std::string &name, std::string &bytes, Read &r) {
        // Compared without case, as a drive that ignores it finds "1.TXT" for "1.txt": the
        // open decides.
        if (!dir_ || (listed_ && !names_.count(folded(name)))) {
            r.status = Status::Missing;
            r.reason.clear();
            r.unreadable = false;
            return;
        }
        readAt(::dirfd(dir_), name.c_str(), bytes, r);
        if (r.status == Status::Missing && !listed_ && ++misses_ == MissesBeforeListing) list();
    }

  private:
    static constexpr int MissesBeforeListing = 8;

    void list() {
        ::rewinddir(dir_);
        errno = 0;
        while (const dirent *e = ::readdir(dir_))
            names_.insert(folded(e->d_name));
        // A listing cut short answers for nothing: each file is still looked at.
        listed_ = errno == 0;
        if (!listed_) names_.clear();
    }
    static std::string folded(std::string s) {
        for (char &c : s)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return s;
    }

    std::string winPath_;
    DIR *dir_ = nullptr;
    bool usable_ = false;
    bool listed_ = false;
    int misses_ = 0;
    std::unordered_set<std::string> names_;
};

// A file name the drive map would take as it stands.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

} // namespace

bool Read::values(const std::function<void(record::Reader &)> &take) const {
    record::Reader in(&lines);
    try {
        take(in);
    } catch (const rt::RtError &e) {
        if (e.code != rt::Err::PastEndOfFile) throw;
        return false;
    }
    return !in.tookBlank();
}

namespace {
// fits() of a line that converts (the lines before the first that does not). A text is judged
// on the file's bytes: quotes and commas are never part of a two-byte character. So is a
// number in ASCII; one in full-width figures is judged as the reader takes it, converted.
bool fitsAsStored(Field f, const record::Lines &lines, size_t i) {
    const std::string_view raw = lines.bytes(i);
    if (f == Field::Text || cp932::asciiPrefix(raw) == raw.size()) return fits(f, raw);
    return fits(f, lines[i]);
}

// A line as the evidence of where the lines stand sees it: what it could be the value of.
struct LineLook {
    bool number = false;
    // A text as the writers write it, or an older unquoted one (an empty line among them)
    // that is not a number either.
    bool text = false;
    bool empty = false;
    // Its N when it is a placeholder, 0 otherwise: evidence only where a spare or padding may
    // stand; where a text belongs it is a text like any other.
    int placeholder = 0;
    // A line added at the end to keep the count.
    bool padding(const Layout &l) const { return empty || (placeholder > 0 && l.paddedAfter()); }
};

// A last line cut while it was written (`cut`) fits nothing, not even as padding.
std::vector<LineLook> look(const record::Lines &lines, bool utf8, bool cut) {
    std::vector<LineLook> out(lines.size());
    for (size_t i = 0; i + cut < lines.size(); ++i) {
        const std::string_view raw = lines.bytes(i);
        const bool ascii = cp932::asciiPrefix(raw) == raw.size();
        LineLook &k = out[i];
        k.empty = raw.empty();
        // An empty last line is padding, not an empty text of an older file.
        if (k.empty && i + 1 == lines.size()) continue;
        // A line that does not convert fits no field. A UTF-8 file's lines are looked at as the
        // UTF-8 they are: none of their values is kept, but a text, a number or a placeholder
        // shows where it stands as well as in code page 932.
        if (!utf8 && cp932::firstUnconvertible(raw) != std::string_view::npos) continue;
        const std::string_view t = ascii || utf8 ? raw : lines[i];
        k.number = record::isNumber(t);
        k.placeholder = placeholderNumber(t);
        k.text = record::isText(t) && (k.empty || t.front() == '"' || !k.number);
    }
    return out;
}

// Whether line `k` fits field j of the layout; past the layout's end only padding does.
bool fitsField(const Layout &l, const LineLook &k, size_t j) {
    if (j >= l.lines()) return k.padding(l);
    switch (l.fields[j]) {
    case Field::Number:
        return k.number;
    case Field::Text:
        return k.text;
    case Field::Spare:
        return k.placeholder == l.spareNumber(j);
    }
    return false;
}

constexpr size_t Nowhere = std::string_view::npos;

// The first line from which the lines may stand shifted. An account of the file is counted
// in events: a line lost, a line added, a line that does not fit its field, the layout's
// last lines missing. The lines standing in place, each misfit a damage of its own, is one
// account; one line lost at p (a blank line or a placeholder perhaps added at the end to
// keep the count), or one line added at p, where every line then fits its field, is another
// for each p. Where one of those accounts for the file as well as the lines in place do, the
// lines from its p on may be other fields' values: the earliest such p is given; Nowhere when
// none does.
size_t shiftedFrom(const Layout &l, const std::vector<LineLook> &looks) {
    const size_t n = looks.size(), m = l.lines();
    if (n == 0) return Nowhere;
    // Misfits of line i read as field i (before i), as field i + 1 (after a loss), as field
    // i - 1 (after an addition); the last two summed from i to the end.
    std::vector<int> pre(n + 1, 0), lost(n + 1, 0), added(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        pre[i + 1] = pre[i] + !fitsField(l, looks[i], i);
    for (size_t i = n; i-- > 0;) {
        lost[i] = lost[i + 1] + !fitsField(l, looks[i], i + 1);
        added[i] = added[i + 1] + (i > 0 && !fitsField(l, looks[i], i - 1));
    }
    // The layout's last lines that no line stands for: one event (the end cut off), however
    // many. A file without its spares counts it for every account alike.
    auto missing = [&](size_t fields) { return fields < m ? 1 : 0; };
    const int inPlace = pre[n] + missing(n);
    for (size_t p = 0; p < n; ++p) {
        if (pre[p] > 0) break;
        if (lost[p] == 0 && 1 + missing(n + 1) <= inPlace) return p;
        if ((p + 1 >= n || added[p + 1] == 0) && 1 + missing(n - 1) <= inPlace) return p;
    }
    return Nowhere;
}

// Whether the lines after those a whole file needs are not the spares on their own lines
// (more placeholders after them are, unless the layout ends in a text), or the last line is
// empty: what a line lost with a blank line or a placeholder added at the end, or a line
// added, leaves behind. Only these places take a placeholder as evidence.
bool oddTail(const Layout &l, const record::Lines &lines) {
    const size_t n = lines.size();
    if (n > 0 && lines.bytes(n - 1).empty()) return true;
    // The usual end: the spares as the writers write them, in one comparison.
    if (n > l.required() && lines.bytesFrom(l.required()) == l.spareBytes) return false;
    for (size_t i = l.required(); i < n; ++i) {
        const int k = placeholderNumber(lines.bytes(i));
        if (i < l.lines() ? k != l.spareNumber(i) : k == 0 || !l.paddedAfter()) return true;
    }
    return false;
}

// Whether the count of lines and the placeholders say that the lines of a damaged file stand
// where its layout puts them: the lines a whole file needs, then none or all of the spares
// each on its own line, then perhaps more placeholders (`odd` false: see oddTail); and its
// last line was not cut while it was written. Lines missing or added may have shifted the
// later lines into other fields' places.
bool countInPlace(const Layout &l, size_t n, bool cut, bool odd) {
    return !cut && (n == l.required() || (n >= l.lines() && !odd));
}

// judge() into r, whose buffers serve again (a pass over many files).
void judgeInto(Read &r, const RecordId &id, std::string_view bytes, bool shortcut) {
    const Layout &l = layout(id.kind);
    r.id = id;
    r.status = Status::Whole;
    r.reason.clear();

    std::string_view body = bytes;
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) body.remove_prefix(3);
    const size_t high = cp932::asciiPrefix(body);
    const bool utf8 = bom || (high < body.size() && savedAsUtf8(body.substr(high)));
    // The usual file, as the writers write it, is judged in one pass. The full judgement
    // finds such a file whole too; anything else is left to it.
    const bool plain = shortcut && !utf8 && r.lines.assignPlain(body, l.needed);
    if (!plain) r.lines.assign(body);
    const bool odd = oddTail(l, r.lines);
    if (plain && !odd) return;
    const size_t n = r.lines.size();

    // Why line i (one a whole file needs) does not fit its field; empty when it does. Only
    // lines of plain ASCII read the same in both encodings.
    auto misfit = [&](size_t i) -> std::string {
        const std::string_view raw = r.lines.bytes(i);
        if (utf8) {
            if (cp932::asciiPrefix(raw) != raw.size()) return "UTF-8 で保存されています";
        } else if (cp932::firstUnconvertible(raw) != std::string_view::npos) {
            return num::dec(int64_t(i + 1)) + "行目がコードページ932の文字ではありません";
        }
        if (fitsAsStored(l.fields[i], r.lines, i)) return {};
        return num::dec(int64_t(i + 1)) + (l.fields[i] == Field::Number
                                               ? "行目が数値ではありません"
                                               : "行目が一つの文字列ではありません");
    };

    // The first line a whole file needs that is damaged, and why: a byte-order mark says the
    // file is not as the program writes it, even where every line needed is plain ASCII.
    const bool cut = !body.empty() && body.back() != '\n';
    size_t firstBad = l.required();
    std::string reason;
    auto damagedAt = [&](size_t line, std::string why) {
        if (line < firstBad) {
            firstBad = line;
            reason = std::move(why);
        }
    };
    if (bom) damagedAt(0, "UTF-8 で保存されています");
    // The last line without its line end was cut while it was written.
    if (cut) damagedAt(n - 1, "途中で切れています");
    if (n < firstBad) damagedAt(n, "途中で切れています");
    for (size_t i = 0; i < firstBad; ++i)
        if (std::string why = misfit(i); !why.empty()) {
            damagedAt(i, std::move(why));
            break;
        }
    // Every line needed fits: the file is whole, unless what follows them says that they
    // may stand shifted and one line lost or added accounts for that.
    const bool needsFit = firstBad == l.required();
    if (needsFit && !odd) return;
    // Spares each on its own line say that no line before them was lost or added (every
    // spare would stand shifted too): the lines are then looked at no further.
    const bool sparesInPlace = n > l.required() && !odd;
    const std::vector<LineLook> looks =
        sparesInPlace ? std::vector<LineLook>() : look(r.lines, utf8, cut);
    const size_t shift = sparesInPlace ? Nowhere : shiftedFrom(l, looks);
    // A shift among the spares moves no value.
    if (needsFit && (shift == Nowhere || shift >= l.required())) return;
    r.status = Status::Damaged;
    const std::string shiftWhy = shift == Nowhere ? std::string()
                                                  : num::dec(int64_t(shift + 1)) +
                                                        "行目から後は行がずれているかもしれません";
    if (countInPlace(l, n, cut, odd)) {
        // The lines stand in their places up to where they may be shifted: each one before it
        // that fits its field is kept, and only the others are blank; from there on every
        // line is blank.
        const size_t trusted = std::min(shift, l.required());
        for (size_t i = 0; i < l.required(); ++i) {
            if (i < trusted) {
                std::string why = misfit(i);
                if (why.empty()) continue;
                if (r.reason.empty()) r.reason = std::move(why);
            } else if (r.reason.empty()) {
                r.reason = shiftWhy;
            }
            r.lines.blank(i);
        }
        if (r.reason.empty()) r.reason = reason;
        return;
    }

    // Lines missing, or more than the layout's: only the lines before the first that is cut,
    // does not fit or is not there, and before any that may be shifted, are what they seem.
    if (shift < firstBad) {
        firstBad = shift;
        reason = shiftWhy;
    }
    r.reason = reason;
    r.lines.keep(firstBad);
}
} // namespace

Read judge(const RecordId &id, std::string_view bytes) {
    Read r;
    judgeInto(r, id, bytes);
    return r;
}

Read judgeInFull(const RecordId &id, std::string_view bytes) {
    Read r;
    judgeInto(r, id, bytes, false);
    return r;
}

Read read(const RecordId &id) {
    Read r = readRecord(id, id.path());
    tell(r);
    return r;
}

void tell(const Read &r) {
    if (r.damaged() && state().reporter) state().reporter->damaged(r);
}

namespace {
// A file of a pass, read ahead of its judgement.
struct Ahead {
    bool alone = false; // read on its own, as read() does
    Read read;          // its id, path, and what stands there
    std::string bytes;
};
} // namespace

void readEach(const std::vector<RecordId> &ids, const std::function<void(const Read &)> &each) {
    // The files are read a batch at a time, then judged and handed on: the judging runs
    // without a system call between two files, each of which leaves the processor's caches
    // and branch predictions cold for the code that follows (measured: the start-up's pass
    // costs a tenth less).
    constexpr size_t Batch = 64;
    std::vector<Ahead> ahead(std::min(Batch, ids.size()));
    std::unique_ptr<Folder> folder;
    const RecordId *listedFor = nullptr;
    for (size_t next = 0; next < ids.size();) {
        size_t count = 0;
        for (; count < ahead.size() && next < ids.size(); ++count, ++next) {
            const RecordId &id = ids[next];
            Ahead &a = ahead[count];
            a.read.id = id;
            if (!folder || !listedFor->sameFolder(id)) {
                const std::string path = id.path();
                const size_t slash = path.rfind('\\');
                folder = std::make_unique<Folder>(path.substr(0, slash == path.npos ? 0 : slash));
                listedFor = &id;
            }
            const std::string name = id.fileName();
            a.alone = !folder->usable() || !plainName(name);
            if (a.alone) continue;
            folder->read(name, a.bytes, a.read);
            // id.path(), the folder's part built once
            a.read.path.assign(folder->winPath()).append("\\").append(name);
        }
        for (size_t k = 0; k < count; ++k) {
            Ahead &a = ahead[k];
            const RecordId &id = a.read.id;
            if (record::isOpen(channelOf(id.kind))) rt::raise(rt::Err::FileAlreadyOpen);
            if (a.alone) {
                each(read(id));
                continue;
            }
            if (a.read.status == Status::Whole)
                judgeInto(a.read, id, a.bytes);
            else
                a.read.lines.clear();
            tell(a.read);
            each(a.read);
        }
    }
}

Read peek(const RecordId &id) {
    return readRecord(id, id.path());
}

Read peekCopy(const RecordId &id, const std::string &copyPath) {
    return readRecord(id, copyPath);
}

bool exists(const RecordId &id) {
    return files::entryExists(id.path());
}

bool employeeExists(int32_t employeeKey) {
    return exists(employeeRecord(employeeKey));
}

void setReporter(Reporter *r) {
    state().reporter = r;
}

Reporter *reporter() {
    return state().reporter;
}

LeaveAlone::LeaveAlone() {
    ++state().leaveAlone;
}
LeaveAlone::~LeaveAlone() {
    --state().leaveAlone;
}
Replacing::Replacing() {
    ++state().replacing;
}
Replacing::~Replacing() {
    --state().replacing;
}

namespace {
std::function<std::string()> &stampSource() {
    static std::function<std::string()> f;
    return f;
}

std::string stampNow() {
    if (stampSource()) return stampSource()();
    std::time_t now = std::time(nullptr);
    std::tm t = {};
    ::localtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    return stamp;
}
} // namespace

void setStampSource(std::function<std::string()> stamp) {
    stampSource() = std::move(stamp);
}

namespace {
// "…\\1010.txt" and a word give "…\\1010_<word>_<stamp>.txt", numbered ("_2", "_3" ...) while
// that name is taken.
std::string stampedBeside(const std::string &winPath, const std::string &word) {
    const size_t slash = winPath.rfind('\\');
    const size_t dot = winPath.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExt ? winPath.substr(0, dot) : winPath;
    const std::string ext = hasExt ? winPath.substr(dot) : "";
    const std::string base = stem + "_" + word + "_" + stampNow();
    std::string candidate = base + ext;
    // Bounded: where every name counts as taken (a folder that cannot be looked into) the copy,
    // created only where nothing stands, fails and is told.
    for (int n = 2; n < 10000 && files::entryExists(candidate); ++n)
        candidate = base + "_" + num::dec(n) + ext;
    return candidate;
}
} // namespace

std::string keptCopyPath(const std::string &winPath) {
    return stampedBeside(winPath, "壊れたファイル");
}

std::string oldVersionPath(const std::string &winPath) {
    return stampedBeside(winPath, "置き換え前");
}

namespace {

// What becomes of the damaged record `now`: inside LeaveAlone it is kept (and the reporter
// hears of it), even inside Replacing; one that may not be read is never replaced; inside
// Replacing it is replaced; otherwise the user is asked whether it may be replaced, its copy
// kept under keptAs() (asked for only then).
enum class Verdict { Replace, Keep, Decline, Deny };
template <class KeptAs> Verdict verdictOn(const Read &now, KeptAs keptAs) {
    State &st = state();
    if (st.leaveAlone > 0) {
        if (st.reporter) st.reporter->kept(now);
        return Verdict::Keep;
    }
    // Its content is unknown and no copy of it can be kept.
    if (now.unreadable) return Verdict::Deny;
    if (st.replacing > 0) return Verdict::Replace;
    return st.reporter && st.reporter->askReplace(now, keptAs()) ? Verdict::Replace
                                                                 : Verdict::Decline;
}

void tellNotWritten(const RecordId &id, const std::string &reason) {
    if (state().reporter) state().reporter->notWritten(id, reason);
}

SaveResult stop(Saved saved, const RecordId &id, const std::string &reason = "") {
    if (saved == Saved::Refused || saved == Saved::Denied || saved == Saved::Failed)
        tellNotWritten(id, reason);
    return {saved, id, reason};
}

// A set is written whole or not at all: where one record of it stopped it, every other one is
// named too (but those `named` already, with where they stand), with the record that stopped it.
void tellOthersNotWritten(const std::vector<std::pair<RecordId, record::Writer>> &items,
                          const RecordId &stopped, const std::vector<RecordId> &named = {}) {
    for (const auto &[id, w] : items)
        if (!(id == stopped) && std::find(named.begin(), named.end(), id) == named.end())
            tellNotWritten(id, std::string("一緒に保存する") + kindName(stopped.kind) +
                                   "を書き込めなかったため、書き込んでいません。");
}

// A failed save ends the saving of its operation: what a later save would write may rest on
// what the failed one did not.
void failedNow(const std::vector<std::pair<RecordId, record::Writer>> &items) {
    State &st = state();
    if (!st.inOperation) return;
    st.failed = true;
    for (const auto &item : items)
        st.toldFailed.insert(item.first.path());
}

// The program path of `name` in the folder of the program path winPath.
std::string besideOf(const std::string &winPath, const fs::path &name) {
    const size_t slash = winPath.rfind('\\');
    return (slash == std::string::npos ? std::string() : winPath.substr(0, slash + 1)) +
           name.filename().string();
}

} // namespace

SaveSet &SaveSet::add(const RecordId &id, record::Writer lines) {
    items_.emplace_back(id, std::move(lines));
    return *this;
}

SavedWith::SavedWith(Kind with, const RecordId &id, record::Writer lines)
    : with_(with), id_(id), lines_(std::move(lines)) {
    state().savedWith.push_back(this);
}

SavedWith::~SavedWith() {
    auto &all = state().savedWith;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<SavedWith *> SaveSet::joinWaiting() {
    std::vector<SavedWith *> joining;
    for (SavedWith *w : state().savedWith) {
        auto holds = [&](auto same) { return std::any_of(items_.begin(), items_.end(), same); };
        if (w->written_ || !holds([&](const auto &item) { return item.first.kind == w->with_; }) ||
            holds([&](const auto &item) { return item.first == w->id_; }))
            continue;
        items_.emplace_back(w->id_, w->lines_);
        joining.push_back(w);
    }
    return joining;
}

std::optional<SaveResult> SaveSet::check(std::vector<std::string> &keptAs) {
    State &st = state();
    // After a failed save of this operation nothing more is written in it.
    if (st.failed) {
        for (auto &[id, w] : items_)
            if (st.toldFailed.insert(id.path()).second) tellNotWritten(id, AfterFailure);
        return SaveResult{Saved::Failed, items_.empty() ? RecordId{} : items_.front().first,
                          AfterFailure};
    }
    // Texts first: a record that cannot be stored as written stops the whole save.
    for (auto &[id, w] : items_)
        if (!w.storable()) {
            SaveResult refused = stop(Saved::Refused, id, w.refusal());
            tellOthersNotWritten(items_, id);
            return refused;
        }
    for (auto &[id, w] : items_)
        if (record::isOpen(channelOf(id.kind))) rt::raise(rt::Err::FileAlreadyOpen);

    // What stands at each path now: a damaged file is replaced only with the user's OK, its copy
    // kept under the name a question of this operation promised, or a fresh one.
    keptAs.assign(items_.size(), {}); // program paths; empty: nothing to keep
    for (size_t k = 0; k < items_.size(); ++k) {
        const RecordId &id = items_[k].first;
        Read now = peek(id);
        if (!now.damaged()) continue;
        // The promised name even where it is taken now: the copy then goes under the next
        // numbered one, and the user hears that the name told is not the copy's.
        auto keptName = [&] {
            if (keptAs[k].empty()) {
                auto promised = st.promisedCopies.find(now.path);
                keptAs[k] =
                    promised != st.promisedCopies.end() ? promised->second : keptCopyPath(now.path);
            }
            return keptAs[k];
        };
        switch (verdictOn(now, keptName)) {
        case Verdict::Keep:
            return SaveResult{Saved::Kept, id, now.reason};
        case Verdict::Decline:
            return SaveResult{Saved::Declined, id, now.reason};
        case Verdict::Deny: {
            SaveResult denied = stop(Saved::Denied, id, UnreadableRefusal);
            tellOthersNotWritten(items_, id);
            return denied;
        }
        case Verdict::Replace:
            keptName();
        }
    }
    return std::nullopt;
}

SaveResult SaveSet::write(const std::vector<std::string> &keptAs) {
    State &st = state();
    // Every new file is written and flushed before anything is kept or replaced: a failure on
    // the way leaves every file, and every damaged one, where it stands, and keeps no copy.
    const RecordId *current = nullptr;
    files::Staging staging;
    const drive::DriveMap &map = drive::DriveMap::instance();
    auto itemAt = [&](const fs::path &target) -> const RecordId * {
        for (const auto &item : items_)
            if (map.resolve(item.first.path()) == target) return &item.first;
        return nullptr;
    };
    // Old versions an earlier save left at a second name: where they are kept now.
    auto tellMoved = [&] {
        for (const files::Staging::Moved &m : staging.moved())
            if (const RecordId *id = itemAt(m.target); id && st.reporter)
                st.reporter->oldMoved(*id, besideOf(id->path(), m.to));
    };
    try {
        for (size_t k = 0; k < items_.size(); ++k) {
            current = &items_[k].first;
            const std::string path = current->path();
            staging.add(map.resolve(path), items_[k].second.bytes(),
                        keptAs[k].empty() ? fs::path() : map.resolve(keptAs[k]),
                        [&map, path] { return map.resolve(oldVersionPath(path)); });
        }
        current = nullptr;
        staging.commit();
    } catch (const rt::RtError &e) {
        failedNow(items_);
        const RecordId &failed =
            current ? *current : items_[std::min(staging.failedAt(), items_.size() - 1)].first;
        std::vector<RecordId> named; // told with where they stand now
        if (staging.left().empty()) {
            tellNotWritten(failed, e.description());
        } else {
            // Some files hold the new version and cannot be put back: each is named, with where
            // its old version stays.
            std::vector<Reporter::Left> left;
            for (const files::Staging::Left &l : staging.left())
                if (const RecordId *id = itemAt(l.target)) {
                    left.push_back(
                        {*id, l.oldAt.empty() ? "" : besideOf(id->path(), l.oldAt), l.newStands});
                    named.push_back(*id);
                }
            if (st.reporter) st.reporter->partWritten(failed, e.description(), left);
        }
        tellOthersNotWritten(items_, failed, named);
        tellMoved();
        return {Saved::Failed, failed, e.description()};
    }
    for (size_t k = 0; k < items_.size(); ++k)
        if (!keptAs[k].empty() && staging.keptAt(k) != map.resolve(keptAs[k]) && st.reporter)
            st.reporter->keptUnder(items_[k].first, keptAs[k],
                                   besideOf(keptAs[k], staging.keptAt(k)));
    tellMoved();
    return {Saved::Written, items_.empty() ? RecordId{} : items_.front().first, ""};
}

bool SaveSet::standsAlready() const {
    const State &st = state();
    if (!st.inOperation || items_.empty()) return false;
    for (const auto &[id, w] : items_) {
        const std::string path = id.path();
        const auto done = st.written.find(path);
        if (done == st.written.end() || done->second != w.bytes()) return false;
        Read r;
        std::string bytes;
        readBytes(path, bytes, r);
        if (r.status != Status::Whole || bytes != done->second) return false;
    }
    return true;
}

SaveResult SaveSet::save() {
    State &st = state();
    // Records waiting for one of these go with them.
    const std::vector<SavedWith *> joining = joinWaiting();
    std::vector<std::string> keptAs;
    if (std::optional<SaveResult> stopped = check(keptAs)) return *stopped;
    // A save that repeats one of its operation (the ledger saved alone after the month's set)
    // has nothing to write while the files hold what that one wrote, and nothing that can fail.
    SaveResult result =
        standsAlready() ? SaveResult{Saved::Written, items_.front().first, ""} : write(keptAs);
    if (!result.written()) return result;
    for (SavedWith *w : joining)
        w->written_ = true;
    for (auto &[id, w] : items_) {
        st.promisedCopies.erase(id.path());
        if (st.inOperation) st.written[id.path()] = w.bytes();
        if (st.reporter) st.reporter->wasWritten(id);
    }
    return result;
}

SaveResult save(const RecordId &id, record::Writer lines) {
    SaveSet set;
    set.add(id, std::move(lines));
    return set.save();
}

namespace {
bool mayReplaceOne(const RecordId &id) {
    Read now = peek(id);
    if (!now.damaged()) return true;
    // The name the question gives is promised to the save that follows.
    std::string asked;
    switch (verdictOn(now, [&] { return asked = keptCopyPath(now.path); })) {
    case Verdict::Replace:
        break;
    case Verdict::Deny:
        tellNotWritten(id, UnreadableRefusal);
        return false;
    default:
        return false;
    }
    if (!asked.empty()) state().promisedCopies[now.path] = asked;
    return true;
}
} // namespace

bool mayReplace(const RecordId &id) {
    // After a failed save of the operation no save follows: nothing to ask about.
    if (state().failed) return false;
    if (!mayReplaceOne(id)) return false;
    for (SavedWith *w : state().savedWith)
        if (!w->written_ && w->with_ == id.kind && !mayReplaceOne(w->id_)) return false;
    return true;
}

void operationBegan() {
    State &st = state();
    st.inOperation = true;
    st.failed = false;
    st.toldFailed.clear();
    st.written.clear();
}

void operationEnded() {
    State &st = state();
    st.promisedCopies.clear();
    st.inOperation = false;
    st.failed = false;
    st.toldFailed.clear();
    st.written.clear();
}

} // namespace store
