// Kalko's benchmarks: start-up and one full examination against a minimal
// Qt program, and the printout of 10 000 wrong answers. Run them with
// scripts/bench.sh; the README's "Performance" section holds the figures.
#include "results/printout.h"
#include "test_support.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

std::string probePath;

struct Child {
    double seconds = 0;
    long maxRssKb = 0;
    std::string output;
    int status = -1;
};

// Runs the probe in one mode as a new process: its wall time, its peak
// memory and what it printed.
Child runProbe(const char *mode)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *argv[] = {probePath.data(), const_cast<char *>(mode), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Child child;
    if (posix_spawn(&pid, probePath.c_str(), &actions, nullptr, argv, environ) != 0)
        return child;
    close(out[1]);
    char buffer[65536];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        child.output.append(buffer, size_t(n));
    close(out[0]);
    rusage usage{};
    wait4(pid, &child.status, 0, &usage);
    child.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    child.maxRssKb = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

void startup(benchmark::State &state, const char *mode)
{
    for (auto _ : state) {
        const Child c = runProbe(mode);
        if (c.status != 0)
            state.SkipWithError("the probe failed");
        state.SetIterationTime(c.seconds);
    }
}

void BM_StartupFloor(benchmark::State &state) { startup(state, "startup-floor"); }
void BM_StartupOneLabel(benchmark::State &state) { startup(state, "startup-text"); }
void BM_StartupKalko(benchmark::State &state) { startup(state, "startup-kalko"); }

void BM_Examination10000(benchmark::State &state)
{
    for (auto _ : state) {
        const Child floor = runProbe("startup-floor");
        const Child exam = runProbe("exam");
        if (exam.status != 0) {
            state.SkipWithError("the examination did not run to its end");
            break;
        }
        std::vector<double> us;
        std::size_t pos = 0;
        while (pos < exam.output.size()) {
            const std::size_t end = exam.output.find('\n', pos);
            us.push_back(std::stod(exam.output.substr(pos, end - pos)));
            pos = end + 1;
        }
        const double first = std::accumulate(us.begin(), us.begin() + 1000, 0.0);
        const double last = std::accumulate(us.end() - 1000, us.end(), 0.0);
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        state.SetIterationTime(std::accumulate(us.begin(), us.end(), 0.0) / 1e6);
        state.counters["median_ms"] = sorted[sorted.size() / 2] / 1000;
        state.counters["slowest_ms"] = sorted.back() / 1000;
        state.counters["last_vs_first_1000"] = last / first;
        state.counters["peak_MB"] = exam.maxRssKb / 1024.0;
        state.counters["floor_peak_MB"] = floor.maxRssKb / 1024.0;
        state.counters["above_floor_MB"] = (exam.maxRssKb - floor.maxRssKb) / 1024.0;
    }
}

void BM_Print10000WrongAnswers(benchmark::State &state)
{
    QTemporaryDir dir;
    FakeSeam seam;
    seam.printToPdf(dir.filePath(QStringLiteral("list.pdf")));
    QStringList lines;
    for (int i = 1; i <= 10000; ++i)
        lines << QStringLiteral("Příklad č. %1:   čtyřicet čtyři tisíce pětset   vaše odpověď "
                                "byla:   %2   ale správně to mělo být:   44500")
                     .arg(i)
                     .arg(i);
    for (auto _ : state)
        PrintWrongAnswers(lines, nullptr);
}

} // namespace

BENCHMARK(BM_StartupFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupOneLabel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupKalko)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Examination10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Print10000WrongAnswers)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    probePath = QCoreApplication::applicationDirPath().toStdString() + "/kalko_probe";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
