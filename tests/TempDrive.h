#pragma once
#include "store/Drive.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh temporary folder mapped as drive c: for one test.
struct TempDrive {
    std::filesystem::path dir;
    TempDrive() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "nencho-test-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        drive::DriveMap::instance().clear();
        drive::DriveMap::instance().map('c', dir);
    }
    ~TempDrive() {
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
        drive::DriveMap::instance().clear();
    }
};
