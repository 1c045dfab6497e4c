#include "common/RecordFile.h"
#include "common/Cp932.h"
#include "common/Drive.h"
#include "common/Numbers.h"
#include "common/RtError.h"

#include <cstdio>
#include <fstream>
#include <sstream>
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
    std::error_code ec;
    if (!fs::is_directory(target.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    if (fs::is_directory(target, ec)) rt::raise(rt::Err::PathFileAccess);
    std::string bytes;
    for (auto &l : lines_) {
        bytes += cp932::fromUtf8(l);
        bytes += "\r\n";
    }
    fs::path tmp = target;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) rt::raise(rt::Err::PermissionDenied);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            rt::raise(rt::Err::DeviceIO);
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        rt::raise(rt::Err::PermissionDenied);
    }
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
    if (!in) rt::raise(rt::Err::PermissionDenied);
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
