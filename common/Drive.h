#pragma once
#include <filesystem>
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
// Whether anything at all stands at the path (a file, a folder, a link); false for a path the
// drive map refuses.
bool entryExists(const std::string &winPath);
// One level only: fails with "パスが見つかりません。" when the parent is missing and with
// "既に同名のファイルが存在します。" when it exists.
void createFolder(const std::string &winPath);
// Creates an empty file; fails when it exists already.
void createNewFile(const std::string &winPath);
void kill(const std::string &winPath);
void copy(const std::string &fromWinPath, const std::string &toWinPath);

// The one way a file is written: the bytes go to a temporary file beside the target, which
// then replaces it whole, so a failure never leaves a truncated file behind. Raises
// rt::RtError.
void replaceWhole(const std::filesystem::path &target, std::string_view bytes);
// The temporary file a write of this file goes through. A write cut short leaves it behind;
// the next write of the same file takes it over.
std::filesystem::path temporaryFor(const std::filesystem::path &target);
} // namespace files
