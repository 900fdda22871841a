/*
 * Passes raw bytes through the key decoder and hands each decoded item to the keyboard input,
 * while replies to terminal queries stay here for the host to look up. A host sleeps no longer
 * than the wait limit and then feeds what it read, even nothing, so that overdue input gets
 * resolved.
 */
#include "terminal/keys/byte_keyboard.h"

#include <algorithm>

namespace dipcalc {

int ByteKeyboard::wait_limit(int wanted_ms, ClockMs now) const {
    const auto deadline = decoder_.deadline();
    if (!deadline) return wanted_ms;
    // A deadline already past gives 0, so the host polls instead of waiting.
    const int until = static_cast<int>(std::max<ClockMs>(0, *deadline - now));
    // A negative wish means no limit; taken into the minimum it would win and hide the deadline.
    return wanted_ms < 0 ? until : std::min(wanted_ms, until);
}

void ByteKeyboard::feed(std::string_view bytes, ClockMs now, bool piece_ended) {
    decoded_.clear();
    if (!bytes.empty()) decoder_.feed(bytes, now, decoded_);
    if (const auto deadline = decoder_.deadline()) {
        // Moves the clock forward to the deadline: with one at 1050 and now at 1000, the decoder
        // is ticked at 1050 and takes the wait as over.
        if (piece_ended) decoder_.tick(std::max(now, *deadline), decoded_);
        else if (*deadline <= now) decoder_.tick(now, decoded_);
    }
    for (const DecodedInput& item : decoded_) deliver(item);
}

std::optional<std::uint32_t> ByteKeyboard::palette_entry(int index) const {
    std::optional<std::uint32_t> rgb;
    // No early exit, so a later reply for the same index overrides an earlier one.
    for (const DecodedInput& reply : palette_replies_)
        if (reply.value == index) rgb = reply.rgb;
    return rgb;
}

void ByteKeyboard::deliver(const DecodedInput& item) {
    switch (item.kind) {
        case DecodedInput::Kind::key: input_.press(item.key); break;
        case DecodedInput::Kind::unmappable_character: input_.character_without_glyph(); break;
        case DecodedInput::Kind::paste_begin: input_.begin_paste(); break;
        case DecodedInput::Kind::paste_end: input_.end_paste(); break;
        case DecodedInput::Kind::kitty_flags_reply: break;  // the decoder keeps it: it reads F1 by it
        case DecodedInput::Kind::device_attributes_reply: device_attributes_reply_ = true; break;
        case DecodedInput::Kind::palette_colour_reply:
            // A handful are asked for; more that nobody asked for are not kept.
            if (palette_replies_.size() < 16) palette_replies_.push_back(item);
            break;
    }
}

}  // namespace dipcalc
