#include "bench/BenchDrive.h"
#include "store/Cp932.h"
#include "store/Drive.h"
#include "store/RecordFile.h"
#include "store/Store.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes of a 117-line ledger file to its 87 numbers and 18 day texts.
void BM_DecodeRecord(benchmark::State &state) {
    const std::string bytes = bench::ledgerFileBytes();
    for (auto _ : state) {
        record::Lines lines(bytes);
        int64_t sum = 0;
        for (int i = 0; i < 87; ++i)
            sum += record::numberValue(lines[i]);
        size_t texts = 0;
        for (int i = 87; i < 105; ++i)
            texts += record::textValue(lines[i]).size();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(texts);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeRecord);

// The damage check of a ledger as the writers write it (argument 0), and of the same ledger
// with ten of its number lines unreadable, its lines in their places (argument 10).
void BM_JudgeLedger(benchmark::State &state) {
    std::string bytes = bench::ledgerFileBytes();
    for (int bad = 0; bad < state.range(0); ++bad) {
        // Line 1 + 7 * bad: its figures become letters, the line stays as long.
        size_t at = 0;
        for (int line = 0; line < 7 * bad; ++line)
            at = bytes.find('\n', at) + 1;
        for (size_t k = at; bytes[k] != '\r'; ++k)
            bytes[k] = 'x';
    }
    const store::RecordId id = store::yearRecord("H19", 105, store::Ledger);
    for (auto _ : state) {
        const store::Read r = store::judge(id, bytes);
        benchmark::DoNotOptimize(r.status);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_JudgeLedger)->Arg(0)->Arg(10);

// Its floor: the same bytes in one conversion.
void BM_ConvertWhole(benchmark::State &state) {
    const std::string bytes = bench::ledgerFileBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(cp932::toUtf8(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ConvertWhole);

// The floor of the start-up: the company files' bytes, read whole, nothing else.
void BM_ReadFiles(benchmark::State &state) {
    const auto paths = bench::companyFiles(int(state.range(0)));
    std::string buf;
    for (auto _ : state) {
        size_t total = 0;
        for (const auto &p : paths) {
            int fd = ::open(p.c_str(), O_RDONLY);
            if (fd < 0) continue;
            struct stat st;
            if (::fstat(fd, &st) == 0) {
                buf.resize(size_t(st.st_size));
                ssize_t n = ::read(fd, buf.data(), buf.size());
                if (n > 0) total += size_t(n);
            }
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadFiles)->Arg(999)->Unit(benchmark::kMillisecond);

// The floor of a save, with nothing of the store: N record-sized files (a ledger's bytes) each
// written to a temporary file, flushed and renamed over its target with plain POSIX calls, then
// their folder flushed once. A save through the store is measured against this.
void BM_WriteFilesSynced(benchmark::State &state) {
    const auto &root = bench::companyDrive(1);
    const std::filesystem::path folder = root / "年末調整" / "bench-floor";
    std::filesystem::create_directories(folder);
    const std::string bytes = bench::ledgerFileBytes();
    std::vector<std::pair<std::string, std::string>> targets; // temporary, target
    for (int i = 0; i < state.range(0); ++i) {
        const std::string target = (folder / (std::to_string(1050 + i) + ".txt")).string();
        targets.emplace_back(target + ".tmp", target);
    }
    for (auto _ : state) {
        for (const auto &[tmp, target] : targets) {
            const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
                ::fsync(fd) != 0) {
                state.SkipWithError("write failed");
                if (fd >= 0) ::close(fd);
                return;
            }
            ::close(fd);
            if (::rename(tmp.c_str(), target.c_str()) != 0) {
                state.SkipWithError("rename failed");
                return;
            }
        }
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0) state.SkipWithError("folder flush failed");
        if (dir >= 0) ::close(dir);
    }
}
BENCHMARK(BM_WriteFilesSynced)->Arg(1)->Arg(2)->Arg(7)->Unit(benchmark::kMicrosecond);

// The same files through the store's one road (files::Staging): its cost over the floor.
void BM_WriteFilesStaged(benchmark::State &state) {
    const auto &root = bench::companyDrive(1);
    const std::filesystem::path folder = root / "年末調整" / "bench-writes";
    std::filesystem::create_directories(folder);
    const std::string bytes = bench::ledgerFileBytes();
    std::vector<std::filesystem::path> targets;
    for (int i = 0; i < state.range(0); ++i)
        targets.push_back(folder / (std::to_string(1050 + i) + ".txt"));
    for (auto _ : state) {
        files::Staging staging;
        for (const auto &t : targets)
            staging.add(t, bytes);
        staging.commit();
    }
}
BENCHMARK(BM_WriteFilesStaged)->Arg(1)->Arg(2)->Arg(7)->Unit(benchmark::kMicrosecond);

} // namespace
