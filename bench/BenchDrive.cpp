#include "bench/BenchDrive.h"
#include "store/Cp932.h"
#include "store/Keys.h"
#include "store/RecordFile.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace bench {

namespace fs = std::filesystem;

namespace {

fs::path newTempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "nencho-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    return tmpl;
}

struct TempFolder {
    fs::path dir = newTempFolder();
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

} // namespace

void writeCompany(int code) {
    record::Writer w;
    w.num(code).num(0).num(13).num(1).num(1).num(13).num(12).num(31);
    w.text("カブシキガイシャ" + std::to_string(code))
        .text("株式会社　年末商事" + std::to_string(code))
        .text("東京都千代田区丸の内１－１－１")
        .text("ネンマツ　タロウ")
        .text("年末　太郎")
        .text("東京都千代田区丸の内１－１－１")
        .text("卸売業")
        .text("麹町")
        .text("03-1234-5678");
    w.num(0).num(0).num(0);
    w.spares(1, 12);
    w.save(keys::companyFilePath(code), record::CompanyChannel);
}

void mapStandInDrive() {
    static TempFolder standIn;
    drive::DriveMap::instance().map('c', standIn.dir);
}

ScratchDrive::ScratchDrive()
    : dir_(newTempFolder()), previous_(drive::DriveMap::instance().drives().front().root) {
    drive::DriveMap::instance().map('c', dir_);
}

ScratchDrive::~ScratchDrive() {
    drive::DriveMap::instance().map('c', previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

const fs::path &companyDrive(int companies) {
    static std::map<int, std::unique_ptr<TempFolder>> drives;
    auto &slot = drives[companies];
    if (!slot) {
        slot = std::make_unique<TempFolder>();
        drive::DriveMap::instance().map('c', slot->dir);
        for (const char *f :
             {"年末調整", "年末調整/個人名", "年末調整/年調法人名", "年末調整/H19年末調整"})
            fs::create_directories(slot->dir / f);
        for (int code = 1; code <= companies; ++code)
            writeCompany(code);
    }
    drive::DriveMap::instance().map('c', slot->dir);
    return slot->dir;
}

std::vector<fs::path> companyFiles(int companies) {
    companyDrive(companies);
    std::vector<fs::path> out;
    for (int code = 1; code <= companies; ++code)
        out.push_back(drive::DriveMap::instance().resolve(keys::companyFilePath(code)));
    return out;
}

std::string ledgerFileBytes() {
    record::Writer w;
    // Pay, social insurance and pay after it of the 18 rows, the dependants of the 15 months
    // and bonuses, the tax of the 18 rows.
    for (int i = 0; i < 18; ++i)
        w.num(250000 + 1000 * i);
    for (int i = 0; i < 18; ++i)
        w.num(36994 + i);
    for (int i = 0; i < 18; ++i)
        w.num(213006 - i);
    for (int i = 0; i < 15; ++i)
        w.num(i % 4);
    for (int i = 0; i < 18; ++i)
        w.num(8680 + 10 * i);
    for (int i = 0; i < 18; ++i)
        w.text(i % 3 == 0 ? "末日" : "25");
    w.spares(1, 12);
    return w.bytes();
}

} // namespace bench
