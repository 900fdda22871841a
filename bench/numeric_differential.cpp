// Both formulas against the MPFR reference over 10,000,000 seeded random
// cases of each (DIPCALC_DIFFERENTIAL_CASES sets another count,
// DIPCALC_DIFFERENTIAL_SEED the seed, DIPCALC_BENCH_THREADS the threads).
// Prints the number of differences, the first ones, and the time taken.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/numeric.h"
#include "differential/formula_comparison.h"

using dipcalc::differential::case_count;

int main() {
    const std::uint64_t total = case_count("DIPCALC_DIFFERENTIAL_CASES", 10000000);
    const std::uint64_t seed = case_count("DIPCALC_DIFFERENTIAL_SEED", 20240601);
    // hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps the
    // divisions by `threads` below from dividing by zero.
    const unsigned threads = static_cast<unsigned>(std::max<std::uint64_t>(
        1, case_count("DIPCALC_BENCH_THREADS", std::min(8u, std::thread::hardware_concurrency()))));

    // Guards the printing, `shown` and both totals, which all workers share.
    std::mutex output;
    std::uint64_t differences = 0;
    std::uint64_t cases = 0;
    int shown = 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // The first total % threads workers take one case more, so the shares add up to
            // `total`: 10 cases on 4 threads give 3, 3, 2, 2.
            const std::uint64_t share = total / threads + (t < total % threads ? 1 : 0);
            // Each worker has its own seed, so repeating a run takes the same thread count as well
            // as the same seed and total.
            const auto tally = dipcalc::differential::run_cases(
                seed + t, share, [&](const std::string& d) {
                    const std::lock_guard<std::mutex> lock(output);
                    if (++shown <= 20) std::printf("difference: %s\n", d.c_str());
                });
            // Taken only after run_cases has returned: the callback locks the same mutex, which is
            // not recursive, so holding it across the call would deadlock.
            const std::lock_guard<std::mutex> lock(output);
            differences += tally.differences;
            cases += tally.cases;
        });
    }
    // The totals are read without the lock below, which is sound only once every worker has ended.
    for (auto& w : workers) w.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("numeric differential: %llu cases of each formula (seeds %llu to %llu), "
                "%llu differences, %.1f s on %u threads\n",
                static_cast<unsigned long long>(cases), static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed + threads - 1),
                static_cast<unsigned long long>(differences), seconds, threads);
    return differences == 0 ? 0 : 1;
}
