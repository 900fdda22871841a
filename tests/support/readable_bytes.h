// Bytes shown readably in a test's message: Esc as \e, a backslash doubled,
// any other byte outside printable ASCII in hex (\x1B).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace dipcalc::testing {

inline std::string escaped(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x1B) {
            out += "\\e";
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned{byte});
            out += hex;
        }
    }
    return out;
}

}  // namespace dipcalc::testing
