#pragma once
#include <stdexcept>
#include <string>

// Runtime errors of the screens' operations. Every event procedure catches these itself and
// resumes at its own fixed point; the number and the description are what a message box shows.
namespace rt {

enum class Err {
    InvalidCall = 5,
    Overflow = 6,
    OutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    BadFileName = 52,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DeviceIO = 57,
    FileExists = 58,
    DiskFull = 61,
    PastEndOfFile = 62,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
};

std::string describe(Err e);

class RtError : public std::runtime_error {
  public:
    explicit RtError(Err e) : std::runtime_error(describe(e)), code(e) {}
    RtError(Err e, const std::string &description) : std::runtime_error(description), code(e) {}
    Err code;
    int number() const { return static_cast<int>(code); }
    std::string description() const { return what(); }
};

[[noreturn]] inline void raise(Err e) {
    throw RtError(e);
}

// A file that may not be read: permission denied, told as a read ("書き込みできません。" is
// the wording for a write).
constexpr const char *ReadDenied = "読み込みできません。";
[[noreturn]] inline void raiseReadDenied() {
    throw RtError(Err::PermissionDenied, ReadDenied);
}

} // namespace rt
