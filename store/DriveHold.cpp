#include "store/DriveHold.h"
#include "store/Cp932.h"
#include "store/Drive.h"
#include "store/RtError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace files {

namespace fs = std::filesystem;

namespace {

// Who holds a drive, as far as it is known.
struct Holder {
    std::string user, host, since;
    long pid = 0;
};

std::string userName(uid_t uid) {
    if (const passwd *p = ::getpwuid(uid)) return p->pw_name;
    return std::to_string(uid);
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string timeText(time_t t) {
    std::tm local{};
    char text[32] = {};
    if (!::localtime_r(&t, &local) ||
        std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local) == 0)
        return "";
    return text;
}

std::string fileText(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool processExists(long pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The note a holder leaves: "user NAME", "pid N", "host NAME", "since TIME", one a line.
std::string noteText(const Holder &h) {
    return cp932::fromUtf8("user " + h.user + "\r\npid " + std::to_string(h.pid) + "\r\nhost " +
                           h.host + "\r\nsince " + h.since + "\r\n");
}

std::optional<Holder> readNote(const fs::path &p) {
    std::istringstream in(cp932::toUtf8(fileText(p)));
    Holder h;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const std::string key = line.substr(0, blank), value = line.substr(blank + 1);
        if (key == "user") h.user = value;
        if (key == "host") h.host = value;
        if (key == "since") h.since = value;
        if (key == "pid") h.pid = std::strtol(value.c_str(), nullptr, 10);
    }
    if (h.pid <= 0) return std::nullopt;
    return h;
}

// The process the system names as holding the lock on the folder (device and inode), from
// /proc/locks: 0 when none is named there (another machine's, or no /proc).
long lockingProcess(dev_t dev, ino_t ino) {
    std::ifstream in("/proc/locks");
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", ::major(dev), ::minor(dev),
                  static_cast<unsigned long long>(ino));
    for (std::string line; std::getline(in, line);) {
        if (line.find("->") != std::string::npos) continue; // one waiting, not holding
        std::istringstream fields(line);
        std::string number, type, mode, access, pid, where;
        fields >> number >> type >> mode >> access >> pid >> where;
        if (type == "FLOCK" && where == wanted) return std::strtol(pid.c_str(), nullptr, 10);
    }
    return 0;
}

// What the system says of a process of this machine: its user and when it started.
Holder processHolder(long pid) {
    Holder h;
    h.pid = pid;
    const fs::path dir = "/proc/" + std::to_string(pid);
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) h.user = userName(st.st_uid);
    // Field 22 of stat is the start in clock ticks after the boot; the command's name (field 2)
    // may hold blanks, so the fields are counted from its closing parenthesis.
    const std::string stat = fileText(dir / "stat");
    const size_t close = stat.rfind(')');
    std::istringstream boot(fileText("/proc/stat"));
    long long bootTime = 0;
    for (std::string key; boot >> key;)
        if (key == "btime") {
            boot >> bootTime;
            break;
        }
    if (close != std::string::npos && bootTime > 0) {
        std::istringstream fields(stat.substr(close + 1));
        std::string field;
        for (int n = 3; n <= 22 && fields >> field; ++n)
            if (n == 22) {
                const long ticks = ::sysconf(_SC_CLK_TCK);
                if (ticks > 0)
                    h.since = timeText(
                        time_t(bootTime + std::strtoll(field.c_str(), nullptr, 10) / ticks));
            }
    }
    return h;
}

// The holder as the note names it where the system agrees (or cannot say: another machine),
// else as the system names it; none when neither knows.
std::optional<Holder> holderOf(const fs::path &root, dev_t dev, ino_t ino) {
    const long locking = lockingProcess(dev, ino);
    std::optional<Holder> noted = readNote(root / HoldNoteName);
    if (noted) {
        const bool here = noted->host.empty() || noted->host == hostName();
        const bool agrees =
            here ? locking ? locking == noted->pid : processExists(noted->pid) : locking == 0;
        if (agrees) return noted;
    }
    if (locking > 0) return processHolder(locking);
    return std::nullopt;
}

std::string refusalMessage(const fs::path &root, const std::optional<Holder> &h) {
    std::string who;
    if (h) {
        auto add = [&who](const std::string &part) {
            if (part.empty()) return;
            if (!who.empty()) who += "、";
            who += part;
        };
        if (!h->host.empty() && h->host != hostName()) add("コンピューター " + h->host);
        if (!h->user.empty()) add("ユーザー " + h->user);
        add("プロセス " + std::to_string(h->pid));
        if (!h->since.empty()) add(h->since + " から");
    }
    if (who.empty()) who = "どこで起動したものかは分かりません";
    return "ドライブ c:（" + root.string() +
           "）のデータは、もう一つ起動している給与計算システムが使用中です（" + who +
           "）。同じデータを二つで同時に使うと記録が失われるため、起動を中止します。";
}

// A hold on one folder, shared by everything of this process that holds it.
struct Hold {
    int fd = -1; // locked; -1 for a drive held without a lock
    dev_t dev = 0;
    ino_t ino = 0;
    fs::path root;
    fs::path note; // written by this hold: removed as it ends
    ~Hold();
};

std::map<std::pair<dev_t, ino_t>, std::weak_ptr<Hold>> &holds() {
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<Hold>> h;
    return h;
}

Hold::~Hold() {
    if (fd < 0) return;
    holds().erase({dev, ino});
    // The note goes while the lock is still held: a copy that starts meanwhile and writes its
    // own never loses it to this one.
    std::error_code ec;
    if (!note.empty()) fs::remove(note, ec);
    ::close(fd);
}

} // namespace

void noteHold(const std::shared_ptr<void> &held) {
    auto *hold = static_cast<Hold *>(held.get());
    if (!hold || hold->fd < 0 || !hold->note.empty()) return;
    Holder me;
    me.user = userName(::geteuid());
    me.host = hostName();
    me.pid = long(::getpid());
    me.since = timeText(std::time(nullptr));
    const fs::path note = hold->root / HoldNoteName;
    try {
        replaceWhole(note, noteText(me));
        hold->note = note;
    } catch (const rt::RtError &) {
        // A drive that may not be written into holds no note; the system still names the
        // process to a second copy on this machine.
    }
}

std::shared_ptr<void> holdDrive(std::string &refusal) {
    refusal.clear();
    const auto unlocked = [] { return std::make_shared<Hold>(); };
    fs::path root;
    try {
        root = drive::DriveMap::instance().resolve("c:");
    } catch (const rt::RtError &) {
        return unlocked(); // no drive c: at all: no record can be reached either
    }
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return unlocked();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return unlocked();
    }
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    if (auto held = holds()[key].lock()) {
        ::close(fd);
        return held;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        holds().erase(key);
        if (error != EWOULDBLOCK) return unlocked(); // a file system without locks
        refusal = refusalMessage(root, holderOf(root, st.st_dev, st.st_ino));
        return nullptr;
    }
    auto hold = std::make_shared<Hold>();
    hold->fd = fd;
    hold->dev = st.st_dev;
    hold->ino = st.st_ino;
    hold->root = root;
    holds()[key] = hold;
    return hold;
}

} // namespace files
