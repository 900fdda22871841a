// The printer echo's jobs through the print spooler: one raw text document
// on the default printer from switching the echo on to switching it off.
// The program never waits for the spooler: a thread of this port's own
// begins, writes and ends the documents, fed through a queue; what fails
// there is kept for the next check. No default printer is the same failure
// as a missing printer program on a POSIX system: the echo cannot start;
// so is a default printer that makes a file (windows/virtual_printers), as
// the thread finds it: the start waits for that at most describe_wait_ms,
// and a printer found to make a file later fails its job. A write that the
// spooler has not taken within printer_wait_ms is a device timeout.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "numerics/error_number.h"
#include "terminal/output/printer_echo.h"
#include "windows/console_api.h"
#include "windows/print_spooler.h"

namespace dipcalc {

class SpoolerPort final : public PrinterPort {
public:
    static constexpr unsigned long long printer_wait_ms = 2000;
    // How long the start waits to learn whether the printer makes a file: a
    // local spooler says at once, a network printer out of reach not at all.
    static constexpr int describe_wait_ms = 500;

    SpoolerPort(PrintSpooler& spooler, ConsoleApi& clock) : shared_(std::make_shared<Shared>(spooler, clock)) {}
    // What is still queued gets a moment to reach the spooler.
    ~SpoolerPort() { finish(static_cast<int>(printer_wait_ms)); }
    SpoolerPort(const SpoolerPort&) = delete;
    SpoolerPort& operator=(const SpoolerPort&) = delete;

    // Starts a job on the default printer; false when there is none, or it
    // is a virtual one.
    bool open_job() override;
    // Hands the bytes to the job: the failure of the jobs so far, if any.
    std::optional<ErrorNumber> write(std::string_view bytes) noexcept override;
    // Ends the open job.
    void close_job() noexcept override;
    // Whether a job has failed so far (begun, written or ended).
    bool a_program_failed() override;
    // At the end of the program: waits at most wait_ms for the spooler to
    // take what is queued, then leaves it.
    void finish(int wait_ms) noexcept;

private:
    struct Command {
        enum class Kind : std::uint8_t { begin, bytes, end, quit } kind;
        std::wstring printer;
        std::string bytes;
        unsigned start = 0;  // a begin's: the start that asked for it
    };
    // What the port and its thread share; the thread holds it too, so that a
    // thread left behind with a spooler that does not answer outlives the port.
    struct Shared {
        Shared(PrintSpooler& s, ConsoleApi& c) : spooler(s), clock(c) {}
        PrintSpooler& spooler;
        ConsoleApi& clock;
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Command> queue;
        bool busy = false;                     // the thread is carrying out a command
        unsigned long long waiting_since = 0;  // when the queue last moved with work in it
        bool failed = false;
        std::optional<ErrorNumber> failure;
        // The starts so far; the one whose open_job waits for the thread's
        // word on its printer (0: none), and the last start that word was for.
        // A word for a start that no longer waits is no answer to a later one.
        unsigned starts = 0;
        unsigned waiting_start = 0;
        unsigned told_start = 0;
        bool told_makes_a_file = false;
        // The thread's own.
        HANDLE job = nullptr;
        bool job_failed = false;
    };
    void post(Command command);
    static void work(const std::shared_ptr<Shared>& shared);
    static void carry_out(Shared& shared, const Command& command);
    // The thread's word on the printer of the given start, or when it is
    // not there within describe_wait_ms, not waited for.
    bool told_it_makes_a_file(unsigned start);
    // Told by the thread: whether the printer makes a file, so no job begins.
    static bool look_at(Shared& shared, const std::wstring& printer, unsigned start);
    std::optional<ErrorNumber> failure_now();

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace dipcalc
