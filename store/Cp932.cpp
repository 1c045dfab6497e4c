#include "store/Cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace cp932 {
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
    return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

// One conversion direction; unconvertible input is replaced and skipped.
std::string convert(Descriptor &d, std::string_view in, std::string_view replacement,
                    size_t skipUnit, size_t *firstBad = nullptr) {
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
            if (skipUnit == 0) { // one UTF-8 sequence
                unsigned char c = static_cast<unsigned char>(*src);
                step = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            }
            if (step > srcLeft) step = srcLeft;
            src += step;
            srcLeft -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace

std::string fromUtf8(std::string_view utf8) {
    thread_local Descriptor d("CP932", "UTF-8");
    return convert(d, utf8, "?", 0);
}

std::string toUtf8(std::string_view bytes, size_t *firstBad) {
    if (firstBad) *firstBad = std::string_view::npos;
    thread_local Descriptor d("UTF-8", "CP932");
    return convert(d, bytes, "\xEF\xBF\xBD", 1, firstBad);
}

} // namespace cp932
