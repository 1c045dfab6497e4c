#pragma once
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

// Running the command-line tools that examine printed PDF files (poppler's pdfinfo, pdftotext,
// pdftocairo).

// What a shell command writes on its standard output.
inline std::string capture(const std::string &command) {
    std::string out;
    if (FILE *f = popen(command.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0)
            out.append(buf.data(), n);
        pclose(f);
    }
    return out;
}

// Whether a command is on the PATH.
inline bool haveTool(const char *name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}
