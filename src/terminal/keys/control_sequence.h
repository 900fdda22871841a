// The syntax of the sequences a terminal sends: CSI (Esc [) and SS3 (Esc O),
// each with optional private marker, parameters, intermediates and a final byte.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace dipcalc {

// Room for the parameters a terminal may send: xterm takes 32 and its own
// device-attributes reply has 12, mlterm's 11.
inline constexpr std::size_t max_sequence_length = 256;

struct ControlSequence {
    static constexpr std::size_t max_params = 32;
    static constexpr std::size_t max_subparams = 4;
    static constexpr int absent = -1;

    char introducer = '[';  // '[' for CSI, 'O' for SS3
    char marker = 0;        // '?', '<', '=', '>'; '[' for the Linux console's Esc [ [ X
    char final = 0;
    bool has_intermediates = false;
    bool malformed = false;  // too many or too large parameters
    std::size_t count = 0;   // parameter groups (separated by ';')
    // Sub-parameters (separated by ':'); `absent` where a field is empty.
    std::array<std::array<int, max_subparams>, max_params> params{};

    int param(std::size_t group, std::size_t sub = 0, int fallback = absent) const {
        if (group >= count) return fallback;
        const int v = params[group][sub];
        return v == absent ? fallback : v;
    }
};

struct SequenceScan {
    enum class Status : std::uint8_t {
        incomplete,  // every byte so far fits; more are needed
        complete,
        broken,      // a byte that cannot be part of a sequence ends it early; it is not used
        too_long,    // longer than max_sequence_length without a final byte
    };
    Status status = Status::incomplete;
    std::size_t length = 0;  // bytes of the body used (complete, broken: up to the breaking byte)
    ControlSequence sequence;
};

// Scans the body of a sequence, the bytes after Esc [ or Esc O.
SequenceScan scan_control_sequence(char introducer, std::string_view body);

}  // namespace dipcalc
