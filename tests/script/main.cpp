// nencho-script [--window] SCRIPT [--drive X=DIR ...]: runs a scenario against the program
// headless, or with --window through its own Qt windows on the offscreen platform. Without a
// mapping for c: the script gets a fresh temporary folder, removed afterwards.
#include "ScriptRunner.h"
#include "store/Drive.h"
#include "store/DriveHold.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

int main(int argc, char **argv) {
    std::string script;
    bool cMapped = false, windows = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        if (a == "--window") {
            windows = true;
            continue;
        }
        if (a == "--drive" && i + 1 < argc)
            value = argv[++i];
        else if (a.rfind("--drive=", 0) == 0)
            value = a.substr(8);
        else if (script.empty() && a.rfind("--", 0) != 0) {
            script = a;
            continue;
        } else {
            std::cerr << "usage: nencho-script [--window] SCRIPT [--drive X=DIR ...]\n";
            return 2;
        }
        char letter;
        fs::path dir;
        if (!drive::parseDriveOption(value, letter, dir)) {
            std::cerr << "nencho-script: bad drive mapping " << value << "\n";
            return 2;
        }
        drive::DriveMap::instance().map(letter, dir);
        cMapped = cMapped || letter == 'c';
    }
    if (script.empty()) {
        std::cerr << "usage: nencho-script [--window] SCRIPT [--drive X=DIR ...]\n";
        return 2;
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "nencho-script: cannot read " << script << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();

    fs::path temp;
    if (!cMapped) {
        std::string tmpl = (fs::temp_directory_path() / "nencho-script-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::cerr << "nencho-script: cannot make a temporary folder\n";
            return 2;
        }
        temp = tmpl;
        drive::DriveMap::instance().map('c', temp);
    }
    // One running copy per drive: a second one on a held drive c: runs no line of the script.
    std::string refused;
    std::shared_ptr<void> hold = files::holdDrive(refused);
    if (!hold) {
        std::cerr << "nencho-script: " << refused << "\n";
        return 1;
    }
    files::noteHold(hold);
    bool ok;
    std::string failure;
    {
        ScriptRunner runner;
        if (windows && !runner.useWindows()) {
            ok = false;
            failure = "this build has no Qt windows";
        } else {
            ok = runner.run(text.str());
            failure = runner.failure;
        }
    }
    if (!temp.empty()) fs::remove_all(temp);
    if (!ok) {
        std::cerr << script << ": " << failure << "\n";
        return 1;
    }
    return 0;
}
