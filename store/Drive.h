#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Paths in the program are written as on the office PC ("c:\年末調整\個人名\105.txt").
// One drive map turns them into real folders: c: is the user's home folder unless mapped,
// other letters are removable media, and any letter can be mapped to a folder.
namespace drive {

namespace fs = std::filesystem;

struct Drive {
    char letter;   // lower case
    fs::path root; // the folder it stands for
    std::string label;
};

class DriveMap {
  public:
    static DriveMap &instance();
    void map(char letter, const fs::path &root);
    void clear();
    // "c:\a\b.txt" -> <root of c>/a/b.txt; throws rt::RtError (path not found) for an
    // unknown drive or a path without one.
    fs::path resolve(const std::string &winPath) const;
    // c: first, then every mapped letter and the removable media found now.
    std::vector<Drive> drives() const;

  private:
    std::map<char, fs::path> mapped_;
};

// Parses "X=DIR"; false when malformed.
bool parseDriveOption(const std::string &arg, char &letter, fs::path &dir);

} // namespace drive

// The few file-system operations the screens use, on program paths.
namespace files {
bool folderExists(const std::string &winPath);
bool fileExists(const std::string &winPath);
// Whether anything at all stands at the path (a file, a folder, a link, a dangling one too);
// false for a path the drive map refuses. A path that cannot be looked at (a folder on it may
// not be searched) counts as taken: something may stand there.
bool entryExists(const std::string &winPath);
// One level only: fails with "パスが見つかりません。" when the parent is missing and with
// "既に同名のファイルが存在します。" when it exists.
void createFolder(const std::string &winPath);
// The data root as a first start makes it (with its employee and company folders) when it is
// missing, and the tax-year folder whenever that is. Raises rt::RtError; `failed`, when given,
// receives the program path of the folder that could not be made.
void makeDataFolders(const std::string &taxYearTag, std::string *failed = nullptr);
// Creates an empty file; fails when it exists already.
void createNewFile(const std::string &winPath);
void kill(const std::string &winPath);
// Copies a file whole (written as replaceWhole writes); a link in the source's place is
// refused, never followed. Raises rt::RtError.
void copy(const std::string &fromWinPath, const std::string &toWinPath);

// Closes a descriptor on every exit path.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    ~Fd();
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

// What reading an open file gave.
enum class OpenRead { Read, Folder, NotAFile, StatFailed, ReadFailed };
// The file open as fd read whole, as long as its own length says; nothing is read from a
// folder or from what is not a regular file (a pipe would block).
OpenRead readOpen(int fd, std::string &bytes);

// The one way a file is written: the bytes go to a temporary file beside the target, which
// is given the replaced file's owner, group and mode (see Staging), flushed to the disk and
// renamed over the target; then the folder is flushed. A failure never leaves a truncated file
// behind. Raises rt::RtError.
void replaceWhole(const std::filesystem::path &target, std::string_view bytes);
// The temporary file a write of this file goes through: "<file>.nencho-tmp". Whatever stands
// there when a write begins (a leftover, a link, a pipe) is removed, never written through.
std::filesystem::path temporaryFor(const std::filesystem::path &target);
// The second name an old file gets while a set replacing it is committed: "<file>.nencho-old".
// Removed when the set is done. What a commit that failed or was cut short leaves there is removed
// by the file's next write only where it is the file itself or byte for byte equal to it; any
// other is given a lasting name by that write (see Staging::moved()).
std::filesystem::path formerFor(const std::filesystem::path &target);

// The copy of a damaged file kept before it is replaced: the file `from` (never followed
// through a link) copied to `to`, created only where nothing stands (never over a file), with
// from's mode and, where the process may set them, its owner and group (a group it may not set
// gets no access), written whole and flushed. Raises rt::RtError; a copy cut short is removed.
void keepCopy(const std::filesystem::path &from, const std::filesystem::path &to);

// Several files replaced together. add() writes, locks and flushes each temporary file, with the
// owner, group and mode of the file it replaces where the process may give them (a group it may
// not give gets no access); commit() keeps what stood at each target where asked (a copy of a
// file, anything else moved aside; under the next numbered name where the one asked for was
// taken meanwhile), renames every temporary file over its target and flushes their folders.
// All or none, as far as the disk lets it: when anything fails before the last rename, commit()
// puts back what it did (a file that stood at a target was linked aside under formerFor() before
// its rename and is renamed back, a target that was new is removed, what was moved aside
// returns, the copies it made are removed), and raises. Where a put-back fails too, the new
// version stays at that target and the old one under a lasting name (the copy kept of it, or
// oldKeptAs), and left() lists them; where the folder gives it no lasting name either, it stays
// at the second name, and a later commit of that file gives it one (moved() says where) before
// it uses the name: no commit removes an old version that left() named, nor any file at a second
// name that holds what its file does not. Only a flush of the
// folders that fails after every rename raises with every file replaced (told as a failure,
// since the disk may not hold it). A machine that stops in the middle of a commit can leave some
// files replaced and others not, each one whole. Temporaries not committed are removed at the
// end.
class Staging {
  public:
    Staging() = default;
    ~Staging();
    Staging(const Staging &) = delete;
    Staging &operator=(const Staging &) = delete;
    // Raises rt::RtError; the target is left as it is. keptAs, when given, is where what stands
    // at the target is kept at commit() (a folder there is then no reason to refuse). oldKeptAs
    // gives the lasting name of an old version: where the old file stays when a failed commit
    // cannot put it back, and where one found at the second name goes (see moved()); asked only
    // then ("<stem>_置き換え前<ext>" beside it when not given; numbered when taken).
    void add(const std::filesystem::path &target, std::string_view bytes,
             const std::filesystem::path &keptAs = {},
             std::function<std::filesystem::path()> oldKeptAs = {});
    // Raises rt::RtError, having put back what it changed (see above).
    void commit();
    // Where what stood at the k-th target was kept (the numbered name where keptAs was taken).
    const std::filesystem::path &keptAt(size_t k) const { return items_[k].keptAs; }
    // A target a failed commit could not put back.
    struct Left {
        std::filesystem::path target;
        std::filesystem::path oldAt; // where what stood there is now; empty: nothing stood there
        bool newStands;              // the new version stands at the target
    };
    const std::vector<Left> &left() const { return left_; }
    // A file that stood at a target's second name holding what the target did not (an old version
    // a failed commit named to the user, or one a commit cut short left), given a lasting name by
    // the last commit, whether or not that commit failed afterwards. A single file written
    // without oldKeptAs leaves such a file where it stands.
    struct Moved {
        std::filesystem::path target;
        std::filesystem::path to; // its lasting name
    };
    const std::vector<Moved> &moved() const { return moved_; }
    // The index of the target whose step failed the last commit.
    size_t failedAt() const { return failedAt_; }

  private:
    struct Item {
        std::filesystem::path target, tmp, keptAs;
        std::function<std::filesystem::path()> oldKeptAs;
        int fd; // held, and locked, until the rename
        bool copied = false, movedAside = false, linkedAside = false, renamed = false;
    };
    void undo();
    void clearFormer(const Item &i, bool needed);
    std::vector<Item> items_;
    std::vector<Left> left_;
    std::vector<Moved> moved_;
    size_t failedAt_ = 0;
};

// The flush of an open file or folder to the disk (fsync), through which every write and
// rename above is made durable. Tests put their own in, to count or fail flushes; an empty
// function gives fsync back.
void setFlush(std::function<int(int fd)> flush);
// The renames of a commit and of its put-back (rename(2) by default): tests put their own in to
// fail one. An empty function gives rename back.
void setRename(std::function<int(const char *from, const char *to)> rename);
// The drive as tests make it: `noLinks`, one without hard links (a link fails as on FAT);
// `readOnly`, while it says so, a disk turned read-only (every rename, link, removal and new file
// of this layer fails with EROFS). The default: the drive as it is.
struct DriveFaults {
    bool noLinks = false;
    std::function<bool()> readOnly;
    // While it says so, a full disk: every write of a file's bytes fails with ENOSPC.
    std::function<bool()> full;
};
void setDriveFaults(DriveFaults faults);

// A bulk copy (a company to another drive and back): inside this scope copy() and
// replaceWhole() write and rename without flushing each file; finish() flushes every file and
// folder written meanwhile, and only then may the copy be reported finished. Raises
// rt::RtError (device I/O) when the flush fails.
class BulkFlush {
  public:
    BulkFlush();
    ~BulkFlush();
    BulkFlush(const BulkFlush &) = delete;
    BulkFlush &operator=(const BulkFlush &) = delete;
    void finish();
};
} // namespace files
