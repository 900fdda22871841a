// What the fuzz targets share: a broken invariant aborts with a message, so
// libFuzzer keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

// For the fuzzers' own checking loops: their branches are not the code under
// test, and counting them costs more than the checks.
#define DIPCALC_NOT_FUZZED __attribute__((no_sanitize("coverage")))

namespace dipcalc::fuzz {

[[noreturn]] inline void broken(const char* invariant, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
    std::abort();
}

// The detail is text, or a function that makes it only when the invariant is
// broken (the checks run in the hot loop of the fuzzer).
template <class Detail = std::string>
void require(bool holds, const char* invariant, Detail&& detail = {}) {
    if (holds) return;
    if constexpr (std::is_invocable_v<Detail>) {
        broken(invariant, detail());
    } else {
        broken(invariant, std::string(detail));
    }
}

// Bytes shown as C escapes, for the messages.
inline std::string escaped(std::string_view bytes) {
    std::string s = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
            s += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            s += hex;
        }
    }
    return s + "\"";
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace dipcalc::fuzz
