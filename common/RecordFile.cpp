#include "common/RecordFile.h"
#include "common/Cp932.h"
#include "common/Drive.h"
#include "common/Numbers.h"
#include "common/RecordDamage.h"
#include "common/RtError.h"
#include "common/StoredText.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace fs = std::filesystem;

namespace {
bool openFlags[3] = {false, false, false};

void openChannel(int number) {
    if (number < 1 || number > 2) rt::raise(rt::Err::BadFileName);
    if (openFlags[number]) rt::raise(rt::Err::FileAlreadyOpen);
    openFlags[number] = true;
}

void closeChannel(int number) {
    if (number >= 1 && number <= 2) openFlags[number] = false;
}

// Closes a descriptor on every exit path.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens the target's temporary file for a new write, locked against another copy of the
// program writing the same file at the same time. The name is fixed per target: a leftover of
// an interrupted write is taken over here and renamed away below.
void openTemporary(const fs::path &tmp, Fd &out) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        Fd f;
        f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        // A leftover this user may not write to is removed and made afresh.
        if (f.fd < 0 && (errno == EACCES || errno == EPERM) && ::unlink(tmp.c_str()) == 0)
            f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (f.fd < 0) rt::raise(rt::Err::PermissionDenied);
        if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) rt::raise(rt::Err::FileAlreadyOpen);
        // A write that ended meanwhile has renamed the file opened here onto its target; the
        // name now stands for a new file, or none.
        struct stat held = {};
        struct stat named = {};
        if (::fstat(f.fd, &held) == 0 && ::stat(tmp.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            std::swap(out.fd, f.fd);
            return;
        }
    }
    rt::raise(rt::Err::FileAlreadyOpen);
}

// The one way a file is written: the bytes go to the temporary file, which then replaces the
// target whole, so a failure never leaves a truncated file behind.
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

// Closes its file number on every exit path.
struct ChannelGuard {
    int n;
    explicit ChannelGuard(int number) : n(number) { openChannel(n); }
    ~ChannelGuard() { closeChannel(n); }
};
} // namespace

void closeAll() {
    openFlags[1] = openFlags[2] = false;
}
bool isOpen(int number) {
    return number >= 1 && number <= 2 && openFlags[number];
}

Writer &Writer::num(int64_t v) {
    lines_.push_back(num::dec(v));
    return *this;
}

Writer &Writer::text(std::string_view s) {
    if (stored::holdsLineBreak(s) || stored::holdsQuote(s)) unstorable_ = true;
    lines_.push_back("\"" + std::string(s) + "\"");
    return *this;
}

Writer &Writer::spares(int from, int to) {
    for (int i = from; i <= to; ++i)
        lines_.push_back("\"予備" + std::to_string(i) + "\"");
    return *this;
}

void Writer::save(const std::string &winPath, int number) const {
    fs::path target = drive::DriveMap::instance().resolve(winPath);
    ChannelGuard guard(number);
    if (unstorable_) throw rt::RtError(rt::Err::InvalidCall, stored::UnstorableText);
    std::string bytes;
    for (auto &l : lines_) {
        bytes += cp932::fromUtf8(l);
        bytes += "\r\n";
    }
    replaceWhole(target, bytes);
    // A whole new record stands where a damaged one was.
    damage::cleared(winPath);
}

void saveBytes(const std::string &winPath, std::string_view bytes) {
    replaceWhole(drive::DriveMap::instance().resolve(winPath), bytes);
    damage::cleared(winPath);
}

fs::path temporaryFor(const fs::path &target) {
    fs::path tmp = target;
    tmp += ".nencho-tmp";
    return tmp;
}

std::vector<std::string> decodeLines(std::string_view bytes) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t j = bytes.find('\n', i);
        size_t end = j == std::string_view::npos ? bytes.size() : j;
        size_t len = end - i;
        if (len > 0 && bytes[i + len - 1] == '\r') --len;
        out.push_back(cp932::toUtf8(bytes.substr(i, len)));
        if (j == std::string_view::npos) break;
        i = j + 1;
    }
    return out;
}

static std::string slurp(const fs::path &p) {
    std::error_code ec;
    if (!fs::is_directory(p.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    if (!fs::is_regular_file(p, ec)) rt::raise(rt::Err::FileNotFound);
    std::ifstream in(p, std::ios::binary);
    if (!in) rt::raiseReadDenied();
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> readLines(const std::string &winPath) {
    return decodeLines(slurp(drive::DriveMap::instance().resolve(winPath)));
}

Reader::Reader(const std::string &winPath, int number) : number_(number) {
    fs::path p = drive::DriveMap::instance().resolve(winPath);
    openChannel(number);
    try {
        lines_ = decodeLines(slurp(p));
    } catch (...) {
        closeChannel(number);
        throw;
    }
}

Reader::~Reader() {
    closeChannel(number_);
}

const std::string &Reader::next() {
    if (pos_ >= lines_.size()) rt::raise(rt::Err::PastEndOfFile);
    return lines_[pos_++];
}

int32_t Reader::num() {
    const std::string &l = next();
    if (!l.empty() && l[0] == '"') rt::raise(rt::Err::TypeMismatch);
    return num::readLong(l);
}

int16_t Reader::num16() {
    return num::toInt(num());
}

std::string Reader::text() {
    const std::string &l = next();
    if (!l.empty() && l[0] == '"') {
        size_t close = l.find('"', 1);
        return close == std::string::npos ? l.substr(1) : l.substr(1, close - 1);
    }
    // An unquoted value ends at the first comma, blanks trimmed.
    std::string v = l.substr(0, l.find(','));
    size_t b = v.find_first_not_of(' '), e = v.find_last_not_of(' ');
    return b == std::string::npos ? "" : v.substr(b, e - b + 1);
}

} // namespace record
