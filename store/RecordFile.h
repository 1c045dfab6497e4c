#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one text format of every record file: one value per line, CR LF after every line,
// code page 932 on disk. Whole numbers in plain decimal, texts between double quotes with
// no escaping. Readers take the leading values they need, in order.
namespace record {

// File numbers: 1 for company files, 2 for everything else. A number is open only while a
// reader or writer works on it; opening an open number is an error.
constexpr int CompanyChannel = 1;
constexpr int OtherChannel = 2;
bool isOpen(int number);

class Writer {
  public:
    Writer &num(int64_t v);
    // A text holding a line break, a double quote or a character code page 932 cannot hold
    // would not read back as written: the record is then refused by save, which raises
    // rt::RtError.
    Writer &text(std::string_view s);
    // The placeholder texts "予備<from>" .. "予備<to>", quoted like every text. No reader
    // takes them as values; files of either form, quoted or bare, read the same.
    Writer &spares(int from = 1, int to = 12);
    // Writes the whole record. The old file is replaced only once the new one is complete,
    // so a failure never leaves a truncated record behind. Raises rt::RtError.
    void save(const std::string &winPath, int number = OtherChannel) const;
    const std::vector<std::string> &lines() const { return lines_; }
    // False when a text holds a line break, a double quote or a character code page 932
    // cannot hold.
    bool storable() const { return refusal_.empty(); }
    // Why not, naming the first such text's fault; empty when storable.
    const std::string &refusal() const { return refusal_; }
    // The record as its file holds it (converted once: a save looks at it several times).
    const std::string &bytes() const;

  private:
    std::vector<std::string> lines_;
    std::string refusal_;
    mutable std::string bytes_;
    mutable bool converted_ = false;
};

// Lines as a record file holds them: code page 932, CR LF after every line.
std::string fileBytes(const std::vector<std::string> &lines);

// A file's lines (CR LF, or a lone LF from a foreign editor), kept as the file's bytes: a
// line is converted from code page 932 only when it is first looked at, so that a pass over
// many files (the lists take two lines of each) converts what it shows and nothing more.
class Lines {
  public:
    Lines() = default;
    // firstBad, when given, receives the offset in bytes of the first byte that is not code
    // page 932 (npos when there is none); such bytes become U+FFFD.
    explicit Lines(std::string_view bytes, size_t *firstBad = nullptr);
    // The same in place, the buffers used again.
    void assign(std::string_view bytes, size_t *firstBad = nullptr);
    // assign() of a file whose first lines are as the writers write them, a letter of
    // `pattern` each: 'N' a plain decimal number of at most nine figures, 'T' one quoted
    // text of characters that convert and no quote (a placeholder-like text too: it is a
    // value there); each ended by CR LF.
    // Returns false, and the lines are empty, when the file is anything else.
    bool assignPlain(std::string_view bytes, std::string_view pattern);
    void clear() { keep(0); }
    // Only the first n lines stay.
    void keep(size_t n);
    size_t size() const { return spans_.size(); }
    // Marks line i blank: a damaged record's line that does not fit its field, or that may
    // stand shifted from another field's place. It then reads as empty, and a Reader gives 0
    // or "" for it.
    void blank(size_t i);
    // Whether line i is there and not blank.
    bool present(size_t i) const { return i < spans_.size() && (blank_.empty() || !blank_[i]); }
    // The blanked lines, in order.
    std::vector<size_t> blanked() const;
    // Line i as text (empty when blanked). The view lasts as long as these lines are neither
    // assigned nor cut.
    std::string_view operator[](size_t i) const;
    // textValue() of line i, converted from the file's bytes without keeping the converted
    // line (a list takes one text of each of many files); empty when blanked.
    std::string text(size_t i) const;
    // Line i as the file holds it, without its line end.
    std::string_view bytes(size_t i) const {
        return std::string_view(bytes_).substr(spans_[i].first, spans_[i].second);
    }
    // The file's bytes from the start of line i to its end, line ends included.
    std::string_view bytesFrom(size_t i) const {
        return std::string_view(bytes_).substr(spans_[i].first);
    }

  private:
    // Takes the bytes, no lines yet.
    void reset(std::string_view bytes);
    // Adds the lines from offset `at` to the end, each up to its LF, a CR before it left out.
    void cutFrom(size_t at);
    std::string bytes_;
    std::vector<std::pair<size_t, size_t>> spans_; // start and length of each line
    // The converted lines that are not ASCII (an ASCII line reads the same in both); each
    // its own text, so that a view handed out stays put when another line is converted.
    mutable std::vector<std::string> text_;
    mutable std::vector<bool> converted_;
    std::vector<bool> blank_; // empty while no line is blanked
};

class Reader {
  public:
    // Opens and reads the whole file; raises "ファイルが見つかりません。" /
    // "パスが見つかりません。".
    explicit Reader(const std::string &winPath, int number = OtherChannel);
    // Over lines already read that outlive the reader, not copied (store::Read::values()):
    // holds no file number.
    explicit Reader(const Lines *lines);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // A blanked line gives 0 (or "").
    int32_t num();
    int16_t num16();
    std::string text();
    // Past the last line raises "入力ファイルの終わりを超えて入力しようとしました。".
    size_t remaining() const { return lines_->size() - pos_; }
    // Whether the value taken last came from a blanked line, and whether any value so far did.
    bool lastBlank() const { return lastBlank_; }
    bool tookBlank() const { return tookBlank_; }

  private:
    // The next line into `line`; false for a blanked one.
    bool next(std::string_view &line);
    Lines owned_;
    const Lines *lines_ = &owned_;
    size_t pos_ = 0;
    int number_;
    bool lastBlank_ = false;
    bool tookBlank_ = false;
};

// The same lines as separate texts.
std::vector<std::string> decodeLines(std::string_view bytes);
// One line's value as a reader takes it: a whole number (a quoted line is a type mismatch),
// or a text (between the quotes, or an unquoted value up to its first comma).
int32_t numberValue(std::string_view line);
std::string textValue(std::string_view line);
// The part of the line textValue gives.
std::string_view textPart(std::string_view line);
// Whether a line holds a whole number numberValue takes without error.
bool isNumber(std::string_view line);
// Whether a line holds one text as stored: between quotes with no quote inside, or (older
// files) unquoted without a comma or a quote, which reads the same.
bool isText(std::string_view line);
// Reads a whole file's lines (for tests and tools).
std::vector<std::string> readLines(const std::string &winPath);

} // namespace record
