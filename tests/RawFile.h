#pragma once
#include "store/Drive.h"
#include "store/RecordFile.h"

#include <fstream>
#include <string>
#include <vector>

// Writes lines as they are, code page 932 with CR LF after each: fixtures such as a record cut
// short, which the program's own writer never leaves behind.
inline void writeRawLines(const std::string &winPath, const std::vector<std::string> &lines) {
    std::ofstream out(drive::DriveMap::instance().resolve(winPath), std::ios::binary);
    out << record::fileBytes(lines);
}
