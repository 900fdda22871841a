// What a host gives the full-wave check: the NEC-2 engine (nec2c) run on
// one deck, its output file's text handed back. Everything else (the decks,
// the searches, the reading of the output, the report) is this folder's, so
// the same code decides in every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dipcalc {

// The most of nec2c's output file a host reads: the longest deck the check
// writes gives well under a megabyte, so a larger file is not nec2c's
// answer, and reading it on would only fill memory.
constexpr std::size_t most_nec_output_bytes = std::size_t{64} << 20;
constexpr const char* oversized_nec_output_text = "nec2c's output is over 64 MiB";

struct NecReply {
    enum class Status : std::uint8_t {
        ok,           // text: the output file nec2c wrote
        missing,      // no engine to run; text: how to get one
        failed,       // it exited non-zero, was killed or wrote nothing; text: a few words why
        timed_out,    // it ran past the host's bound and was killed
        interrupted,  // the user broke off (Ctrl+C) while it ran
    };
    Status status = Status::ok;
    std::string text;
};

class NecEngine {
public:
    virtual ~NecEngine() = default;
    // Runs nec2c on `deck` (the cards, one per line) and returns its output
    // file, or why there is none.
    virtual NecReply run(std::string_view deck) = 0;
};

}  // namespace dipcalc
