#pragma once
#include "store/Drive.h"
#include "gui/QtPlatform.h"

#include <filesystem>
#include <string>
#include <vector>

// Fixtures of the benchmarks: a temporary folder mapped as drive c:, made once per run and
// removed at exit. No benchmark ever reaches the home folder.
namespace bench {

// Maps drive c: to an empty temporary folder before any benchmark runs, so that one that
// forgets its own drive never opens the user's records.
void mapStandInDrive();

// A fresh temporary folder as drive c: for one benchmark; when it goes, so does the folder,
// and drive c: is again what it was before.
class ScratchDrive {
  public:
    ScratchDrive();
    ~ScratchDrive();
    ScratchDrive(const ScratchDrive &) = delete;
    ScratchDrive &operator=(const ScratchDrive &) = delete;
    const std::filesystem::path &dir() const { return dir_; }

  private:
    std::filesystem::path dir_, previous_;
};

// Drive c: with the data folders and `companies` company files 1..n, written as the company
// registration writes them. The same call with the same count returns the same folder.
const std::filesystem::path &companyDrive(int companies);

// The real paths of those company files, in code order.
std::vector<std::filesystem::path> companyFiles(int companies);

// The program's platform without its dialogs: a benchmark must never wait for a click.
class QuietPlatform : public QtPlatform {
  public:
    int messages = 0;
    int msgBox(const std::string &, int, const std::string &) override {
        ++messages;
        return ui::AnswerOk;
    }
    std::string inputBox(const std::string &, const std::string &, const std::string &) override {
        ++messages;
        return "";
    }
    // Boxes opened over a screen come here too.
    int msgBoxFor(const ui::Screen &, const std::string &prompt, int style,
                  const std::string &title) override {
        return msgBox(prompt, style, title);
    }
    std::string inputBoxFor(const ui::Screen &, const std::string &prompt, const std::string &title,
                            const std::string &initial) override {
        return inputBox(prompt, title, initial);
    }
    void beep() override {}
};

// Company `code`'s file, whole, as the company registration writes it.
void writeCompany(int code);

// The 117 lines of a filled withholding ledger file, as its bytes on disk.
std::string ledgerFileBytes();

} // namespace bench
