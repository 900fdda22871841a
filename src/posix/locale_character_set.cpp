#include "posix/locale_character_set.h"

#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

#include <strings.h>

namespace dipcalc {

namespace {

bool names_utf8(const char* codeset) {
    return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

// Each byte as the locale reads it alone; a byte that only starts a longer
// character means the set is not one byte per character.
bool read_one_byte_set(CharacterSet& set) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        mbstate_t state{};
        wchar_t wc = 0;
        const std::size_t n = mbrtowc(&wc, &byte, 1, &state);
        if (n == static_cast<std::size_t>(-2)) return false;
        // Control characters (the C1 range of ISO-8859) are no text.
        if (n == 1 && wc >= 0xA0) set.characters[static_cast<std::size_t>(b)] = static_cast<char32_t>(wc);
    }
    return true;
}

}  // namespace

CharacterSet locale_character_set() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return CharacterSet::ascii();
    CharacterSet set = CharacterSet::ascii();
    if (names_utf8(nl_langinfo_l(CODESET, locale))) {
        set = CharacterSet{};
    } else {
        const locale_t previous = uselocale(locale);
        if (!read_one_byte_set(set)) set = CharacterSet::ascii();
        uselocale(previous);
    }
    freelocale(locale);
    return set;
}

}  // namespace dipcalc
