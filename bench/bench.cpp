// Kalko's benchmarks, each against a floor that a plain Qt program sets:
// start-up to the first paint and to the exit, peak memory at the first
// paint, answer handling over a 10 000-problem examination, and the
// printout. The programs are run alternately, each run a new process with
// fresh XDG folders of its own; the figures are min / median / max and the
// ratio of the medians. Beside the times, the instructions each executes
// (callgrind), by whose ratio the goals are judged: a shared machine changes
// the times, not the counts. Prints the README's table (scripts/bench.sh).
//
//   kalko_bench [--platform offscreen|xcb] [--only startup|first|answers|print]
//               [--runs N (start-up and first Ctrl+N, 60)] [--print-runs N (15)]
//               [--answer-runs N (1)] [--count-runs N (start-up runs under callgrind, 3)]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

std::string dir; // where the programs are

struct Run {
    bool ok = false;
    double paintMs = -1; // exec to the first paint reported
    double exitMs = 0;   // exec to the end of the process
    long paintKiB = -1;  // peak memory when the first paint was reported
    std::string output;
};

int RemoveOne(const char *path, const struct stat *, int, FTW *) { return remove(path); }

// Runs one program as a new process in fresh XDG folders, under the given
// wrapper (a command and its options) if any.
Run Start(const std::vector<std::string> &args, const std::string &platform,
          const std::vector<std::string> &wrapper = {})
{
    char home[] = "/tmp/kalko-bench-XXXXXX";
    Run run;
    if (!mkdtemp(home))
        return run;
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string v = *e;
        static const char *const replaced[] = {"HOME=", "XDG_", "QT_QPA_PLATFORM="};
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&](const char *p) { return v.rfind(p, 0) == 0; }))
            env.push_back(v);
    }
    const std::string h = home;
    for (const char *sub : {"/config", "/etc", "/state", "/cache", "/data", "/runtime"})
        mkdir((h + sub).c_str(), 0700);
    env.insert(env.end(), {"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/config",
                           "XDG_CONFIG_DIRS=" + h + "/etc", "XDG_STATE_HOME=" + h + "/state",
                           "XDG_CACHE_HOME=" + h + "/cache", "XDG_DATA_HOME=" + h + "/data",
                           "XDG_RUNTIME_DIR=" + h + "/runtime", "QT_QPA_PLATFORM=" + platform});
    std::vector<char *> envp, argv;
    for (std::string &v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> full = wrapper;
    full.insert(full.end(), args.begin(), args.end());
    full[wrapper.size()] = dir + "/" + full[wrapper.size()];
    for (std::string &a : full)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    auto since = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned == 0) {
        char buffer[65536];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
            if (n <= 0)
                continue;
            run.output.append(buffer, size_t(n));
            if (run.paintMs < 0 && run.output.rfind("paint ", 0) == 0 &&
                run.output.find('\n') != std::string::npos) {
                run.paintMs = since();
                run.paintKiB = std::atol(run.output.c_str() + 6);
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitMs = since();
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    close(out[0]);
    nftw(home, RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    return run;
}

void Fail(const char *what)
{
    std::fprintf(stderr, "kalko_bench: %s failed\n", what);
    std::exit(1);
}

// The instructions that one run executes in its measured part (`part`, as
// the program names it when it writes out its counts: "first paint" from
// exec, "answers", "print"), counted by callgrind. Unlike a time, a busy
// machine leaves the count as it is.
double Instructions(const std::vector<std::string> &args, const std::string &platform,
                    const char *part)
{
    char out[] = "/tmp/kalko-bench-callgrind-XXXXXX";
    if (!mkdtemp(out))
        Fail("a temporary folder");
    const std::string file = std::string(out) + "/counts";
    const Run r = Start(args, platform,
                        {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + file});
    double count = -1;
    // Each point the program writes out makes a file of its own: .1, .2, …
    for (int i = 1; r.ok && count < 0; ++i) {
        std::ifstream in(file + "." + std::to_string(i));
        if (!in)
            break;
        const std::string trigger = "desc: Trigger: Client Request: ";
        bool named = false;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(trigger, 0) == 0)
                named = line.compare(trigger.size(), std::string::npos, part) == 0;
            else if (named && line.rfind("summary: ", 0) == 0)
                count = std::atof(line.c_str() + 9);
        }
    }
    nftw(out, RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    if (count < 0)
        Fail((args[0] + " under callgrind").c_str());
    return count;
}

struct Stats {
    double min = 0, median = 0, max = 0;
};

Stats Of(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

std::string Fmt(const Stats &s, const char *unit)
{
    char b[128];
    std::snprintf(b, sizeof b, "%.1f / **%.1f** / %.1f %s", s.min, s.median, s.max, unit);
    return b;
}

std::string Ratio(double a, double b)
{
    char r[32];
    std::snprintf(r, sizeof r, "%.2f ×", a / b);
    return r;
}

std::string Count(double instructions)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.2f M", instructions / 1e6);
    return b;
}

// The median of `runs` counts of the part under callgrind.
double MedianInstructions(int runs, const std::vector<std::string> &args,
                          const std::string &platform, const char *part)
{
    std::vector<double> counts;
    for (int i = 0; i < runs; ++i)
        counts.push_back(Instructions(args, platform, part));
    return Of(counts).median;
}

// A goal judged by the instruction ratio.
std::string Goal(double ratio, double most)
{
    char b[96];
    std::snprintf(b, sizeof b, "%.3f × (goal ≤ %g ×: %s)", ratio, most,
                  ratio <= most ? "met" : "**missed**");
    return b;
}

// Exec to the first paint and to the exit, and the peak memory at the first
// paint: Kalko against the empty window and the one-label window.
void Startup(int runs, int countRuns, const std::string &platform)
{
    const char *names[] = {"empty QMainWindow", "QMainWindow with one label", "Kalko"};
    const std::vector<std::string> programs[] = {
        {"kalko_floor", "empty"}, {"kalko_floor", "label"}, {"kalko_probe"}};
    std::vector<double> paint[3], exit[3], kib[3];
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 3; ++p) {
            const Run r = Start(programs[p], platform);
            if (!r.ok || r.paintMs < 0)
                Fail(names[p]);
            paint[p].push_back(r.paintMs);
            exit[p].push_back(r.exitMs);
            kib[p].push_back(r.paintKiB / 1024.0);
        }
    double counted[3];
    for (int p = 0; p < 3; ++p)
        counted[p] = MedianInstructions(countRuns, programs[p], platform, "first paint");
    std::printf("\n**Start-up, %s**, %d alternated runs of each (min / **median** / max), and "
                "the median of %d runs under callgrind:\n\n",
                platform.c_str(), runs, countRuns);
    std::printf("| program | instructions, exec → first paint | exec → first paint | exec → exit "
                "| peak memory at first paint |\n");
    std::printf("| --- | --- | --- | --- | --- |\n");
    for (int p = 0; p < 3; ++p)
        std::printf("| %s | %s | %s | %s | %s |\n", names[p], Count(counted[p]).c_str(),
                    Fmt(Of(paint[p]), "ms").c_str(), Fmt(Of(exit[p]), "ms").c_str(),
                    Fmt(Of(kib[p]), "MiB").c_str());
    const double k = Of(paint[2]).median, label = Of(paint[1]).median;
    std::printf("| Kalko against the one-label window | %s | %s | %s | %+.1f MiB (goal ≤ +4 MiB) "
                "|\n",
                Goal(counted[2] / counted[1], 1.25).c_str(), Ratio(k, label).c_str(),
                Ratio(Of(exit[2]).median, Of(exit[1]).median).c_str(),
                Of(kib[2]).median - Of(kib[1]).median);
    std::printf("| Kalko against the empty window | %s | %s | %s | %+.1f MiB |\n",
                Ratio(counted[2], counted[0]).c_str(), Ratio(k, Of(paint[0]).median).c_str(),
                Ratio(Of(exit[2]).median, Of(exit[0]).median).c_str(),
                Of(kib[2]).median - Of(kib[0]).median);
}

std::vector<double> Times(const std::string &output)
{
    std::vector<double> us;
    size_t pos = 0;
    while (pos < output.size()) {
        const size_t end = output.find('\n', pos);
        us.push_back(std::atof(output.substr(pos, end - pos).c_str()) / 1000);
        pos = end == std::string::npos ? output.size() : end + 1;
    }
    return us;
}

// One examination of 10 000 problems against the label-and-box floor, each
// answer followed by the paint of what it changed, as the event loop does;
// and again with the whole window repainted after each answer.
void Answers(int runs, const std::string &platform)
{
    const char *names[] = {"QMainWindow with a label and an entry box", "Kalko"};
    const std::vector<std::string> programs[2][2] = {
        {{"kalko_floor", "answers"}, {"kalko_exam_probe"}},
        {{"kalko_floor", "answers", "whole"}, {"kalko_exam_probe", "whole"}}};
    std::vector<double> all[2][2], firsts[2], lasts[2];
    for (int i = 0; i < runs; ++i)
        for (int way = 0; way < 2; ++way)
            for (int p = 0; p < 2; ++p) {
                const Run r = Start(programs[way][p], platform);
                const std::vector<double> ms = Times(r.output);
                if (!r.ok || ms.size() != 10000)
                    Fail(names[p]);
                all[way][p].insert(all[way][p].end(), ms.begin(), ms.end());
                if (way == 0) {
                    firsts[p].push_back(Of({ms.begin(), ms.begin() + 1000}).median);
                    lasts[p].push_back(Of({ms.end() - 1000, ms.end()}).median);
                }
            }
    // Under callgrind a run of 300 answers, whose count varies little.
    const std::vector<std::string> counting[] = {{"kalko_floor", "answers", "changed", "300"},
                                                 {"kalko_exam_probe", "changed", "300"}};
    double counted[2];
    for (int p = 0; p < 2; ++p)
        counted[p] = Instructions(counting[p], platform, "answers") / 300;
    std::printf("\n**Answer handling, %s**: %d × 10 000 answers, typed and confirmed with Enter, "
                "then painted (min / **median** / max of every answer), and the instructions of "
                "one answer over 300 under callgrind:\n\n",
                platform.c_str(), runs);
    std::printf("| program | instructions, one answer painting what it changed | one answer, "
                "painting what it changed | median of the last 1 000 against the first 1 000 | "
                "one answer, the whole window repainted |\n");
    std::printf("| --- | --- | --- | --- | --- |\n");
    for (int p = 0; p < 2; ++p)
        std::printf("| %s | %s | %s | %s | %s |\n", names[p], Count(counted[p]).c_str(),
                    Fmt(Of(all[0][p]), "ms").c_str(),
                    Ratio(Of(lasts[p]).median, Of(firsts[p]).median).c_str(),
                    Fmt(Of(all[1][p]), "ms").c_str());
    std::printf("| Kalko against the floor | %s | %s (max < 16 ms) | | %s |\n",
                Goal(counted[1] / counted[0], 1.2).c_str(),
                Ratio(Of(all[0][1]).median, Of(all[0][0]).median).c_str(),
                Ratio(Of(all[1][1]).median, Of(all[1][0]).median).c_str());
}

// The first Ctrl+N after the start, on the standard settings, to its problem
// painted, against a window that puts a label and an entry box of the same
// sizes in place of its one label.
void First(int runs, const std::string &platform)
{
    const char *names[] = {"QMainWindow showing a label and an entry box", "Kalko"};
    const std::vector<std::string> programs[] = {{"kalko_floor", "first"},
                                                 {"kalko_exam_probe", "first"}};
    std::vector<double> ms[2];
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 2; ++p) {
            const Run r = Start(programs[p], platform);
            if (!r.ok || r.output.empty())
                Fail(names[p]);
            ms[p].push_back(std::atof(r.output.c_str()) / 1000);
        }
    // Under callgrind one run of each, whose count varies little.
    double counted[2];
    for (int p = 0; p < 2; ++p)
        counted[p] = Instructions(programs[p], platform, "first problem");
    std::printf("\n**First Ctrl+N, %s**, %d alternated runs of each (min / **median** / max, from "
                "the key to the problem painted), and one run under callgrind:\n\n",
                platform.c_str(), runs);
    std::printf("| program | instructions | first problem shown |\n| --- | --- | --- |\n");
    for (int p = 0; p < 2; ++p)
        std::printf("| %s | %s | %s |\n", names[p], Count(counted[p]).c_str(),
                    Fmt(Of(ms[p]), "ms").c_str());
    std::printf("| Kalko against the floor | %s | %s (goal: every run within one 60 Hz frame, "
                "16 ms) |\n",
                Ratio(counted[1], counted[0]).c_str(),
                Ratio(Of(ms[1]).median, Of(ms[0]).median).c_str());
}

// A PDF file's bytes without the time it was made at.
std::string Undated(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string pdf{std::istreambuf_iterator<char>(in), {}};
    const std::string key = "/CreationDate (";
    for (size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1))
        pdf.erase(at + key.size(), pdf.find(')', at) - at - key.size());
    return pdf;
}

// The printout to a PDF file against a plain QPainter loop, and one very
// long line.
void Print(int runs, const std::string &platform)
{
    char pdf[] = "/tmp/kalko-bench-pdf-XXXXXX";
    if (!mkdtemp(pdf))
        Fail("a temporary folder");
    const std::string file = std::string(pdf) + "/out.pdf";
    const char *names[] = {"plain QPainter loop", "Kalko's printer stream"};
    const std::vector<std::string> programs[] = {{"kalko_print_probe", "painter", file},
                                                 {"kalko_print_probe", "list", file}};
    std::vector<double> ms[2], line;
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 2; ++p) {
            const Run r = Start(programs[p], platform);
            if (!r.ok)
                Fail(names[p]);
            ms[p].push_back(std::atof(r.output.c_str()));
        }
    // The floor is only a floor while it writes the very same file. Qt's
    // hashes put the file's fonts in an order of their own in each process
    // unless they are seeded alike: one more run of each, untimed, seeded.
    const bool seeded = std::getenv("QT_HASH_SEED");
    if (!seeded)
        setenv("QT_HASH_SEED", "0", 1);
    std::string written[2];
    for (int p = 0; p < 2; ++p) {
        if (!Start(programs[p], platform).ok)
            Fail(names[p]);
        written[p] = Undated(file);
    }
    if (!seeded)
        unsetenv("QT_HASH_SEED");
    const bool sameJob = written[0] == written[1];
    // Under callgrind one run of each, whose count varies little.
    double counted[2];
    for (int p = 0; p < 2; ++p)
        counted[p] = Instructions(programs[p], platform, "print");
    for (int i = 0; i < std::max(1, runs / 3); ++i) {
        const Run r = Start({"kalko_print_probe", "line", file, "1000000"}, platform);
        if (!r.ok)
            Fail("the long line");
        line.push_back(std::atof(r.output.c_str()));
    }
    nftw(pdf, RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    std::printf("\n**Printout to a PDF file**, %d alternated runs (min / **median** / max, from "
                "making the printer to the end of the job), and one run under callgrind:\n\n",
                runs);
    std::printf("| job | instructions | time |\n| --- | --- | --- |\n");
    for (int p = 0; p < 2; ++p)
        std::printf("| 10 000 wrong answers, %s | %s | %s |\n", names[p], Count(counted[p]).c_str(),
                    Fmt(Of(ms[p]), "ms").c_str());
    std::printf("| Kalko against the plain loop | %s | %s |\n",
                Goal(counted[1] / counted[0], 1.1).c_str(),
                Ratio(Of(ms[1]).median, Of(ms[0]).median).c_str());
    if (!sameJob)
        std::printf("| the plain loop's PDF | **not the same file as Kalko's**: the ratio compares "
                    "different jobs |\n");
    std::printf("| one wrong answer of 1 000 000 characters | | %s (goal < 2000 ms) |\n",
                Fmt(Of(line), "ms").c_str());
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 60, printRuns = 15, answerRuns = 1, countRuns = 3;
    std::string platform = "offscreen", only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--print-runs") == 0)
            printRuns = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--answer-runs") == 0)
            answerRuns = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--count-runs") == 0)
            countRuns = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--platform") == 0)
            platform = argv[i + 1];
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    self[n] = 0;
    dir = self;
    dir.erase(dir.rfind('/'));
    if (only.empty() || only == "startup")
        Startup(runs, countRuns, platform);
    if (only.empty() || only == "first")
        First(runs, platform);
    if (only.empty() || only == "answers")
        Answers(answerRuns, platform);
    if (only.empty() || only == "print")
        Print(printRuns, platform);
    return 0;
}
