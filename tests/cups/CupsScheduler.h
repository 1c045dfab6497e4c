#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// A CUPS scheduler of the test's own: configuration, spool, logs and socket in a temporary
// folder, so that nothing of the machine's printers is touched. Its queues print into
// /dev/null, and every job's spooled file is kept. Every wait is bounded.
class CupsScheduler {
  public:
    // Why no scheduler can be run here; empty when one can.
    static std::string missing();

    CupsScheduler();
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    // Points this process's CUPS clients (libcups, lpadmin, lpoptions) at the scheduler, with a
    // home and a client configuration folder of their own; call before any of them runs.
    void useFromThisProcess() const;
    // Starts it and waits until it answers; false with the reason in `failure`.
    bool start();
    // Stops it: the printers become unreachable as when the desktop's scheduler is gone.
    void stop();
    bool running() const { return pid_ > 0; }

    // A queue for A4 whose driver can print all but `edgeMm` from every edge of the paper.
    bool addQueue(const std::string &name, double edgeMm);
    bool removeQueue(const std::string &name);
    // The scheduler's own default queue; "" for none.
    bool setServerDefault(const std::string &name);
    // Forgets the user's own default printer (what "lpoptions -d" chose).
    void clearUserDefault() const;

    // The spooled document files of every job so far, in job order.
    std::vector<std::filesystem::path> jobFiles() const;
    // The scheduler's error log, for failure messages.
    std::string log() const;

    std::filesystem::path dir, socket;
    std::string failure;

    // Runs a CUPS client command against it, bounded in time; true when it succeeded.
    bool client(const std::string &command, std::string *output = nullptr);

  private:
    std::filesystem::path conf() const { return dir / "conf"; }
    pid_t pid_ = 0;
};
