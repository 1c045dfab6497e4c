#include "common/Drive.h"
#include "common/RecordDamage.h"
#include "common/RecordFile.h"
#include "common/RtError.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace drive {

DriveMap &DriveMap::instance() {
    static DriveMap m;
    return m;
}

void DriveMap::map(char letter, const fs::path &root) {
    mapped_[char(std::tolower(letter))] = root;
}
void DriveMap::clear() {
    mapped_.clear();
}

namespace {

fs::path homeFolder() {
    const char *h = std::getenv("HOME");
    return h && *h ? fs::path(h) : fs::path("/");
}

std::vector<fs::path> removableMedia() {
    std::vector<fs::path> out;
    std::string user;
    if (const char *u = std::getenv("USER")) user = u;
    for (const char *base : {"/media/", "/run/media/"}) {
        fs::path dir = fs::path(base) / user;
        std::error_code ec;
        if (user.empty() || !fs::is_directory(dir, ec)) continue;
        for (auto &e : fs::directory_iterator(dir, ec))
            if (e.is_directory(ec)) out.push_back(e.path());
    }
    return out;
}

} // namespace

std::vector<Drive> DriveMap::drives() const {
    std::vector<Drive> out;
    auto c = mapped_.find('c');
    out.push_back({'c', c != mapped_.end() ? c->second : homeFolder(), ""});
    for (auto &[l, p] : mapped_)
        if (l != 'c') out.push_back({l, p, p.filename().string()});
    char next = 'd';
    for (auto &p : removableMedia()) {
        while (next <= 'z' && mapped_.count(next))
            ++next;
        if (next > 'z') break;
        out.push_back({next++, p, p.filename().string()});
    }
    return out;
}

fs::path DriveMap::resolve(const std::string &winPath) const {
    if (winPath.size() < 2 || winPath[1] != ':') rt::raise(rt::Err::PathNotFound);
    char letter = char(std::tolower(winPath[0]));
    fs::path root;
    bool found = false;
    // c: and mapped letters are known without looking for removable media, which every path
    // of the data drive would otherwise pay for.
    if (auto m = mapped_.find(letter); m != mapped_.end()) {
        root = m->second;
        found = true;
    } else if (letter == 'c') {
        root = homeFolder();
        found = true;
    } else {
        for (auto &d : drives())
            if (d.letter == letter) {
                root = d.root;
                found = true;
                break;
            }
    }
    if (!found) rt::raise(rt::Err::PathNotFound);
    // The parts are joined first and appended once: appending part by part costs more than
    // the file access the path is for.
    std::string relative;
    relative.reserve(winPath.size());
    size_t i = 2;
    while (i < winPath.size()) {
        size_t j = winPath.find('\\', i);
        if (j == std::string::npos) j = winPath.size();
        std::string_view part = std::string_view(winPath).substr(i, j - i);
        // A part must stay inside the mapped folder: no way up, and no "/" that would start
        // another path or an absolute one.
        if (part == ".." || part.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            rt::raise(rt::Err::BadFileName);
        if (!part.empty() && part != ".") {
            if (!relative.empty()) relative += '/';
            relative += part;
        }
        i = j + 1;
    }
    fs::path p = root;
    if (!relative.empty()) p /= relative;
    return p;
}

bool parseDriveOption(const std::string &arg, char &letter, fs::path &dir) {
    if (arg.size() < 3 || arg[1] != '=' || !std::isalpha(static_cast<unsigned char>(arg[0])))
        return false;
    letter = char(std::tolower(arg[0]));
    dir = arg.substr(2);
    return true;
}

} // namespace drive

namespace files {

namespace fs = std::filesystem;
using drive::DriveMap;

bool folderExists(const std::string &winPath) {
    std::error_code ec;
    return fs::is_directory(DriveMap::instance().resolve(winPath), ec);
}

bool fileExists(const std::string &winPath) {
    std::error_code ec;
    return fs::is_regular_file(DriveMap::instance().resolve(winPath), ec);
}

void createFolder(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (fs::exists(p, ec)) rt::raise(rt::Err::FileExists);
    if (!fs::is_directory(p.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    if (!fs::create_directory(p, ec) || ec) rt::raise(rt::Err::PermissionDenied);
}

void createNewFile(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (fs::exists(p, ec)) rt::raise(rt::Err::FileExists);
    if (!fs::is_directory(p.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    std::ofstream f(p, std::ios::binary);
    if (!f) rt::raise(rt::Err::PermissionDenied);
}

void kill(const std::string &winPath) {
    fs::path p = DriveMap::instance().resolve(winPath);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) rt::raise(rt::Err::FileNotFound);
    if (!fs::remove(p, ec) || ec) rt::raise(rt::Err::PermissionDenied);
    // Nothing is left to protect: a later save there must not ask about the deleted file.
    record::damage::cleared(winPath);
}

// The copy is written as records are, so a copy cut short leaves the old file whole.
void copy(const std::string &fromWinPath, const std::string &toWinPath) {
    fs::path from = DriveMap::instance().resolve(fromWinPath);
    fs::path to = DriveMap::instance().resolve(toWinPath);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) rt::raise(rt::Err::FileNotFound);
    if (!fs::is_directory(to.parent_path(), ec)) rt::raise(rt::Err::PathNotFound);
    std::ifstream in(from, std::ios::binary);
    if (!in) rt::raiseReadDenied();
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) rt::raise(rt::Err::DeviceIO);
    record::saveBytes(toWinPath, bytes);
}

} // namespace files
