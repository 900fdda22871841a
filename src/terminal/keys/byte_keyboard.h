// A keyboard that arrives as bytes (a terminal's, the page's terminal's):
// the bytes go through the key decoder, and what it finds goes to the
// keyboard input; the replies to the terminal's queries are kept for the
// host that asked. The Windows console, whose keys come as key records,
// hands them to the keyboard input without this layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "terminal/keys/key_decoder.h"
#include "terminal/keys/keyboard_input.h"

namespace dipcalc {

class ByteKeyboard {
public:
    explicit ByteKeyboard(KeyboardInput& input) : input_(input) {}

    // How long a host may wait for more bytes: `wanted_ms` (-1: no limit),
    // shortened so that a pending lone Esc, or a paste whose end marker does
    // not come, is resolved in time.
    int wait_limit(int wanted_ms, ClockMs now) const;
    // Bytes read at `now` (none: only time has passed). `piece_ended`: the
    // bytes end what one key or one paste sent, so what is pending (a lone
    // Esc) is resolved at once instead of after its timeout.
    void feed(std::string_view bytes, ClockMs now, bool piece_ended = false);

    KeyDecoder& decoder() { return decoder_; }
    const KeyDecoder& decoder() const { return decoder_; }
    bool kitty_flags_replied() const { return decoder_.kitty_flags_replied(); }
    bool device_attributes_replied() const { return device_attributes_reply_; }
    // A palette entry the terminal reported (0xRRGGBB).
    std::optional<std::uint32_t> palette_entry(int index) const;

private:
    void deliver(const DecodedInput& item);

    KeyboardInput& input_;
    KeyDecoder decoder_;
    std::vector<DecodedInput> decoded_;
    bool device_attributes_reply_ = false;
    std::vector<DecodedInput> palette_replies_;  // the last one of an index counts
};

}  // namespace dipcalc
