#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// What this program has changed on its drives. With one running copy per drive every change of
// a record (a write, a removal, a rename onto it, a restore's copy) is made here, through the
// few file operations of store/Drive.cpp, and each gives its path a new revision: whether a
// screen still shows a record as it stands is then a comparison in memory, not a look at the
// disk.
namespace store {

using Revision = uint64_t;

// The revision of the last change made so far, to any path: a read that begins now sees every
// change up to it. 0 before the first.
Revision lastChange();
// The revision of the last change at the real path `p`; 0 when this program has changed
// nothing there.
Revision revisionAt(const std::filesystem::path &p);
// The same for a program path ("c:\年末調整\個人名\105.txt"); 0 for one the drive map refuses.
Revision revisionOf(const std::string &winPath);
// What the last change at `p` left there: true something, false nothing; empty when this
// program has changed nothing at `p`.
enum class Left { Unknown, Something, Nothing };
Left leftAt(const std::string &winPath);
// The file operations call it for every path they change, after the change (or after a
// failure that may have left it changed).
void changedAt(const std::filesystem::path &p, Left left);

} // namespace store
