// The key decoder on arbitrary byte streams: the same bytes give the same
// items whether they arrive whole, one byte at a time or split anywhere;
// nothing stays pending once its timeout has passed, and nothing is
// resolved before it; a character typed as UTF-8 never comes out as a
// control byte, and a pasted one comes out as it does when typed.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "terminal/keys/control_sequence.h"
#include "terminal/keys/key_decoder.h"

using namespace dipcalc;
using fuzz::escaped;
using fuzz::require;

namespace {

using Items = std::vector<DecodedInput>;
constexpr ClockMs later = 1'000'000;

// Feeds the pieces at one moment, then lets every timeout pass.
Items decode(std::string_view bytes, const std::vector<std::size_t>& cuts) {
    KeyDecoder decoder;
    Items items;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        decoder.feed(bytes.substr(from, cut - from), 0, items);
        from = cut;
    }
    decoder.feed(bytes.substr(from), 0, items);
    decoder.tick(later, items);
    require(!decoder.deadline(), "nothing stays pending once every timeout has passed",
            [&] { return escaped(bytes); });
    return items;
}

std::string shown(const Items& items) {
    std::string s;
    for (const auto& i : items) {
        s += std::to_string(static_cast<int>(i.kind)) + ":" + std::to_string(i.key.byte) + "/" +
             std::to_string(static_cast<int>(i.key.key)) + "/" + std::to_string(i.key.mods) + " ";
    }
    return s;
}

void require_same(const Items& whole, const Items& split, std::string_view bytes, const std::string& how) {
    require(whole == split, "the same items whether the bytes come whole or split", [&] {
        return escaped(bytes) + " " + how + "\n  whole: " + shown(whole) + "\n  split: " + shown(split);
    });
}

// Split points drawn from the input itself, so that libFuzzer can steer them.
std::vector<std::size_t> cuts_from(std::string_view bytes) {
    std::vector<std::size_t> cuts;
    std::uint32_t state = 2166136261u;
    for (const char c : bytes) state = (state ^ static_cast<std::uint8_t>(c)) * 16777619u;
    for (std::size_t at = 0; !bytes.empty();) {
        state = state * 1103515245u + 12345u;
        at += 1 + (state >> 16) % 7;
        if (at >= bytes.size()) break;
        cuts.push_back(at);
    }
    return cuts;
}

// Time passing between pieces: whatever the decoder resolves early must be
// right, and it must resolve nothing before its deadline.
void decode_over_time(std::string_view bytes) {
    KeyDecoder decoder;
    Items items;
    ClockMs now = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b % 5 != 0 && i + 1 < bytes.size()) continue;
        decoder.feed(bytes.substr(from, i + 1 - from), now, items);
        from = i + 1;
        if (const auto due = decoder.deadline()) {
            const std::size_t before = items.size();
            decoder.tick(*due - 1, items);
            require(items.size() == before, "nothing is resolved before its deadline",
                    [&] { return escaped(bytes); });
        }
        now += b % 40;
    }
    decoder.tick(now + later, items);
    require(!decoder.deadline(), "nothing stays pending after the last timeout",
            [&] { return escaped(bytes); });
}

// Typed characters only: every control byte and Esc taken out.
std::string characters_only(std::string_view bytes) {
    std::string s;
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x20 && b != 0x7F) s += c;
    }
    return s;
}

void check_characters(std::string_view text) {
    const Items typed = decode(text, {});
    std::string ascii;
    std::size_t high_items = 0;
    for (const auto& item : typed) {
        if (item.kind == DecodedInput::Kind::unmappable_character) {
            ++high_items;
            continue;
        }
        require(item.kind == DecodedInput::Kind::key && item.key.kind == KeyEvent::Kind::byte &&
                    item.key.mods == mod_none,
                "typed characters give plain character keys",
                [&] { return escaped(text) + " " + shown(typed); });
        const std::uint8_t b = item.key.byte;
        require(b >= 0x20 && b != 0x7F, "a typed character never comes out as a control byte",
                [&] { return escaped(text) + " " + shown(typed); });
        if (b < 0x80)
            ascii += static_cast<char>(b);
        else
            ++high_items;
    }
    std::string expected_ascii;
    std::size_t high_bytes = 0;
    for (const char c : text) {
        if (static_cast<std::uint8_t>(c) < 0x80)
            expected_ascii += c;
        else
            ++high_bytes;
    }
    require(ascii == expected_ascii, "every ASCII character comes through, in order, even beside bad UTF-8",
            [&] { return escaped(text) + " " + shown(typed); });
    require(high_items <= high_bytes, "at most one item for each byte of a UTF-8 character",
            [&] { return escaped(text); });

    // Pasted, the same characters give the same keys between the markers.
    const Items pasted = decode("\x1b[200~" + std::string(text) + "\x1b[201~", {});
    require(pasted.size() == typed.size() + 2 && pasted.front().kind == DecodedInput::Kind::paste_begin &&
                pasted.back().kind == DecodedInput::Kind::paste_end &&
                std::equal(typed.begin(), typed.end(), pasted.begin() + 1),
            "pasted characters come out as typed ones",
            [&] { return escaped(text) + "\n  typed: " + shown(typed) + "\n  pasted: " + shown(pasted); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::as_text(data, size);
    decode_over_time(bytes);
    check_characters(characters_only(bytes));

    const Items whole = decode(bytes, {});
    std::vector<std::size_t> every_byte;
    for (std::size_t i = 1; i < bytes.size(); ++i) every_byte.push_back(i);
    require_same(whole, decode(bytes, every_byte), bytes, "one byte at a time");
    require_same(whole, decode(bytes, cuts_from(bytes)), bytes, "in pieces");
    if (bytes.size() <= 48) {
        for (std::size_t at = 1; at < bytes.size(); ++at)
            require_same(whole, decode(bytes, {at}), bytes, "split at " + std::to_string(at));
    }
    return 0;
}
