// The bits of one trivially copyable type read as another of the same size.
// Some standard libraries the program is built with (emscripten's libc++ 13)
// have no std::bit_cast.
#pragma once

#include <cstring>
#include <type_traits>

namespace dipcalc {

template <class To, class From>
To bit_cast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace dipcalc
