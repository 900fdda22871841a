/*
 * Splits the bytes after a sequence's introducer into marker, parameters, intermediates and final
 * byte, without giving them a meaning. The scan keeps no state between calls: an incomplete result
 * means the caller scans again from the start once more bytes have come. Parameters are parsed
 * only when the final byte is there.
 */
#include "terminal/keys/control_sequence.h"

#include <cstdint>

namespace dipcalc {

namespace {

constexpr bool is_parameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool is_intermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
constexpr bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
constexpr bool is_marker(std::uint8_t b) { return b >= 0x3C && b <= 0x3F; }

constexpr int max_value = 9'999'999;

void parse_parameters(std::string_view text, ControlSequence& seq) {
    // Absent differs from a typed 0, so empty fields can take the caller's fallback. For 1;;3 the
    // count is 3 and the middle group stays absent.
    for (auto& group : seq.params) group.fill(ControlSequence::absent);
    if (text.empty()) return;
    std::size_t group = 0, sub = 0;
    seq.count = 1;
    for (const char c : text) {
        if (c == ';' || c == ':') {
            if (c == ';') {
                sub = 0;
                // The group is checked before it is used as an index, and the count stays at the
                // maximum.
                if (++group >= ControlSequence::max_params) { seq.malformed = true; return; }
                seq.count = group + 1;
            } else if (++sub >= ControlSequence::max_subparams) {
                seq.malformed = true;
                return;
            }
            continue;
        }
        if (c < '0' || c > '9') { seq.malformed = true; return; }  // a marker byte after the start
        int& v = seq.params[group][sub];
        v = (v == ControlSequence::absent ? 0 : v) * 10 + (c - '0');
        // Checked after each digit, so the next step reaches at most 99,999,999 and the int cannot
        // overflow.
        if (v > max_value) { seq.malformed = true; return; }
    }
}

}  // namespace

SequenceScan scan_control_sequence(char introducer, std::string_view body) {
    SequenceScan scan;
    scan.sequence.introducer = introducer;
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(body[i]); };
    std::size_t i = 0;

    // The Linux console's function keys: Esc [ [ and one letter.
    if (introducer == '[' && !body.empty() && body[0] == '[') {
        // Set before the length check, so that the caller can tell an unfinished Esc [ [ from a
        // bare Esc [, both of length 0.
        scan.sequence.marker = '[';
        if (body.size() < 2) return scan;
        if (!is_final(at(1))) return {SequenceScan::Status::broken, 1, scan.sequence};
        scan.sequence.final = body[1];
        return {SequenceScan::Status::complete, 2, scan.sequence};
    }
    if (introducer == '[' && i < body.size() && is_marker(at(i))) scan.sequence.marker = body[i++];
    const std::size_t params_start = i;
    while (i < body.size() && is_parameter(at(i))) ++i;
    const std::string_view params = body.substr(params_start, i - params_start);
    // rxvt ends Shift-modified keys with '$', an intermediate byte elsewhere.
    const bool rxvt_shift = introducer == '[' && scan.sequence.marker == 0 && i < body.size() && body[i] == '$';
    // The dollar sign is left in place here and becomes the final byte below. With a private
    // marker it still counts as an intermediate.
    if (!rxvt_shift) {
        while (i < body.size() && is_intermediate(at(i))) {
            scan.sequence.has_intermediates = true;
            ++i;
        }
    }
    // Too long is decided on the bytes scanned, never on where a read ended,
    // so a long sequence decodes the same whole or in pieces.
    if (i > max_sequence_length) {
        scan.status = SequenceScan::Status::too_long;
        scan.length = i;
        return scan;
    }
    if (i >= body.size()) {
        scan.length = i;
        return scan;
    }
    if (!rxvt_shift && !is_final(at(i))) {
        scan.status = SequenceScan::Status::broken;
        // The breaking byte is not counted, so the caller can decode it afresh.
        scan.length = i;
        return scan;
    }
    scan.sequence.final = body[i];
    // Malformed parameters still leave the scan complete, with its full length, so the sequence is
    // consumed as a whole.
    parse_parameters(params, scan.sequence);
    scan.status = SequenceScan::Status::complete;
    // For the body 1;5A this is 4, final byte included; the Esc and the introducer are not
    // counted.
    scan.length = i + 1;
    return scan;
}

}  // namespace dipcalc
