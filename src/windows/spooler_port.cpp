/*
 * Runs each print job as commands that the program's thread queues and one worker thread carries
 * out in order: begin, bytes, end. Of the spooler's calls, the program's thread makes only the one
 * for the default printer's name; the rest go through post. Failures come back the other way:
 * carry_out leaves job_failed, work turns it into failure, and the next write returns it. The
 * mutex guards the queue and the answers, and is not held during a spooler call.
 */
#include "windows/spooler_port.h"

#include <chrono>

namespace dipcalc {

bool SpoolerPort::open_job() {
    std::wstring printer;
    if (!shared_->spooler.default_printer(printer)) return false;
    unsigned start = 0;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        start = ++shared_->starts;
        // Set before the begin is posted, so the thread's answer finds its start already waiting;
        // the rising number keeps a late answer to start 1 from passing for one to start 2.
        shared_->waiting_start = start;
    }
    post({Command::Kind::begin, printer, {}, start});
    // Said at the key: such a printer would wait for a file name, then time out.
    return !told_it_makes_a_file(start);
}

bool SpoolerPort::told_it_makes_a_file(unsigned start) {
    Shared& s = *shared_;
    std::unique_lock<std::mutex> lock(s.mutex);
    const bool told = s.changed.wait_for(lock, std::chrono::milliseconds(describe_wait_ms),
                                         [&s, start] { return s.told_start == start; });
    // Cleared under the lock the wait ended with, so a word that the printer makes a file, coming
    // later, takes look_at's other branch and fails the job instead of going unseen.
    s.waiting_start = 0;
    return told && s.told_makes_a_file;
}

bool SpoolerPort::look_at(Shared& s, const std::wstring& printer, unsigned start) {
    PrinterDescription description;
    const bool file = s.spooler.describe(printer, description) && is_virtual_printer(description);
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (start == s.waiting_start) {
            s.told_start = start;
            s.told_makes_a_file = file;
        } else if (file) {
            // The echo began without the answer: what it sends cannot be printed.
            s.job_failed = true;
        }
    }
    s.changed.notify_all();
    return file;
}

std::optional<ErrorNumber> SpoolerPort::write(std::string_view bytes) noexcept {
    if (!bytes.empty()) {
        try {
            post({Command::Kind::bytes, {}, std::string(bytes)});
        } catch (...) {
            return ErrorNumber::device_fault;  // no memory for the queue, or no thread
        }
    }
    return failure_now();
}

void SpoolerPort::close_job() noexcept {
    try {
        post({Command::Kind::end, {}, {}});
    } catch (...) {
    }
}

// A timeout does not count here: failure_now sets failure alone, and failed is set only by the
// thread.
bool SpoolerPort::a_program_failed() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->failed;
}

std::optional<ErrorNumber> SpoolerPort::failure_now() {
    Shared& s = *shared_;
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.failure) return s.failure;
    // A spooler that takes nothing for a while is a device timeout.
    const bool work_waiting = s.busy || !s.queue.empty();
    // With waiting_since at 1000, a check at 2999 finds nothing and one at 3000 sets the timeout,
    // which later checks still return even if the spooler has moved on.
    if (work_waiting && s.clock.now_ms() - s.waiting_since >= printer_wait_ms) s.failure = ErrorNumber::device_timeout;
    return s.failure;
}

void SpoolerPort::post(Command command) {
    Shared& s = *shared_;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        // Only work that arrives at an idle port starts the clock; bytes added behind a stuck
        // command do not put off the timeout.
        if (!s.busy && s.queue.empty()) s.waiting_since = s.clock.now_ms();
        s.queue.push_back(std::move(command));
    }
    s.changed.notify_all();
    if (!thread_.joinable()) thread_ = std::thread([shared = shared_] { work(shared); });
}

void SpoolerPort::work(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    for (;;) {
        Command command;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.changed.wait(lock, [&s] { return !s.queue.empty(); });
            command = std::move(s.queue.front());
            s.queue.pop_front();
            if (command.kind == Command::Kind::quit) return;
            // Set in the same locked stretch as the pop, so finish cannot take the port for idle
            // while a command is in hand.
            s.busy = true;
        }
        carry_out(s, command);
        {
            const std::lock_guard<std::mutex> lock(s.mutex);
            s.busy = false;
            s.waiting_since = s.clock.now_ms();
            if (s.job_failed && !s.failed) {
                s.failed = true;
                s.failure = ErrorNumber::device_fault;
            }
        }
        s.changed.notify_all();
    }
}

void SpoolerPort::carry_out(Shared& s, const Command& command) {
    switch (command.kind) {
        case Command::Kind::begin:
            if (look_at(s, command.printer, command.start)) return;
            s.job_failed = !s.spooler.begin_raw_document(command.printer, s.job);
            if (s.job_failed) s.job = nullptr;
            return;
        case Command::Kind::bytes: {
            if (s.job == nullptr) return;
            std::size_t sent = 0;
            while (sent < command.bytes.size()) {
                DWORD written = 0;
                const DWORD size = static_cast<DWORD>(command.bytes.size() - sent);
                // Of 10 bytes with 4 taken, the next call offers the 6 from offset 4. A success
                // that took nothing counts as a failure, or the loop might not end.
                if (!s.spooler.write(s.job, command.bytes.data() + sent, size, written) || written == 0) {
                    s.job_failed = true;
                    return;
                }
                sent += written;
            }
            return;
        }
        case Command::Kind::end:
            if (s.job != nullptr && !s.spooler.end_document(s.job)) s.job_failed = true;
            s.job = nullptr;
            return;
        case Command::Kind::quit: return;
    }
}

void SpoolerPort::finish(int wait_ms) noexcept {
    if (!thread_.joinable()) return;
    Shared& s = *shared_;
    try {
        std::unique_lock<std::mutex> lock(s.mutex);
        const bool idle = s.changed.wait_for(lock, std::chrono::milliseconds(wait_ms),
                                             [&s] { return !s.busy && s.queue.empty(); });
        if (!idle) {
            // A spooler that does not answer is left behind, with the thread.
            lock.unlock();
            thread_.detach();
            return;
        }
        s.queue.push_back({Command::Kind::quit, {}, {}});
    } catch (...) {
        thread_.detach();
        return;
    }
    // The lock is released by now; the thread needs it to take the quit, and join returns only
    // after that.
    s.changed.notify_all();
    thread_.join();
}

}  // namespace dipcalc
