// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), read
// without changing the program's own locale.
#pragma once

#include "console/character_set.h"

namespace dipcalc {

// UTF-8 when the locale's codeset is UTF-8; a one-byte set as the locale
// maps its bytes otherwise; plain ASCII for a locale that cannot be loaded
// (as the C library itself then falls back to the C locale) and for the
// sets of several bytes per character other than UTF-8.
CharacterSet locale_character_set();

}  // namespace dipcalc
