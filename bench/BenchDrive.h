#pragma once
#include "store/Drive.h"
#include "gui/QtPlatform.h"

#include <filesystem>
#include <string>
#include <vector>

// Fixtures of the benchmarks: a temporary folder mapped as drive c:, made once per run and
// removed at exit.
namespace bench {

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
    void beep() override {}
};

// The 117 lines of a filled withholding ledger file, as its bytes on disk.
std::string ledgerFileBytes();

} // namespace bench
