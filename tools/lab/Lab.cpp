/*
 * Turns the options into a list of jobs, one for each level and hell stage, plays every job's
 * seeded attempts and gathers one record per job. With one process the game is opened here;
 * otherwise forked workers take job numbers from one pipe and answer with JSON lines on another,
 * and this process must not have opened the game before it forks. Each record goes into both data
 * files as it arrives. The records are then sorted, summed up and plotted, and the exit code tells
 * whether anything was not won, not taken or not reported. Describing a single level is a separate
 * way in that plays nothing.
 */
#include "lab/Lab.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>
#include <fstream>
#include <string>

#include "config/Config.h"
#include "lab/LabReport.h"
#include "lab/LevelPlay.h"
#include "lab/Plot.h"

namespace lab {
namespace {

using Clock = std::chrono::steady_clock;

// The settings of one run. jobs stays 0 only until RunLab replaces it with the number of cores.
struct LabOptions {
    int first = 1, last = 300;
    bool hell = false;
    int attempts = 1;
    uint64_t seed = 1;
    bool human = false;
    bool pickups = true;
    // The ad network, as on the game's command line: a phone online, whose videos fill a second after
    // they are asked for, so that the death screen offers a video revive as it does in play.
    std::string ads = "sim:fill=1,latency=1";
    std::string out = "lab-out";
    int jobs = 0;  // 0: one per core
};

// The defaults named here are written out by hand, so a change to LabOptions has to be made here
// as well.
const char* kUsage =
    "usage: ringfall lab [--levels A-B] [--hell] [--attempts K] [--seed S] [--human] [--no-pickups]\n"
    "                    [--ads NETWORK] [--out DIR] [--jobs N]\n"
    "  --levels A-B   levels to play (default 1-300)\n"
    "  --hell         the hell stages too\n"
    "  --attempts K   seeded attempts per level (default 1); each starts from a fresh profile\n"
    "  --seed S       seed of the first attempt (default 1)\n"
    "  --human        the human-like player (reaction time, turning speed, aim errors)\n"
    "  --no-pickups   the bot ignores boosts, flashes and pumpkins\n"
    "  --ads NETWORK  the ad network whose videos revive (none or sim:SETTINGS; default sim:fill=1,latency=1)\n"
    "  --out DIR      where levels.csv, levels.jsonl, difficulty.png and difficulty.svg go (default lab-out)\n"
    "  --jobs N       processes (default: one per core; 1 plays everything in this process)\n";

// The whole text has to be a number: "12x" fails because the parse stops before the end, and an
// empty text, which strtoll would read as 0, is refused.
bool ParseInt(const std::string& text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end == text.c_str() + text.size();
}

// Each failing branch uses the comma operator to set error and return false in one statement. The
// options read before it have by then been stored in o.
bool ParseOptions(const std::vector<std::string>& args, LabOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Looked up ahead for every option, but only those that take a value step i over it. After
        // the last argument it is empty, which each of them refuses.
        const std::string value = i + 1 < args.size() ? args[i + 1] : "";
        long long n = 0;
        if (a == "--levels") {
            ++i;
            const size_t dash = value.find('-');
            long long lo = 0, hi = 0;
            // Without a dash one number is both ends, so "40" plays level 40 alone. "-5" has an
            // empty first half and fails.
            const bool ok = dash == std::string::npos ? ParseInt(value, lo) && (hi = lo, true)
                                                       : ParseInt(value.substr(0, dash), lo) && ParseInt(value.substr(dash + 1), hi);
            if (!ok || lo < 1 || hi < lo) return error = "--levels needs A-B with 1 <= A <= B, not " + value, false;
            o.first = int(lo);
            o.last = int(hi);
        } else if (a == "--hell") {
            o.hell = true;
        } else if (a == "--attempts") {
            ++i;
            if (!ParseInt(value, n) || n < 1) return error = "--attempts needs a positive number, not " + value, false;
            o.attempts = int(n);
        } else if (a == "--seed") {
            ++i;
            if (!ParseInt(value, n) || n < 0) return error = "--seed needs a number, not " + value, false;
            o.seed = uint64_t(n);
        } else if (a == "--human") {
            o.human = true;
        } else if (a == "--no-pickups") {
            o.pickups = false;
        } else if (a == "--ads") {
            ++i;
            if (value.empty()) return error = "--ads needs a network", false;
            o.ads = value;
        } else if (a == "--out") {
            ++i;
            if (value.empty()) return error = "--out needs a folder", false;
            o.out = value;
        } else if (a == "--jobs") {
            ++i;
            if (!ParseInt(value, n) || n < 1) return error = "--jobs needs a positive number, not " + value, false;
            o.jobs = int(n);
        } else {
            return error = "unknown option " + a, false;
        }
    }
    return true;
}

// An ordinary level has hell at 0; a hell stage carries its number in both fields.
struct Job {
    int level = 0, hell = 0;
};

// The second number in statm is the resident pages: 5000 pages of 4096 bytes give 20000 kB. Where
// the file cannot be read the result is 0.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Plays every attempt of a job in this process.
LevelRecord PlayJob(const Job& job, const LabOptions& o) {
    const auto started = Clock::now();
    LevelRecord r;
    r.level = job.level;
    r.hell = job.hell;
    for (int a = 0; a < o.attempts; ++a) {
        // With --seed 1 the first attempt at level 2 gets 1000003 + 2 * 7919 = 1015841 and each
        // later attempt one more, so neighbouring levels share no seed below 7920 attempts.
        PlayOptions play;
        play.level = job.hell ? 1 : job.level;
        play.hell = job.hell;
        // Each attempt has its own seed, the same whichever process plays it.
        play.seed = o.seed * 1000003ull + uint64_t(job.level) * 7919ull + uint64_t(job.hell) * 104729ull + uint64_t(a);
        play.aimAtPickups = o.pickups;
        play.human = o.human;
        const AttemptResult result = PlayAttempt(play);
        ++r.attempts;
        r.wins += result.won;
        r.deaths += result.deaths;
        r.revives += result.revives;
        r.gameSeconds += result.gameSeconds;
        r.frames += result.frames;
        r.smashes += result.smashes;
        r.passes += result.passes;
        // These facts about the level are overwritten by each attempt, so the record keeps those
        // of the last one.
        r.gametype = result.level.gametype;
        r.platforms = int(result.level.platforms.size());
        r.hazards = result.level.HazardSegments();
        if (result.won)
            for (size_t k = 0; k < 3; ++k) {
                // A lost attempt may end above pickups it never reached, so only won attempts
                // count towards placed and taken.
                r.placed[k] += result.placed[k];
                r.taken[k] += result.taken[k];
            }
    }
    const game::CSV& table = job.hell ? game::Config::Instance().helldata() : game::Config::Instance().basedata();
    // Ordinary levels go round the table's 300 rows: level 300 reads row 300 and level 301 reads
    // row 1 again.
    r.note = std::string(table.getString(job.hell ? job.hell : (job.level - 1) % 300 + 1, "note"));
    if (r.note.empty()) r.note = job.hell ? "hell" : "normal";
    // The time this job took in its own process; added up over several workers it can exceed the
    // wall time.
    r.busySeconds = std::chrono::duration<double>(Clock::now() - started).count();
    r.rssKb = ResidentKb();
    return r;
}

// The bar on the terminal: levels done, wins, deaths, and the time left at the pace so far.
void ShowProgress(size_t done, size_t total, int wins, int deaths, double elapsed) {
    constexpr int kBar = 32;
    // 75 of 300 levels fill 32 * 75 / 300 = 8 marks. If they took 30 s, the other 225 are put at
    // 0.4 s each, 90 s left.
    const int filled = total ? int(kBar * done / total) : kBar;
    const double left = done ? elapsed / double(done) * double(total - done) : 0.0;
    // The "\r" redraws the bar on the same line, and the blanks at the end cover what a longer
    // line left behind. It goes to stderr so that the summary on stdout can be piped elsewhere.
    std::fprintf(stderr, "\r[%s%s] %zu/%zu levels  %d wins  %d deaths  %.0f s left   ", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(kBar - filled), '.').c_str(), done, total, wins, deaths, left);
    std::fflush(stderr);
}

// Runs the jobs in worker processes fed through one pipe; each sends back one JSON line per job.
// A worker that dies leaves its job out, and the lab fails.
std::vector<LevelRecord> RunWorkers(const std::vector<Job>& jobs, const LabOptions& o, const std::string& exe,
                                    const std::function<void(const LevelRecord&)>& onRecord) {
    int work[2], results[2];
    if (pipe(work) != 0 || pipe(results) != 0) return {};
    for (size_t i = 0; i < jobs.size(); ++i) {
        // The whole queue is written before the first fork. Workers then take one number at a time
        // as they become free, so a slow level holds up only the worker that plays it.
        const int index = int(i);
        if (write(work[1], &index, sizeof index) != sizeof index) return {};
    }
    // Closed before the forks so that no worker inherits it: a worker's loop ends at end of file,
    // which comes only once nobody holds the writing end.
    close(work[1]);
    const int workers = std::min<int>(o.jobs, int(jobs.size()));
    std::vector<pid_t> pids;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        // A worker leaves through _exit and never returns from here; otherwise it would run on
        // into the parent's summary and exit handlers.
        if (pid == 0) {
            close(results[0]);
            int code = 0;
            // Opened after the fork, so that each worker has a game of its own.
            if (!OpenLabGame(exe, o.ads)) _exit(3);
            int index = 0;
            while (read(work[0], &index, sizeof index) == sizeof index) {
                const std::string line = JsonLine(PlayJob(jobs[size_t(index)], o));
                // One write per line: a pipe keeps writes of up to PIPE_BUF bytes whole, so the
                // lines of different workers do not mix as long as they stay that short.
                if (write(results[1], line.data(), line.size()) != ssize_t(line.size())) code = 4;
            }
            CloseLabGame();
            _exit(code);
        }
        // A fork that fails only means fewer workers, since those that did start empty the queue
        // between them.
        if (pid > 0) pids.push_back(pid);
    }
    close(work[0]);
    // The parent's own copy of the writing end has to go, or the read loop below would never see
    // end of file after the last worker leaves.
    close(results[1]);

    std::vector<LevelRecord> records;
    std::string pending;
    char buffer[8192];
    ssize_t n;
    while ((n = read(results[0], buffer, sizeof buffer)) > 0) {
        // A read may bring several lines or stop in the middle of one; the unfinished tail waits
        // in pending for the rest.
        pending.append(buffer, size_t(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            LevelRecord r;
            // A line that does not parse is dropped, and its job then counts among the missing
            // ones in the summary.
            if (ParseJsonLine(pending.substr(0, end), r)) {
                records.push_back(r);
                onRecord(r);
            }
            pending.erase(0, end + 1);
        }
    }
    close(results[0]);
    // Only after the pipe is drained: a worker blocked on a full pipe could not exit, and waiting
    // for it first would hang both sides.
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    return records;
}

}  // namespace

// Returns 0 when all went well, 1 when something was not won, not taken or not reported, 2 for
// wrong options, and 3 when the game did not open in this process.
int RunLab(const std::vector<std::string>& args, const std::string& exe) {
    LabOptions o;
    std::string error;
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (!ParseOptions(args, o, error)) {
        std::fprintf(stderr, "ringfall lab: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // sysconf may return -1, which max turns into one process.
    if (o.jobs == 0) o.jobs = std::max(1, int(sysconf(_SC_NPROCESSORS_ONLN)));
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);

    std::vector<Job> jobs;
    for (int level = o.first; level <= o.last; ++level) jobs.push_back({level, 0});
    // The hell stages are the rows of the hell table; read it in a process of its own so that this
    // one stays free to fork clean workers.
    if (o.hell) {
        int stages = 0;
        int fds[2];
        if (pipe(fds) == 0) {
            if (fork() == 0) {
                close(fds[0]);
                int count = OpenLabGame(exe) ? game::Config::Instance().helldata().length() : 0;
                if (write(fds[1], &count, sizeof count) != sizeof count) count = 0;
                _exit(0);
            }
            // With this end closed, a child that dies before it writes gives end of file instead
            // of a wait without end, and the stage count falls back to 0.
            close(fds[1]);
            if (read(fds[0], &stages, sizeof stages) != sizeof stages) stages = 0;
            close(fds[0]);
            wait(nullptr);
        }
        for (int stage = 1; stage <= stages; ++stage) jobs.push_back({stage, stage});
    }

    const auto started = Clock::now();
    std::ofstream csv(o.out + "/levels.csv", std::ios::trunc), jsonl(o.out + "/levels.jsonl", std::ios::trunc);
    csv << CsvHeader();
    size_t done = 0;
    int wins = 0, deaths = 0;
    // Runs in this process once per finished job. With several workers the rows of both files
    // therefore stand in the order of finishing, not of level.
    auto onRecord = [&](const LevelRecord& r) {
        ++done;
        wins += r.wins;
        deaths += r.deaths;
        csv << CsvRow(r);
        jsonl << JsonLine(r);
        csv.flush();  // a lab stopped half way keeps what it has
        jsonl.flush();
        ShowProgress(done, jobs.size(), wins, deaths, std::chrono::duration<double>(Clock::now() - started).count());
    };
    ShowProgress(0, jobs.size(), 0, 0, 0.0);
    std::vector<LevelRecord> records;
    if (o.jobs == 1) {
        // One process: the soak runs this way, so the memory figures are this process's own.
        if (!OpenLabGame(exe, o.ads)) return 3;
        for (const Job& job : jobs) {
            records.push_back(PlayJob(job, o));
            onRecord(records.back());
        }
        CloseLabGame();
    } else {
        records = RunWorkers(jobs, o, exe, onRecord);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    std::fprintf(stderr, "\n");
    csv.close();
    jsonl.close();
    // Ordinary levels have hell 0 and so come first, then the hell stages, each in rising order,
    // whatever order the workers finished in.
    std::sort(records.begin(), records.end(),
              [](const LevelRecord& a, const LevelRecord& b) { return std::tie(a.hell, a.level) < std::tie(b.hell, b.level); });

    // ---- summary ----
    long frames = 0;
    double busy = 0.0;
    int lost = 0, unwon = 0;
    std::array<int, 3> placed{}, taken{};
    for (const LevelRecord& r : records) {
        frames += r.frames;
        busy += r.busySeconds;
        for (size_t k = 0; k < 3; ++k) {
            placed[k] += r.placed[k];
            taken[k] += r.taken[k];
        }
        const std::string name = r.hell ? "hell stage " + std::to_string(r.hell) : "level " + std::to_string(r.level);
        // Likewise a person may give up on a hard stage; only the bot's losses say it cannot be won.
        if (!r.won()) {
            if (!o.human) ++unwon;
            std::printf("NOT WON: %s (%d of %d attempts, %d deaths)\n", name.c_str(), r.wins, r.attempts, r.deaths);
        }
        // A person may miss a pickup; only the bot's misses say that a pickup cannot be taken.
        if (o.pickups && !o.human && !r.allPickupsTaken()) {
            ++lost;
            std::printf("PICKUP NOT TAKEN: %s (boosts %d/%d, flashes %d/%d, pumpkins %d/%d)\n", name.c_str(), r.taken[0],
                        r.placed[0], r.taken[1], r.placed[1], r.taken[2], r.placed[2]);
        }
    }
    // A played job gives exactly one record, so the difference is the jobs whose record never
    // arrived.
    const size_t missing = jobs.size() - records.size();
    std::printf("%s: %zu levels and stages in %.1f s wall time over %d processes\n", o.human ? "human" : "bot",
                records.size(), wall, std::min<int>(o.jobs, int(jobs.size())));
    // The first rate divides by wall time, the second by the summed busy time: 120000 frames in 10
    // s of wall time and 40 s of busy time give 12000 and 3000.
    std::printf("frames: %ld, %.0f a second over all processes, %.0f a second in one\n", frames, wall > 0 ? double(frames) / wall : 0.0,
                busy > 0 ? double(frames) / busy : 0.0);
    std::printf("pickups taken: boosts %d/%d, flashes %d/%d, pumpkins %d/%d\n", taken[0], placed[0], taken[1], placed[1],
                taken[2], placed[2]);
    for (const std::string& line : DeathsPerWinByBlock(records, 25)) std::printf("%s\n", line.c_str());
    for (const LevelRecord& r : records)
        if (r.hell) std::printf("hell stage %d: %s, %d deaths\n", r.hell, r.won() ? "won" : "NOT WON", r.deaths);
    // In one process the records are in the order played: the resident memory every 50 levels.
    if (o.jobs == 1)
        for (size_t i = 0; i < records.size(); i += 50)
            std::printf("resident memory after %zu levels: %ld kB\n", i + 1, records[i].rssKb);
    if (!WritePlots(records, o.out + "/difficulty.png", o.out + "/difficulty.svg"))
        std::printf("the plot could not be written to %s\n", o.out.c_str());
    std::printf("written: %s/levels.csv, levels.jsonl, difficulty.png, difficulty.svg\n", o.out.c_str());
    if (missing) std::printf("%zu levels were not reported (a worker process died)\n", missing);
    // unwon and lost stay 0 for the human-like player, so such a run fails only through missing
    // records.
    return unwon || lost || missing ? 1 : 0;
}

// Returns 3 when the game does not open and 1 when the level is not built; the JSON goes to stdout
// and the error to stderr.
int DescribeLevel(int level, int hell, unsigned long long seed, const std::string& exe) {
    if (!OpenLabGame(exe)) return 3;
    LevelDescription d;
    const bool built = BuildLevel(level, hell, seed, d);
    // The game is closed before d is printed, on the failing path too, so the description has to
    // own everything it holds.
    CloseLabGame();
    if (!built) {
        std::fprintf(stderr, "ringfall: level %d was not built\n", level);
        return 1;
    }
    std::printf("%s\n", ToJson(d).c_str());
    return 0;
}

}  // namespace lab
