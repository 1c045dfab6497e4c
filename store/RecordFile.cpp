#include "store/RecordFile.h"
#include "store/Cp932.h"
#include "store/Drive.h"
#include "store/Numbers.h"
#include "store/RtError.h"
#include "store/StoredText.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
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

// Closes its file number on every exit path.
struct ChannelGuard {
    int n;
    explicit ChannelGuard(int number) : n(number) { openChannel(n); }
    ~ChannelGuard() { closeChannel(n); }
};
} // namespace

bool isOpen(int number) {
    return number >= 1 && number <= 2 && openFlags[number];
}

Writer &Writer::num(int64_t v) {
    converted_ = false;
    lines_.push_back(num::dec(v));
    return *this;
}

Writer &Writer::text(std::string_view s) {
    converted_ = false;
    if (refusal_.empty()) {
        if (stored::holdsLineBreak(s) || stored::holdsQuote(s))
            refusal_ = stored::UnstorableText;
        else if (const auto chars = stored::unholdable(s); !chars.empty())
            refusal_ = stored::unholdableText(chars);
    }
    lines_.push_back("\"" + std::string(s) + "\"");
    return *this;
}

Writer &Writer::spares(int from, int to) {
    converted_ = false;
    for (int i = from; i <= to; ++i)
        lines_.push_back("\"予備" + std::to_string(i) + "\"");
    return *this;
}

std::string fileBytes(const std::vector<std::string> &lines) {
    std::string bytes;
    for (const std::string &l : lines) {
        bytes += cp932::fromUtf8(l);
        bytes += "\r\n";
    }
    return bytes;
}

const std::string &Writer::bytes() const {
    if (!converted_) {
        bytes_ = fileBytes(lines_);
        converted_ = true;
    }
    return bytes_;
}

void Writer::save(const std::string &winPath, int number) const {
    fs::path target = drive::DriveMap::instance().resolve(winPath);
    ChannelGuard guard(number);
    if (!refusal_.empty()) throw rt::RtError(rt::Err::InvalidCall, refusal_);
    files::replaceWhole(target, bytes());
}

namespace {
// Where the next LF from `from` stands (n when none), eight bytes a step: lines are short,
// shorter than a call to look for one is worth.
size_t lineEnd(const char *p, size_t from, size_t n) {
    static_assert(std::endian::native == std::endian::little, "the first match is the lowest");
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    size_t k = from;
    for (uint64_t word; k + 8 <= n; k += 8) {
        std::memcpy(&word, p + k, 8);
        const uint64_t x = word ^ (ones * '\n');
        if (const uint64_t zero = (x - ones) & ~x & highs)
            return k + size_t(__builtin_ctzll(zero) / 8);
    }
    while (k < n && p[k] != '\n')
        ++k;
    return k;
}
} // namespace

// The file is cut into lines as it stands and each line converted on its own. That gives the
// same lines as converting the file in one go: CR and LF are never part of a two-byte
// character, and a byte that does not convert is replaced on its own, so no replacement
// takes a line end with it.
Lines::Lines(std::string_view bytes, size_t *firstBad) {
    assign(bytes, firstBad);
}

void Lines::assign(std::string_view bytes, size_t *firstBad) {
    if (firstBad) *firstBad = cp932::firstUnconvertible(bytes);
    reset(bytes);
    spans_.reserve(bytes.size() / 8 + 8);
    cutFrom(0);
}

void Lines::reset(std::string_view bytes) {
    bytes_.assign(bytes);
    spans_.clear();
    text_.clear();
    converted_.clear();
    blank_.clear();
}

void Lines::cutFrom(size_t at) {
    const char *p = bytes_.data();
    const size_t n = bytes_.size();
    while (at < n) {
        const size_t end = lineEnd(p, at, n);
        spans_.emplace_back(at, (end > at && p[end - 1] == '\r' ? end - 1 : end) - at);
        at = end + 1;
    }
}

bool Lines::assignPlain(std::string_view bytes, std::string_view pattern) {
    reset(bytes);
    const char *p = bytes_.data();
    const size_t n = bytes_.size();
    spans_.reserve(pattern.size() + 16);
    auto refuse = [this] {
        keep(0);
        return false;
    };
    size_t at = 0;
    for (const char kind : pattern) {
        const size_t from = at;
        if (kind == 'N') {
            if (at < n && p[at] == '-') ++at;
            const size_t digits = at;
            while (at < n && p[at] >= '0' && p[at] <= '9')
                ++at;
            if (at == digits || at - digits > 9) return refuse();
        } else if (kind == 'T' && at < n && p[at] == '"') {
            at += 1 + cp932::textRun(std::string_view(p + at + 1, n - at - 1));
            if (at >= n || p[at] != '"') return refuse();
            ++at;
        } else {
            return refuse();
        }
        if (at + 1 >= n || p[at] != '\r' || p[at + 1] != '\n') return refuse();
        spans_.emplace_back(from, at - from);
        at += 2;
    }
    cutFrom(at); // the lines after them as assign() cuts them
    return true;
}

void Lines::blank(size_t i) {
    if (i >= spans_.size()) return;
    blank_.resize(spans_.size());
    blank_[i] = true;
}

std::vector<size_t> Lines::blanked() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < blank_.size(); ++i)
        if (blank_[i]) out.push_back(i);
    return out;
}

std::string_view Lines::operator[](size_t i) const {
    if (!blank_.empty() && blank_[i]) return {};
    const std::string_view raw = bytes(i);
    if (cp932::asciiPrefix(raw) == raw.size()) return raw;
    if (text_.size() != spans_.size()) {
        text_.resize(spans_.size());
        converted_.resize(spans_.size());
    }
    if (!converted_[i]) {
        cp932::appendUtf8(text_[i], raw);
        converted_[i] = true;
    }
    return text_[i];
}

// Quotes, commas and blanks are never part of a two-byte character: the text is cut from the
// bytes as from the converted line.
std::string Lines::text(size_t i) const {
    std::string out;
    if (!blank_.empty() && blank_[i]) return out;
    cp932::appendUtf8(out, textPart(bytes(i)));
    return out;
}

void Lines::keep(size_t n) {
    if (n < spans_.size()) spans_.resize(n);
    if (n < blank_.size()) blank_.resize(n);
    if (n < text_.size()) {
        text_.resize(n);
        converted_.resize(n);
    }
}

std::vector<std::string> decodeLines(std::string_view bytes) {
    Lines lines(bytes);
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        out.emplace_back(lines[i]);
    return out;
}

// The file is opened first and the folder and file looked at only when that fails: a read
// costs one open instead of three look-ups.
static std::string slurp(const fs::path &p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        std::error_code ec;
        if (!fs::is_directory(p.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
        if (!fs::is_regular_file(p, ec)) rt::raise(rt::Err::FileNotFound);
        rt::raiseReadDenied();
    }
    files::Fd closer(fd);
    std::string bytes;
    switch (files::readOpen(fd, bytes)) {
    case files::OpenRead::Read:
        return bytes;
    case files::OpenRead::ReadFailed:
        // A file whose reading fails part-way is not handed on in part.
        rt::raise(rt::Err::DeviceIO);
    default:
        rt::raise(rt::Err::FileNotFound);
    }
}

std::vector<std::string> readLines(const std::string &winPath) {
    return decodeLines(slurp(drive::DriveMap::instance().resolve(winPath)));
}

Reader::Reader(const std::string &winPath, int number) : number_(number) {
    fs::path p = drive::DriveMap::instance().resolve(winPath);
    openChannel(number);
    try {
        owned_ = Lines(slurp(p));
    } catch (...) {
        closeChannel(number);
        throw;
    }
}

Reader::Reader(const Lines *lines) : lines_(lines), number_(0) {}

Reader::~Reader() {
    closeChannel(number_);
}

bool Reader::next(std::string_view &line) {
    if (pos_ >= lines_->size()) rt::raise(rt::Err::PastEndOfFile);
    const size_t i = pos_++;
    lastBlank_ = !lines_->present(i);
    tookBlank_ = tookBlank_ || lastBlank_;
    if (!lastBlank_) line = (*lines_)[i];
    return !lastBlank_;
}

int32_t Reader::num() {
    std::string_view line;
    return next(line) ? numberValue(line) : 0;
}

int16_t Reader::num16() {
    return num::toInt(num());
}

std::string Reader::text() {
    std::string_view line;
    return next(line) ? textValue(line) : std::string();
}

// Judged without raising: a damaged record asks it of each of its lines.
bool isNumber(std::string_view line) {
    size_t i = !line.empty() && line[0] == '-' ? 1 : 0;
    if (line.size() > i && line.size() - i <= 9 &&
        std::all_of(line.begin() + i, line.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    // A letter or a mark no number holds settles it at once (figures, signs, separators and
    // blanks, or a full-width character, may make a number).
    if (std::any_of(line.begin(), line.end(), [](char c) {
            const unsigned char u = static_cast<unsigned char>(c);
            return u < 0x80 && !(c >= '0' && c <= '9') && !std::strchr("+-,. \t", c);
        }))
        return false;
    return num::readsAsLong(line);
}

bool isText(std::string_view line) {
    if (!line.empty() && line[0] == '"')
        return line.size() >= 2 && line.back() == '"' &&
               line.substr(1, line.size() - 2).find('"') == std::string_view::npos;
    return line.find_first_of(",\"") == std::string_view::npos;
}

int32_t numberValue(std::string_view line) {
    if (!line.empty() && line[0] == '"') rt::raise(rt::Err::TypeMismatch);
    // Plain decimal, as every writer stores numbers, is read here directly; anything else
    // (blanks, separators, a fraction, an error) is left to the box reader.
    size_t i = !line.empty() && line[0] == '-' ? 1 : 0;
    if (line.size() > i && line.size() - i <= 18) {
        int64_t v = 0;
        size_t k = i;
        for (; k < line.size() && line[k] >= '0' && line[k] <= '9'; ++k)
            v = v * 10 + (line[k] - '0');
        if (k == line.size()) return num::toLong(i ? -v : v);
    }
    return num::readLong(line);
}

std::string_view textPart(std::string_view line) {
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        return close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
    }
    // An unquoted value ends at the first comma, blanks trimmed.
    std::string_view v = line.substr(0, line.find(','));
    size_t b = v.find_first_not_of(' '), e = v.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string_view() : v.substr(b, e - b + 1);
}

std::string textValue(std::string_view line) {
    return std::string(textPart(line));
}

} // namespace record
