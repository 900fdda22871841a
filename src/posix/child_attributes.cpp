/*
 * Fills the spawn attributes that give a child default signal actions and an empty signal mask.
 */
#include "posix/child_attributes.h"

#include <csignal>

namespace dipcalc {

ChildAttributes::ChildAttributes(short more_flags) {
    posix_spawnattr_init(&attributes_);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    // Without these two flags, posix_spawn ignores both sets stored above.
    posix_spawnattr_setflags(&attributes_, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | more_flags));
}

}  // namespace dipcalc
