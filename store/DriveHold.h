#pragma once
#include <filesystem>
#include <memory>
#include <string>

// One running copy of the program per drive c:. Two copies on the same records lose each
// other's writes, so a copy holds the folder drive c: stands for while it runs: a lock on that
// folder (whatever path or drive map names it) that the system lets go when the process ends,
// however it ends. Taking it writes nothing, so that a copy of the records that may not be
// written still opens.
namespace files {

// The title of the box that tells a second copy why it ends.
inline constexpr const char *HeldDriveTitle = "二重起動";

// Holds drive c: as the drive map stands now, or shares the hold this process already has on
// that folder (the program's windows and its start-up hold it together). Null when another
// process holds it: `refusal` then says which, as far as that can be known (user, process,
// since when). A drive that cannot be locked (a folder that is not there or may not be opened,
// a file system without locks) is held without a lock: there is nothing more to guard with.
std::shared_ptr<void> holdDrive(std::string &refusal);

// Notes the hold beside it, in a file that names this copy (user, process, machine, since
// when) for a second one, where the drive lets it be written; removed when the hold ends. The
// program and the script tool note theirs once the start may go on; the tests' copies inside
// one process leave none (the system still names the process to another on this machine).
void noteHold(const std::shared_ptr<void> &hold);

// The note's name in the folder of drive c:, beside the data root.
inline constexpr const char *HoldNoteName = ".年末調整.使用中";

} // namespace files
