#include "CupsScheduler.h"
#include "PdfFacts.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The scheduler and the clients live in /usr/sbin, which an ordinary user's PATH may lack.
std::string findProgram(const std::string &name) {
    for (const char *dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (access((dir + name).c_str(), X_OK) == 0) return dir + name;
    return "";
}

std::string quoted(const std::string &s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A PPD for A4 paper whose imageable area leaves `edge` points on every side; documents in
// PDF go to the device as they are, with no filter.
std::string ppd(const std::string &name, double edge) {
    char area[64];
    std::snprintf(area, sizeof area, "%.2f %.2f %.2f %.2f", edge, edge, 595 - edge, 842 - edge);
    std::ostringstream o;
    o << "*PPD-Adobe: \"4.3\"\n"
         "*FormatVersion: \"4.3\"\n"
         "*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n"
         "*PCFileName: \"TEST.PPD\"\n"
         "*Manufacturer: \"Test\"\n"
         "*Product: \"(Test)\"\n"
         "*ModelName: \"Test "
      << name << "\"\n*ShortNickName: \"Test " << name << "\"\n*NickName: \"Test " << name
      << "\"\n"
         "*PSVersion: \"(3010.000) 0\"\n"
         "*LanguageLevel: \"3\"\n"
         "*ColorDevice: False\n"
         "*DefaultColorSpace: Gray\n"
         "*FileSystem: False\n"
         "*Throughput: \"1\"\n"
         "*LandscapeOrientation: Plus90\n"
         "*TTRasterizer: Type42\n"
         "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 -\"\n"
         "*OpenUI *PageSize/Media Size: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageSize\n"
         "*DefaultPageSize: A4\n"
         "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*CloseUI: *PageSize\n"
         "*OpenUI *PageRegion: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageRegion\n"
         "*DefaultPageRegion: A4\n"
         "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*CloseUI: *PageRegion\n"
         "*DefaultImageableArea: A4\n"
         "*ImageableArea A4: \""
      << area
      << "\"\n"
         "*DefaultPaperDimension: A4\n"
         "*PaperDimension A4: \"595 842\"\n";
    return o.str();
}

} // namespace

std::string CupsScheduler::missing() {
    for (const char *tool : {"cupsd", "lpadmin", "lpoptions", "lpstat"})
        if (findProgram(tool).empty())
            return std::string(tool) + " is not installed (Debian: cups-daemon, cups-client)";
    return "";
}

CupsScheduler::CupsScheduler() {
    std::string tmpl = (fs::temp_directory_path() / "nencho-cups-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    dir = tmpl;
    // The scheduler hands jobs to its own user, which must reach the spool.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    for (const char *sub :
         {"conf", "spool", "spool/tmp", "log", "state", "cache", "client", "home"})
        fs::create_directories(dir / sub);
    socket = dir / "cups.sock";
}

CupsScheduler::~CupsScheduler() {
    stop();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
}

void CupsScheduler::useFromThisProcess() const {
    setenv("CUPS_SERVER", socket.c_str(), 1);
    setenv("CUPS_SERVERROOT", (dir / "client").c_str(), 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
}

bool CupsScheduler::start() {
    if (running()) return true;
    if (dir.empty()) {
        failure = "no temporary folder";
        return false;
    }
    const std::string d = dir.string();
    {
        std::ofstream files(conf() / "cups-files.conf");
        files << "ServerRoot " << d << "/conf\n"
              << "RequestRoot " << d << "/spool\n"
              << "TempDir " << d << "/spool/tmp\n"
              << "StateDir " << d << "/state\n"
              << "CacheDir " << d << "/cache\n"
              << "ServerKeychain " << d << "/state/ssl\n"
              << "ErrorLog " << d << "/log/error_log\n"
              << "AccessLog " << d << "/log/access_log\n"
              << "PageLog " << d << "/log/page_log\n"
              << "Printcap " << d << "/state/printcap\n"
              << "FileDevice Yes\n";
        if (getuid() == 0) {
            files << "SystemGroup root\n";
        } else {
            // Run by an ordinary user, the scheduler keeps that user's rights.
            const passwd *pw = getpwuid(getuid());
            const group *gr = getgrgid(getgid());
            if (pw && gr)
                files << "User " << pw->pw_name << "\nGroup " << gr->gr_name << "\nSystemGroup "
                      << gr->gr_name << "\n";
        }
        std::ofstream cupsd(conf() / "cupsd.conf");
        cupsd << "LogLevel info\n"
              << "Listen " << socket.string() << "\n"
              << "Browsing No\n"
              << "WebInterface No\n"
              << "PreserveJobFiles Yes\n"
              << "PreserveJobHistory Yes\n"
              << "IdleExitTimeout 0\n"
              << "DefaultAuthType None\n"
              << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    }
    const std::string cupsd = findProgram("cupsd");
    const std::string confFile = (conf() / "cupsd.conf").string();
    const std::string filesFile = (conf() / "cups-files.conf").string();
    const std::string out = (dir / "log" / "cupsd.out").string();
    pid_t pid = fork();
    if (pid < 0) {
        failure = "cannot start cupsd";
        return false;
    }
    if (pid == 0) {
        // A test that dies leaves no scheduler behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execl(cupsd.c_str(), "cupsd", "-f", "-c", confFile.c_str(), "-s", filesFile.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    pid_ = pid;
    // Answers within seconds; a scheduler that exits or never answers is a failure.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            failure = "cupsd ended at start:\n" + log();
            return false;
        }
        std::string answer;
        if (fs::exists(socket) && client("lpstat -r", &answer) &&
            answer.find("scheduler is running") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    failure = "cupsd did not answer within 20 s:\n" + log();
    stop();
    return false;
}

void CupsScheduler::stop() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = 0;
    std::error_code ec;
    fs::remove(socket, ec);
}

bool CupsScheduler::client(const std::string &command, std::string *output) {
    // Each client command ends within its time; the environment points it at this scheduler.
    const std::string line = "CUPS_SERVER=" + quoted(socket.string()) +
                             " CUPS_SERVERROOT=" + quoted((dir / "client").string()) +
                             " HOME=" + quoted((dir / "home").string()) +
                             " LC_ALL=C PATH=/usr/sbin:/usr/bin:/sbin:/bin:\"$PATH\" timeout 20 " +
                             command + " 2>&1";
    int status = -1;
    const std::string out = pdf::capture(line, &status);
    std::ofstream(dir / "log" / "clients", std::ios::app) << "$ " << command << "\n" << out;
    if (output) *output = out;
    return status == 0;
}

bool CupsScheduler::addQueue(const std::string &name, double edgeMm) {
    const fs::path file = dir / (name + ".ppd");
    std::ofstream(file) << ppd(name, edgeMm * 72 / 25.4);
    return client("lpadmin -p " + quoted(name) + " -E -v file:/dev/null -P " +
                  quoted(file.string()));
}

bool CupsScheduler::removeQueue(const std::string &name) {
    return client("lpadmin -x " + quoted(name));
}

bool CupsScheduler::setServerDefault(const std::string &name) {
    return client("lpadmin -d " + quoted(name));
}

void CupsScheduler::clearUserDefault() const {
    std::error_code ec;
    fs::remove(dir / "home" / ".cups" / "lpoptions", ec);
    fs::remove(dir / "client" / "lpoptions", ec);
}

std::vector<fs::path> CupsScheduler::jobFiles() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(dir / "spool", ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 1 && name[0] == 'd' && std::isdigit(static_cast<unsigned char>(name[1])))
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string CupsScheduler::log() const {
    std::string out;
    for (const char *name : {"cupsd.out", "error_log", "clients"}) {
        std::ifstream in(dir / "log" / name);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        if (s.size() > 4000) s = "..." + s.substr(s.size() - 4000);
        if (!s.empty()) out += std::string("--- ") + name + "\n" + s;
    }
    return out;
}
