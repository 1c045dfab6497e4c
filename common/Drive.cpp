#include "common/Drive.h"
#include "common/RecordDamage.h"
#include "common/RtError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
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

fs::path homeFolder() {
    const char *h = std::getenv("HOME");
    return h && *h ? fs::path(h) : fs::path("/");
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
    if (!found) rt::raise(rt::Err::PathNotFound);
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
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec)) && !ec;
}

void createFolder(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (fs::exists(p, ec)) rt::raise(rt::Err::FileExists);
    if (!fs::is_directory(p.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    if (!fs::create_directory(p, ec) || ec) rt::raise(rt::Err::PermissionDenied);
}

void createNewFile(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (fs::exists(p, ec)) rt::raise(rt::Err::FileExists);
    if (!fs::is_directory(p.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    std::ofstream f(p, std::ios::binary);
    if (!f) rt::raise(rt::Err::PermissionDenied);
}

void kill(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) rt::raise(rt::Err::FileNotFound);
    if (!fs::remove(p, ec) || ec) rt::raise(rt::Err::PermissionDenied);
    // Nothing is left to protect: a later save there must not ask about the deleted file.
    record::damage::cleared(winPath);
}

// The copy is written as records are, so a copy cut short leaves the old file whole.
void copy(const std::string &fromWinPath, const std::string &toWinPath) {
    fs::path from = DriveMap::instance().resolve(fromWinPath);
    fs::path to = DriveMap::instance().resolve(toWinPath);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) rt::raise(rt::Err::FileNotFound);
    std::ifstream in(from, std::ios::binary);
    if (!in) rt::raiseReadDenied();
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) rt::raise(rt::Err::DeviceIO);
    replaceWhole(to, bytes);
    // A whole file stands where a damaged one may have been.
    record::damage::cleared(toWinPath);
}

namespace {

// Closes a descriptor on every exit path.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Never through a link: one left at the temporary name must not make a write truncate the
// file it points to.
int openForWrite(const fs::path &tmp) {
    return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
}

// Opens the target's temporary file for a new write, locked against another copy of the
// program writing the same file at the same time. The name is fixed per target: a leftover of
// an interrupted write is taken over here and renamed away below.
void openTemporary(const fs::path &tmp, Fd &out) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        Fd f;
        f.fd = openForWrite(tmp);
        // A leftover this user may not write to, or a link in its place, is removed and the
        // file made afresh.
        if (f.fd < 0 && (errno == EACCES || errno == EPERM || errno == ELOOP) &&
            ::unlink(tmp.c_str()) == 0)
            f.fd = openForWrite(tmp);
        if (f.fd < 0) rt::raise(rt::Err::PermissionDenied);
        if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) rt::raise(rt::Err::FileAlreadyOpen);
        // A write that ended meanwhile has renamed the file opened here onto its target; the
        // name now stands for a new file, or none.
        struct stat held = {};
        struct stat named = {};
        if (::fstat(f.fd, &held) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            std::swap(out.fd, f.fd);
            return;
        }
    }
    rt::raise(rt::Err::FileAlreadyOpen);
}

} // namespace

void replaceWhole(const fs::path &target, std::string_view bytes) {
    std::error_code ec;
    if (!fs::is_directory(target.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    if (fs::is_directory(target, ec)) rt::raise(rt::Err::PathFileAccess);
    const fs::path tmp = temporaryFor(target);
    Fd f;
    openTemporary(tmp, f);
    bool written = ::ftruncate(f.fd, 0) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
        ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            written = false;
        else
            done += size_t(n);
    }
    if (!written) {
        ::unlink(tmp.c_str());
        rt::raise(rt::Err::DeviceIO);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        rt::raise(rt::Err::PermissionDenied);
    }
}

fs::path temporaryFor(const fs::path &target) {
    fs::path tmp = target;
    tmp += ".nencho-tmp";
    return tmp;
}

} // namespace files
