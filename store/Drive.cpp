#include "store/Drive.h"
#include "store/Keys.h"
#include "store/Revisions.h"
#include "store/RtError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drive {

DriveMap &DriveMap::instance() {
    static DriveMap m;
    return m;
}

void DriveMap::map(char letter, const fs::path &root) {
    mapped_[char(std::tolower(letter))] = root;
}
void DriveMap::clear() {
    mapped_.clear();
}

namespace {

// None when HOME is unset or empty: the root folder in its place would keep the records where
// no start with HOME set looks for them.
fs::path homeFolder() {
    const char *h = std::getenv("HOME");
    return h && *h ? fs::path(h) : fs::path();
}

std::vector<fs::path> removableMedia() {
    std::vector<fs::path> out;
    std::string user;
    if (const char *u = std::getenv("USER")) user = u;
    for (const char *base : {"/media/", "/run/media/"}) {
        fs::path dir = fs::path(base) / user;
        std::error_code ec;
        if (user.empty() || !fs::is_directory(dir, ec)) continue;
        for (auto &e : fs::directory_iterator(dir, ec))
            if (e.is_directory(ec)) out.push_back(e.path());
    }
    return out;
}

} // namespace

std::vector<Drive> DriveMap::drives() const {
    std::vector<Drive> out;
    auto c = mapped_.find('c');
    out.push_back({'c', c != mapped_.end() ? c->second : homeFolder(), ""});
    for (auto &[l, p] : mapped_)
        if (l != 'c') out.push_back({l, p, p.filename().string()});
    char next = 'd';
    for (auto &p : removableMedia()) {
        while (next <= 'z' && mapped_.count(next))
            ++next;
        if (next > 'z') break;
        out.push_back({next++, p, p.filename().string()});
    }
    return out;
}

fs::path DriveMap::resolve(const std::string &winPath) const {
    if (winPath.size() < 2 || winPath[1] != ':') rt::raise(rt::Err::PathNotFound);
    char letter = char(std::tolower(winPath[0]));
    fs::path root;
    bool found = false;
    // c: and mapped letters are known without looking for removable media, which every path
    // of the data drive would otherwise pay for.
    if (auto m = mapped_.find(letter); m != mapped_.end()) {
        root = m->second;
        found = true;
    } else if (letter == 'c') {
        root = homeFolder();
        found = true;
    } else {
        for (auto &d : drives())
            if (d.letter == letter) {
                root = d.root;
                found = true;
                break;
            }
    }
    if (!found || root.empty()) rt::raise(rt::Err::PathNotFound);
    // The parts are joined first and appended once: appending part by part costs more than
    // the file access the path is for.
    std::string relative;
    relative.reserve(winPath.size());
    size_t i = 2;
    while (i < winPath.size()) {
        size_t j = winPath.find('\\', i);
        if (j == std::string::npos) j = winPath.size();
        std::string_view part = std::string_view(winPath).substr(i, j - i);
        // A part must stay inside the mapped folder: no way up, and no "/" that would start
        // another path or an absolute one.
        if (part == ".." || part.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            rt::raise(rt::Err::BadFileName);
        if (!part.empty() && part != ".") {
            if (!relative.empty()) relative += '/';
            relative += part;
        }
        i = j + 1;
    }
    fs::path p = root;
    if (!relative.empty()) p /= relative;
    return p;
}

bool parseDriveOption(const std::string &arg, char &letter, fs::path &dir) {
    if (arg.size() < 3 || arg[1] != '=' || !std::isalpha(static_cast<unsigned char>(arg[0])))
        return false;
    letter = char(std::tolower(arg[0]));
    dir = arg.substr(2);
    return true;
}

} // namespace drive

namespace files {

namespace fs = std::filesystem;
using drive::DriveMap;

bool folderExists(const std::string &winPath) {
    std::error_code ec;
    return fs::is_directory(DriveMap::instance().resolve(winPath), ec);
}

bool fileExists(const std::string &winPath) {
    std::error_code ec;
    return fs::is_regular_file(DriveMap::instance().resolve(winPath), ec);
}

bool entryExists(const std::string &winPath) {
    fs::path p;
    try {
        p = DriveMap::instance().resolve(winPath);
    } catch (const rt::RtError &) {
        return false;
    }
    struct stat st = {};
    return ::lstat(p.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

void createFolder(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (fs::exists(p, ec)) rt::raise(rt::Err::FileExists);
    if (!fs::is_directory(p.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    if (!fs::create_directory(p, ec) || ec) rt::raise(rt::Err::PermissionDenied);
}

void makeDataFolders(const std::string &taxYearTag, std::string *failed) {
    auto make = [&](const std::string &folder) {
        try {
            createFolder(folder);
        } catch (const rt::RtError &) {
            if (failed) *failed = folder;
            throw;
        }
    };
    if (!folderExists(keys::DataRoot)) {
        make(keys::DataRoot);
        make(keys::EmployeeFolder);
        make(keys::CompanyFolder);
    }
    const std::string yearFolder = keys::DataRoot + taxYearTag + "年末調整";
    if (!folderExists(yearFolder)) make(yearFolder);
}

void createNewFile(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (fs::exists(p, ec)) rt::raise(rt::Err::FileExists);
    if (!fs::is_directory(p.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    std::ofstream f(p, std::ios::binary);
    if (!f) rt::raise(rt::Err::PermissionDenied);
    store::changedAt(p, store::Left::Something);
}

void kill(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) rt::raise(rt::Err::FileNotFound);
    if (!fs::remove(p, ec) || ec) rt::raise(rt::Err::PermissionDenied);
    store::changedAt(p, store::Left::Nothing);
}

// The copy is written as records are, so a copy cut short leaves the old file whole.
void copy(const std::string &fromWinPath, const std::string &toWinPath) {
    fs::path from = DriveMap::instance().resolve(fromWinPath);
    fs::path to = DriveMap::instance().resolve(toWinPath);
    std::error_code ec;
    // A link in a record's place leads to another file, perhaps another employee's: its
    // contents must not be copied as this one's.
    if (fs::is_symlink(fs::symlink_status(from, ec)))
        throw rt::RtError(rt::Err::PathFileAccess,
                          fromWinPath + " にはファイルではなくリンクがあるため、コピーしません。");
    if (!fs::is_regular_file(from, ec)) rt::raise(rt::Err::FileNotFound);
    std::ifstream in(from, std::ios::binary);
    if (!in) rt::raiseReadDenied();
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) rt::raise(rt::Err::DeviceIO);
    replaceWhole(to, bytes);
}

Fd::~Fd() {
    if (fd >= 0) ::close(fd);
}

OpenRead readOpen(int fd, std::string &bytes) {
    struct stat st = {};
    if (::fstat(fd, &st) != 0) return OpenRead::StatFailed;
    if (S_ISDIR(st.st_mode)) return OpenRead::Folder;
    if (!S_ISREG(st.st_mode)) return OpenRead::NotAFile;
    bytes.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return OpenRead::ReadFailed;
        if (n == 0) break;
        got += size_t(n);
    }
    bytes.resize(got);
    return OpenRead::Read;
}

namespace {

std::function<int(int)> &flushHook() {
    static std::function<int(int)> f;
    return f;
}

int flushFd(int fd) {
    return flushHook() ? flushHook()(fd) : ::fsync(fd);
}

std::function<int(const char *, const char *)> &renameHook() {
    static std::function<int(const char *, const char *)> f;
    return f;
}

DriveFaults &faults() {
    static DriveFaults f;
    return f;
}

// A change the disk refuses now (a drive turned read-only): errno says so.
bool refused() {
    if (!faults().readOnly || !faults().readOnly()) return false;
    errno = EROFS;
    return true;
}

int renameFile(const fs::path &from, const fs::path &to) {
    if (refused()) return -1;
    return renameHook() ? renameHook()(from.c_str(), to.c_str())
                        : ::rename(from.c_str(), to.c_str());
}

int linkFile(const fs::path &from, const fs::path &to) {
    if (refused()) return -1;
    if (faults().noLinks) {
        errno = EPERM;
        return -1;
    }
    return ::link(from.c_str(), to.c_str());
}

int unlinkFile(const fs::path &p) {
    return refused() ? -1 : ::unlink(p.c_str());
}

// "a.txt" with n > 1 gives "a_n.txt": the next name tried where a wanted one is taken.
fs::path numbered(const fs::path &wanted, int n) {
    if (n <= 1) return wanted;
    fs::path p = wanted;
    p.replace_filename(wanted.stem().string() + "_" + std::to_string(n) +
                       wanted.extension().string());
    return p;
}
constexpr int NamesTried = 1000;

bool writeAll(int fd, std::string_view bytes) {
    if (faults().full && faults().full()) {
        errno = ENOSPC;
        return false;
    }
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// A write the disk refused: a full one is told as full, not as a device error.
[[noreturn]] void raiseWriteFailed(int err) {
    rt::raise(err == ENOSPC || err == EDQUOT ? rt::Err::DiskFull : rt::Err::DeviceIO);
}

// Inside a BulkFlush: the files and folders still to be flushed at its end.
struct Bulk {
    int depth = 0;
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
};
Bulk &bulk() {
    static Bulk b;
    return b;
}

bool flushPath(const fs::path &p, bool folder) {
    Fd f;
    f.fd = ::open(p.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW |
                                 O_NONBLOCK);
    return f.fd >= 0 && flushFd(f.fd) == 0;
}

void flushFolder(const fs::path &folder) {
    if (bulk().depth > 0) {
        auto &v = bulk().folders;
        if (std::find(v.begin(), v.end(), folder) == v.end()) v.push_back(folder);
        return;
    }
    // The rename is only durable once the folder is on the disk.
    if (!flushPath(folder, true)) rt::raise(rt::Err::DeviceIO);
}

// Removes whatever stands at the temporary name: a leftover of a write cut short, a link
// (its target must not receive the bytes), a hard link to another file, a pipe (opening it for
// writing would wait for a reader). A regular file locked by another copy of the program that
// is writing the same record right now is left to it.
void clearTemporary(const fs::path &tmp) {
    struct stat st = {};
    if (::lstat(tmp.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) rt::raise(rt::Err::PathFileAccess);
    if (S_ISREG(st.st_mode)) {
        Fd f;
        f.fd = ::open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (f.fd >= 0 && ::flock(f.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            rt::raise(rt::Err::FileAlreadyOpen);
    }
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) rt::raise(rt::Err::PermissionDenied);
}

// What a new version of a file gets: the owner, group and mode of the file it replaces, or,
// for a new file, what the process gives one (its own user, the folder's group rule, the
// umask).
struct Wanted {
    bool replaces = false;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

// Not through a link: the file it leads to is not the record's.
Wanted wantedFor(const fs::path &target) {
    struct stat st = {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {true, st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
}

// Gives the open file the owner, group and mode wanted: the owner where the process may give
// it, the group where it may, and where it may not, no access for the group it has instead.
bool giveOwnership(int fd, const Wanted &w) {
    mode_t mode = w.mode;
    if (::fchown(fd, w.uid, w.gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), w.gid) != 0)
        mode &= ~mode_t(070 | S_ISGID);
    return ::fchmod(fd, mode) == 0;
}

// Creates the temporary file exclusively (nothing that appears at the name meanwhile is
// written through), locks it, writes the bytes, gives it what the replaced file had and
// flushes it. Returns the open descriptor: the lock is held until the rename.
int writeTemporary(const fs::path &tmp, std::string_view bytes, const Wanted &wanted) {
    clearTemporary(tmp);
    Fd f;
    // A new file is created as any file of the process is (its umask and the folder's default
    // permissions decide); one that replaces another starts private and gets that one's mode.
    f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                  wanted.replaces ? 0600 : 0666);
    if (f.fd < 0) rt::raise(errno == EEXIST ? rt::Err::FileAlreadyOpen : rt::Err::PermissionDenied);
    if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) rt::raise(rt::Err::FileAlreadyOpen);
    bool written = writeAll(f.fd, bytes);
    if (written && wanted.replaces && !giveOwnership(f.fd, wanted)) written = false;
    if (written && bulk().depth == 0 && flushFd(f.fd) != 0) written = false;
    if (!written) {
        const int err = errno;
        ::unlink(tmp.c_str());
        raiseWriteFailed(err);
    }
    int fd = f.fd;
    f.fd = -1;
    return fd;
}

// Whether the name still stands for the file this write holds open.
bool stillOurs(int fd, const fs::path &tmp) {
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

// Moves what stands at `from` to `to`, never over anything standing there. Raises rt::RtError.
void moveAside(const fs::path &from, const fs::path &to) {
    if (refused()) rt::raise(rt::Err::PermissionDenied);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) rt::raise(rt::Err::FileExists);
    if (errno != EINVAL && errno != ENOSYS) rt::raise(rt::Err::PermissionDenied);
    // A file system that cannot refuse to replace: looked at first.
    struct stat st = {};
    if (::lstat(to.c_str(), &st) == 0) rt::raise(rt::Err::FileExists);
    if (::rename(from.c_str(), to.c_str()) != 0) rt::raise(rt::Err::PermissionDenied);
}

// Gives the file at target a second name, so that it can be put back after its replacement:
// a hard link, or a copy where the drive has none. The name is free.
void linkAside(const fs::path &target, const fs::path &former) {
    if (linkFile(target, former) != 0) keepCopy(target, former);
}

// Reads the file at p whole, never through a link; false where it cannot.
bool readFile(const fs::path &p, std::string &bytes) {
    Fd f(::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return f.fd >= 0 && readOpen(f.fd, bytes) == OpenRead::Read;
}

// Whether the file at `other` holds nothing the file at target does not: another name of it, or
// a file byte for byte equal to it.
bool sameAs(const fs::path &target, const fs::path &other, const struct stat &otherSt) {
    struct stat at = {};
    if (::lstat(target.c_str(), &at) != 0 || !S_ISREG(at.st_mode)) return false;
    if (at.st_dev == otherSt.st_dev && at.st_ino == otherSt.st_ino) return true;
    if (at.st_size != otherSt.st_size) return false;
    std::string a, b;
    return readFile(target, a) && readFile(other, b) && a == b;
}

} // namespace

void keepCopy(const fs::path &from, const fs::path &to) {
    Fd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) {
        if (errno == ENOENT) rt::raise(rt::Err::FileNotFound);
        if (errno == EACCES || errno == EPERM) rt::raiseReadDenied();
        rt::raise(rt::Err::PathFileAccess);
    }
    struct stat st = {};
    std::string bytes;
    if (::fstat(in.fd, &st) != 0 || readOpen(in.fd, bytes) != OpenRead::Read)
        rt::raise(rt::Err::DeviceIO);
    Fd out(refused()
               ? -1
               : ::open(to.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (out.fd < 0) rt::raise(errno == EEXIST ? rt::Err::FileExists : rt::Err::PermissionDenied);
    // As private as the file: its owner and group where they may be given, and no access for a
    // group that is not the file's.
    if (!writeAll(out.fd, bytes) ||
        !giveOwnership(out.fd, {true, st.st_uid, st.st_gid, mode_t(st.st_mode & 0777)}) ||
        flushFd(out.fd) != 0) {
        const int err = errno;
        ::unlink(to.c_str());
        raiseWriteFailed(err);
    }
    store::changedAt(to, store::Left::Something);
}

namespace {
// Keeps what stands at target under the name wanted, or under the first numbered one after it
// that is free: a file copied, anything else moved. Returns the name used.
fs::path keepFresh(const fs::path &target, const fs::path &wanted, bool copy) {
    for (int n = 1;; ++n) {
        const fs::path to = numbered(wanted, n);
        try {
            if (copy)
                keepCopy(target, to);
            else
                moveAside(target, to);
            return to;
        } catch (const rt::RtError &e) {
            // Taken since it was promised (another copy of the program keeps one too).
            if (e.code != rt::Err::FileExists || n >= NamesTried) throw;
        }
    }
}

// Gives the old version of a file, standing at its second name `former`, a lasting name: the one
// wanted or the first numbered one after it that is free. Returns that name, or former itself
// where no other can be given.
fs::path keepOldVersion(const fs::path &former, const fs::path &wanted) {
    for (int n = 1; n <= NamesTried; ++n) {
        const fs::path to = numbered(wanted, n);
        if (linkFile(former, to) != 0) {
            if (errno == EEXIST) continue;
            try {
                keepCopy(former, to);
            } catch (const rt::RtError &e) {
                if (e.code == rt::Err::FileExists) continue;
                return former;
            }
        }
        if (unlinkFile(former) == 0) return to;
        // Kept at one name, not at two: each would be given a name of its own again.
        unlinkFile(to);
        return former;
    }
    return former;
}

// The lasting name the writer asks for the target's old version; "<stem>_置き換え前<ext>" beside it
// where it names none.
fs::path oldNameFor(const fs::path &target, const std::function<fs::path()> &oldKeptAs) {
    try {
        if (oldKeptAs) return oldKeptAs();
    } catch (const rt::RtError &) {
    }
    return target.parent_path() /
           (target.stem().string() + "_置き換え前" + target.extension().string());
}
} // namespace

// Frees the second name of the item's file where what stands there holds nothing the file does
// not: another name of the file itself, a file byte for byte equal to it, anything but a file (a
// link, a pipe: no commit puts one there). Any other file there is an old version, left by a
// commit that failed or was cut short, whether or not the user was told of it: it is given a
// lasting name (moved() says where) where the writer names one or the name is `needed`, and left
// where it stands otherwise. Raises where a `needed` name cannot be freed.
void Staging::clearFormer(const Item &i, bool needed) {
    const fs::path former = formerFor(i.target);
    struct stat st = {};
    if (::lstat(former.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (needed) rt::raise(rt::Err::PathFileAccess);
        return;
    }
    bool freed = false;
    if (!S_ISREG(st.st_mode) || sameAs(i.target, former, st)) {
        freed = unlinkFile(former) == 0;
    } else if (needed || i.oldKeptAs) {
        const fs::path kept = keepOldVersion(former, oldNameFor(i.target, i.oldKeptAs));
        freed = kept != former;
        if (freed) moved_.push_back({i.target, kept});
    }
    if (needed && !freed) rt::raise(rt::Err::PermissionDenied);
}

Staging::~Staging() {
    for (auto &i : items_) {
        if (!i.renamed && stillOurs(i.fd, i.tmp)) ::unlink(i.tmp.c_str());
        ::close(i.fd);
    }
}

void Staging::add(const fs::path &target, std::string_view bytes, const fs::path &keptAs,
                  std::function<fs::path()> oldKeptAs) {
    std::error_code ec;
    if (!fs::is_directory(target.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    if (keptAs.empty() && fs::is_directory(target, ec)) rt::raise(rt::Err::PathFileAccess);
    const fs::path tmp = temporaryFor(target);
    int fd = writeTemporary(tmp, bytes, wantedFor(target));
    items_.push_back({target, tmp, keptAs, std::move(oldKeptAs), fd});
}

void Staging::commit() {
    left_.clear();
    moved_.clear();
    failedAt_ = 0;
    // One file is replaced by its rename alone; of several, each old one can be put back.
    const bool several = items_.size() > 1;
    try {
        // What an earlier commit left at a second name is judged against the file it stands
        // beside before anything is replaced: a set needs the name free.
        for (Item &i : items_) {
            failedAt_ = size_t(&i - items_.data());
            struct stat st = {};
            const bool stands = ::lstat(i.target.c_str(), &st) == 0;
            clearFormer(i, several && stands && (S_ISREG(st.st_mode) || i.keptAs.empty()));
        }
        // What is kept is kept before anything is replaced.
        for (Item &i : items_) {
            failedAt_ = size_t(&i - items_.data());
            struct stat st = {};
            if (i.keptAs.empty() || ::lstat(i.target.c_str(), &st) != 0) continue;
            // A folder or a link cannot be replaced where it stands: it is moved aside.
            const bool copy = S_ISREG(st.st_mode);
            i.keptAs = keepFresh(i.target, i.keptAs, copy);
            (copy ? i.copied : i.movedAside) = true;
        }
        for (Item &i : items_) {
            failedAt_ = size_t(&i - items_.data());
            // Another write of the same file took the name over: neither file is renamed half.
            if (!stillOurs(i.fd, i.tmp)) rt::raise(rt::Err::FileAlreadyOpen);
            struct stat st = {};
            if (several && !i.movedAside && ::lstat(i.target.c_str(), &st) == 0) {
                linkAside(i.target, formerFor(i.target));
                i.linkedAside = true;
            }
            if (renameFile(i.tmp, i.target) != 0) rt::raise(rt::Err::PermissionDenied);
            i.renamed = true;
        }
    } catch (const rt::RtError &) {
        undo();
        // What a put-back could not restore may stand changed.
        for (const Item &i : items_)
            store::changedAt(i.target, store::Left::Unknown);
        throw;
    }
    std::vector<fs::path> folders;
    for (Item &i : items_) {
        store::changedAt(i.target, store::Left::Something);
        // The second name this commit gave: the old version it holds is replaced now. Where it
        // cannot be removed, the next commit gives it a lasting name.
        if (i.linkedAside) unlinkFile(formerFor(i.target));
        if (bulk().depth > 0) bulk().files.push_back(i.target);
        fs::path folder = i.target.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (auto &f : folders)
        flushFolder(f);
}

// Puts back what a failed commit did, the last first. What cannot be put back stays under a
// name no later commit removes (an old file under its kept or lasting name, or at its second
// name where the folder gives no other; a folder under the name it was moved to), and left()
// says where.
void Staging::undo() {
    std::vector<fs::path> folders;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Item &i = *it;
        const fs::path former = formerFor(i.target);
        bool back = true;      // what stood at the target stands there again
        bool newStays = false; // the new version stands at the target
        if (i.renamed) {
            back = i.linkedAside ? renameFile(former, i.target) == 0 : unlinkFile(i.target) == 0;
            // A new version byte for byte the old one (a save of what stood there) replaced
            // nothing: the file holds what it held, and no old version is left to name. What
            // stays at the second name is the file's own content, which its next write removes.
            struct stat st = {};
            if (!back && i.linkedAside && ::lstat(former.c_str(), &st) == 0 &&
                S_ISREG(st.st_mode) && sameAs(i.target, former, st)) {
                unlinkFile(former);
                back = true;
            }
            newStays = !back;
            folders.push_back(i.target.parent_path());
        } else if (i.linkedAside) {
            // Another name of the file that stands there still (or a copy of it).
            unlinkFile(former);
        }
        if (i.movedAside && back) {
            try {
                moveAside(i.keptAs, i.target);
            } catch (const rt::RtError &) {
                back = false;
            }
        }
        if (!back) {
            fs::path oldAt;
            if (i.copied || i.movedAside) {
                // The copy kept of a damaged file holds it already.
                oldAt = i.keptAs;
                if (i.linkedAside) unlinkFile(former);
            } else if (i.linkedAside) {
                // Where it stays at the second name, the next commit gives it a lasting one: it
                // holds what the file no longer does.
                oldAt = keepOldVersion(former, oldNameFor(i.target, i.oldKeptAs));
            }
            left_.push_back({i.target, oldAt, newStays});
        }
        if (i.copied && back) unlinkFile(i.keptAs);
        i.renamed = i.linkedAside = i.movedAside = i.copied = false;
    }
    std::reverse(left_.begin(), left_.end());
    for (auto &f : folders)
        flushPath(f, true);
}

void replaceWhole(const fs::path &target, std::string_view bytes) {
    Staging s;
    s.add(target, bytes);
    s.commit();
}

fs::path temporaryFor(const fs::path &target) {
    fs::path tmp = target;
    tmp += ".nencho-tmp";
    return tmp;
}

fs::path formerFor(const fs::path &target) {
    fs::path former = target;
    former += ".nencho-old";
    return former;
}

void setFlush(std::function<int(int fd)> flush) {
    flushHook() = std::move(flush);
}

void setRename(std::function<int(const char *from, const char *to)> rename) {
    renameHook() = std::move(rename);
}

void setDriveFaults(DriveFaults f) {
    faults() = std::move(f);
}

BulkFlush::BulkFlush() {
    ++bulk().depth;
}

BulkFlush::~BulkFlush() {
    if (--bulk().depth == 0) {
        bulk().files.clear();
        bulk().folders.clear();
    }
}

void BulkFlush::finish() {
    Bulk &b = bulk();
    bool ok = true;
    int err = 0;
    for (auto &f : b.files)
        if (!flushPath(f, false) && ok) ok = false, err = errno;
    for (auto &d : b.folders)
        if (!flushPath(d, true) && ok) ok = false, err = errno;
    b.files.clear();
    b.folders.clear();
    if (!ok) raiseWriteFailed(err);
}

} // namespace files
