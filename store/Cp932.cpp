#include "store/Cp932.h"
#include "store/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace cp932 {

size_t asciiPrefix(std::string_view s) {
    size_t k = 0;
    for (uint64_t word; k + 8 <= s.size(); k += 8) {
        std::memcpy(&word, s.data() + k, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (k < s.size() && (s[k] & 0x80) == 0)
        ++k;
    return k;
}

namespace {

// Opening a conversion costs far more than converting a record, so each direction keeps its
// descriptor for the life of the thread.
class Descriptor {
  public:
    Descriptor(const char *to, const char *from) : to_(to), from_(from) {}
    ~Descriptor() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    // Ready for a fresh input: no shift state left from an earlier one.
    iconv_t get() {
        if (cd_ == iconv_t(-1)) {
            cd_ = iconv_open(to_, from_);
            if (cd_ == iconv_t(-1))
                throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

  private:
    const char *to_;
    const char *from_;
    iconv_t cd_ = iconv_t(-1);
};

// Both encodings keep ASCII as it is, byte for byte.
bool isAscii(std::string_view s) {
    return asciiPrefix(s) == s.size();
}

// One conversion direction; unconvertible input is replaced and skipped, each unit skipped
// handed to `skipped` when it is given.
std::string convert(Descriptor &d, std::string_view in, std::string_view replacement,
                    size_t skipUnit, size_t *firstBad = nullptr,
                    const std::function<void(std::string_view)> &skipped = {}) {
    if (isAscii(in)) return std::string(in);
    iconv_t cd = d.get();
    std::string out;
    out.reserve(in.size() * 2);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char buf[4096];
    while (srcLeft > 0) {
        char *dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == (size_t)-1) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace one character (or byte) and go on.
            if (firstBad && *firstBad == std::string_view::npos)
                *firstBad = size_t(src - in.data());
            out += replacement;
            size_t step = skipUnit;
            if (skipUnit == 0) step = utf8::characterLength(std::string_view(src, srcLeft), 0);
            if (step > srcLeft) step = srcLeft;
            if (skipped) skipped(std::string_view(src, step));
            src += step;
            srcLeft -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// The conversion to UTF-8 as a table taken from the platform's own conversion, so that it
// gives byte for byte what the platform gives: code page 932 is stateless and no character is
// longer than two bytes, so a byte either is a character, or begins one with the next byte,
// or does not convert (and is replaced on its own). Rows of two-byte characters are asked for
// when their first byte is first met: a record uses a handful.
class Table {
  public:
    struct Entry {
        char bytes[4];
        unsigned char len = 0; // 0: does not convert
    };

    Table() {
        for (int b = 0; b < 256; ++b) {
            const char in[1] = {char(b)};
            single_[b] = ask(std::string_view(in, 1));
            if (single_[b].len > 3) usable_ = false; // the output bound below would not hold
        }
        for (int b = 0; b < 0x80; ++b)
            if (single_[b].len != 1 || single_[b].bytes[0] != char(b)) asciiSame_ = false;
    }

    bool usable() const { return usable_; }
    bool asciiSame() const { return asciiSame_; }
    const Entry &single(unsigned char b) const { return single_[b]; }
    const Entry *row(unsigned char lead) {
        if (const Entry *r = rows_[lead].get()) return r;
        return buildRow(lead);
    }
    // The bytes the character at p takes (left of them in all): 1 or 2, or 0 when it does
    // not convert.
    size_t charLength(const unsigned char *p, size_t left) {
        if (single(p[0]).len != 0) return 1;
        return left > 1 && row(p[0])[p[1]].len != 0 ? 2 : 0;
    }

  private:
    // Once per lead byte and thread: kept out of line so that row() stays a load.
    [[gnu::noinline]] const Entry *buildRow(unsigned char lead) {
        auto r = std::make_unique<Entry[]>(256);
        for (int t = 0; t < 256; ++t) {
            const char in[2] = {char(lead), char(t)};
            r[t] = ask(std::string_view(in, 2));
        }
        rows_[lead] = std::move(r);
        return rows_[lead].get();
    }

    // What the platform makes of `in` as one character: nothing when it does not take all of
    // it at once, or when the result would not fit an entry.
    Entry ask(std::string_view in) {
        iconv_t cd = descriptor_.get();
        char *src = const_cast<char *>(in.data());
        size_t srcLeft = in.size();
        char out[16];
        char *dst = out;
        size_t dstLeft = sizeof out;
        Entry e;
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0) return e;
        const size_t len = size_t(dst - out);
        if (len == 0 || len > sizeof e.bytes) {
            if (len > sizeof e.bytes) usable_ = false;
            return e;
        }
        std::copy(out, dst, e.bytes);
        e.len = static_cast<unsigned char>(len);
        return e;
    }

    Descriptor descriptor_{"UTF-8", "CP932"};
    Entry single_[256];
    std::unique_ptr<Entry[]> rows_[256];
    bool usable_ = true;
    bool asciiSame_ = true;
};

const char Replacement[] = "\xEF\xBF\xBD";

// One table per thread, its rows asked of the platform once.
Table &sharedTable() {
    thread_local Table t;
    return t;
}

} // namespace

std::string fromUtf8(std::string_view utf8) {
    thread_local Descriptor d("CP932", "UTF-8");
    return convert(d, utf8, "?", 0);
}

std::vector<std::string> unholdable(std::string_view utf8) {
    std::vector<std::string> out;
    thread_local Descriptor d("CP932", "UTF-8");
    convert(d, utf8, "", 0, nullptr, [&](std::string_view c) {
        if (std::find(out.begin(), out.end(), c) == out.end()) out.emplace_back(c);
    });
    return out;
}

void appendUtf8(std::string &out, std::string_view bytes, size_t *firstBad) {
    if (firstBad) *firstBad = std::string_view::npos;
    Table &table = sharedTable();
    // A platform whose characters do not fit the table (none known) converts as it is.
    auto byPlatform = [&] {
        thread_local Descriptor d("UTF-8", "CP932");
        out += convert(d, bytes, Replacement, 1, firstBad);
    };
    if (!table.usable()) return byPlatform();
    // No byte gives more than three: a single byte at most three, a pair at most four. An
    // entry is copied four bytes at once, hence the room for one more.
    const size_t from = out.size();
    out.resize(from + bytes.size() * 3 + 4);
    char *dst = out.data() + from;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    const bool asciiSame = table.asciiSame();
    for (size_t i = 0; i < n;) {
        if (p[i] < 0x80 && asciiSame) {
            for (uint64_t word; i + 8 <= n; i += 8, dst += 8) {
                std::memcpy(&word, p + i, 8);
                if (word & 0x8080808080808080ull) break;
                std::memcpy(dst, &word, 8);
            }
            while (i < n && p[i] < 0x80)
                *dst++ = char(p[i++]);
            continue;
        }
        const Table::Entry *e = &table.single(p[i]);
        size_t used = 1;
        if (e->len == 0 && i + 1 < n) {
            e = &table.row(p[i])[p[i + 1]];
            used = 2;
        }
        if (e->len == 0) {
            if (firstBad && *firstBad == std::string_view::npos) *firstBad = i;
            std::memcpy(dst, Replacement, 3);
            dst += 3;
            ++i;
            continue;
        }
        std::memcpy(dst, e->bytes, 4);
        dst += e->len;
        i += used;
    }
    out.resize(size_t(dst - out.data()));
    if (!table.usable()) {
        out.resize(from);
        byPlatform();
    }
}

size_t firstUnconvertible(std::string_view bytes) {
    Table &table = sharedTable();
    if (!table.usable() || !table.asciiSame()) {
        size_t firstBad = std::string_view::npos;
        std::string ignored;
        appendUtf8(ignored, bytes, &firstBad);
        return firstBad;
    }
    // The walk of appendUtf8 without its output.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            for (uint64_t word; i + 8 <= n; i += 8) {
                std::memcpy(&word, p + i, 8);
                if (word & 0x8080808080808080ull) break;
            }
            while (i < n && p[i] < 0x80)
                ++i;
            continue;
        }
        const size_t len = table.charLength(p + i, n - i);
        if (len == 0) return i;
        i += len;
    }
    return std::string_view::npos;
}

size_t textRun(std::string_view bytes) {
    Table &table = sharedTable();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    if (!table.usable() || !table.asciiSame()) return 0;
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80 && (c < 0x20 || c == '"' || c == 0x7F)) break;
        const size_t len = table.charLength(p + i, n - i);
        if (len == 0) break;
        i += len;
    }
    return i;
}

std::string toUtf8(std::string_view bytes, size_t *firstBad) {
    std::string out;
    appendUtf8(out, bytes, firstBad);
    return out;
}

} // namespace cp932
