// Seeded random sessions against the program on a pseudo-terminal. Session i
// of a run from seed S has the seed S + i, so any session is run again alone
// with --seed S+i --sessions 1. Settings come from the command line or from
// SOAK_SESSIONS, SOAK_SEED, SOAK_JOBS and SOAK_PROGRAM; --verbose prints every
// plan, --dump writes every session's output to a file. The exit status is 1
// when any session has a finding.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "soak/soak_session.h"
#include "soak/stream_grammar.h"

namespace {

using namespace dipcalc::soak;

// Settings are read once into an Options that the worker threads then share unchanged. Each worker
// draws the next session index from one atomic counter, plans and runs that session, and passes
// the result to a reporting step that prints it and adds it to a shared tally under a lock. When
// the indices run out the workers end, and main joins them before it prints the totals and derives
// the exit status from them.
struct Options {
    long sessions = 1000;
    std::uint64_t seed = 1;
    int jobs = 4;
    std::string program = DIPCALC_BINARY;
    bool verbose = false;
    std::string dump;  // a directory for every session's output, as seed.out
};

// An empty variable counts as unset. Text that does not start with a number reads as 0 and not as
// the fallback, since strtol gives 0 there.
long from_environment(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? std::strtol(value, nullptr, 10) : otherwise;
}

// Later sources overwrite earlier ones: the defaults, then the environment, then the command line
// from left to right, so a repeated option keeps its last value.
Options read_options(int argc, char** argv) {
    Options o;
    o.sessions = from_environment("SOAK_SESSIONS", o.sessions);
    o.seed = static_cast<std::uint64_t>(from_environment("SOAK_SEED", static_cast<long>(o.seed)));
    o.jobs = static_cast<int>(from_environment("SOAK_JOBS", o.jobs));
    if (const char* p = std::getenv("SOAK_PROGRAM"); p != nullptr && *p != 0) o.program = p;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // argv[argc] is null, and a std::string must not be assigned null, so an option in last
        // place gets an empty value.
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        // The comma keeps ++i inside the branch, so the value just used is not read as an option
        // next.
        if (arg == "--sessions") o.sessions = std::strtol(next, nullptr, 10), ++i;
        else if (arg == "--seed") o.seed = std::strtoull(next, nullptr, 10), ++i;
        else if (arg == "--jobs") o.jobs = static_cast<int>(std::strtol(next, nullptr, 10)), ++i;
        else if (arg == "--program") o.program = next, ++i;
        else if (arg == "--verbose") o.verbose = true;
        else if (arg == "--dump") o.dump = next, ++i;
        else {
            std::fprintf(stderr, "usage: %s [--sessions N] [--seed S] [--jobs J] [--program PATH] [--verbose] [--dump DIR]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    // With no worker no session would run, and the exit status would still be 0.
    if (o.jobs < 1) o.jobs = 1;
    return o;
}

struct Tally {
    std::mutex lock;
    long done = 0;
    long with_findings = 0;
    std::size_t output_bytes = 0;
    std::size_t sequences = 0;
    double longest = 0;
    std::map<std::string, long> endings;
    std::map<std::string, long> reached;
};

// The lock is held through the printing too, so that the lines of one session's report are not
// mixed with another's.
void report(const Options& o, const SessionPlan& plan, const SessionResult& r, Tally& tally) {
    std::lock_guard guard(tally.lock);
    ++tally.done;
    tally.output_bytes += r.output_bytes;
    tally.sequences += r.sequences;
    tally.longest = std::max(tally.longest, r.seconds);
    // The key pairs the ending asked for with the one that came, so one planned ending can fill
    // several rows of the summary.
    ++tally.endings[std::string(name_of(plan.ending)) + " -> " + r.ending];
    for (const std::string& what : r.reached) ++tally.reached[what];
    if (!r.findings.empty()) {
        ++tally.with_findings;
        std::printf("FINDING in session with seed %llu (%.1f s, %s):\n", static_cast<unsigned long long>(r.seed),
                    r.seconds, r.ending.c_str());
        for (const std::string& f : r.findings) std::printf("  - %s\n", f.c_str());
        std::printf("  reproduce: soak_sessions --seed %llu --sessions 1 --verbose\n%s",
                    static_cast<unsigned long long>(r.seed), describe(plan).c_str());
    } else if (!r.notes.empty()) {
        for (const std::string& n : r.notes)
            std::printf("note on seed %llu: %s\n", static_cast<unsigned long long>(r.seed), n.c_str());
    }
    // A session with findings has had its plan printed above already.
    if (r.findings.empty() && o.verbose) {
        std::printf("seed %llu clean (%.1f s, %s)\n%s", static_cast<unsigned long long>(r.seed), r.seconds,
                    r.ending.c_str(), describe(plan).c_str());
    }
    if (!o.dump.empty()) {
        // Named by seed alone, so running a seed again into the same directory replaces its file.
        const std::string path = o.dump + "/" + std::to_string(r.seed) + ".out";
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(r.output.data(), 1, r.output.size(), f);
            std::fclose(f);
        }
    }
    if (tally.done % 100 == 0) std::printf("... %ld sessions done\n", tally.done);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = read_options(argc, argv);
    std::printf("soak: %ld sessions, seeds %llu to %llu, %d at a time, against %s\n", o.sessions,
                static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.seed + o.sessions - 1),
                o.jobs, o.program.c_str());
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    Tally tally;
    std::atomic<long> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < o.jobs; ++j) {
        workers.emplace_back([&] {
            // Each index is handed out once, whichever worker is free. With 1000 sessions and 4
            // jobs the indices 0 to 999 are run, and each worker stops on drawing one of 1000 to
            // 1003.
            for (long i; (i = next++) < o.sessions;) {
                const SessionPlan plan = plan_session(o.seed + static_cast<std::uint64_t>(i));
                // The session runs while the arguments are evaluated, before report takes the
                // lock, so sessions overlap and only their reports wait.
                report(o, plan, run_session(plan, o.program, SoakLimits{}), tally);
            }
        });
    }
    // After the joins nothing else touches the tally, so the totals below are read without its
    // lock.
    for (std::thread& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("soak: %ld sessions in %.0f s (longest %.1f s), %ld with findings; %zu output bytes, %zu sequences\n",
                tally.done, seconds, tally.longest, tally.with_findings, tally.output_bytes, tally.sequences);
    std::printf("sessions by the ending asked for -> how they ended:\n");
    for (const auto& [ending, count] : tally.endings) std::printf("  %5ld  %s\n", count, ending.c_str());
    std::printf("sessions whose output showed:\n");
    for (const auto& [what, count] : tally.reached) std::printf("  %5ld  %s\n", count, what.c_str());
    return tally.with_findings == 0 ? 0 : 1;
}
