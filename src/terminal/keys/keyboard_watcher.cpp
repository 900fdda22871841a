#include "terminal/keys/keyboard_watcher.h"

namespace dipcalc {

namespace {

// What a key is to the watcher. A PC keyboard makes Break as Ctrl with the
// Pause/Break key (also Ctrl+Scroll Lock), and Pause as the Pause key (also
// Ctrl+Num Lock).
enum class Role : std::uint8_t { break_key, pause_key, printer_echo, modifier, lock, insert, other };

Role role_of(const KeyEvent& key) {
    if (key.kind != KeyEvent::Kind::named) return Role::other;
    const bool ctrl = key.mods & mod_ctrl;
    switch (key.key) {
        case NamedKey::break_key: return ctrl ? Role::break_key : Role::other;
        case NamedKey::pause: return ctrl ? Role::break_key : Role::pause_key;
        case NamedKey::scroll_lock: return ctrl ? Role::break_key : Role::lock;
        case NamedKey::num_lock: return ctrl ? Role::pause_key : Role::lock;
        case NamedKey::caps_lock: return Role::lock;
        case NamedKey::print_screen: return ctrl ? Role::printer_echo : Role::other;
        case NamedKey::shift: case NamedKey::ctrl: case NamedKey::alt: return Role::modifier;
        case NamedKey::insert: return Role::insert;
        default: return Role::other;
    }
}

}  // namespace

KeyboardWatcher::Seen KeyboardWatcher::see(const KeyEvent& key) {
    using enum Verdict;
    if (key.kind == KeyEvent::Kind::end_of_input) return {pass_on, std::nullopt};
    const Role role = role_of(key);
    if (pause_mode_ && !pause_ending_) {
        // A paused program stands still until a key other than a shift or
        // lock key (or Insert, a shift state on a PC); that key only ends the
        // pause. Ctrl+Break too: it ends the pause, and a second one breaks.
        if (role == Role::modifier || role == Role::lock || role == Role::insert) return {consumed, std::nullopt};
        pause_ending_ = true;
        return {consumed, Request::pause_toggle};
    }
    const bool alt = key.mods & mod_alt;
    switch (role) {
        case Role::break_key: return {consumed, alt ? std::nullopt : std::optional{Request::break_key}};
        case Role::pause_key: return {consumed, alt ? std::nullopt : std::optional{Request::pause_toggle}};
        case Role::printer_echo: return {pass_on, Request::printer_echo_toggle};
        // Shift, Ctrl, Alt and the lock keys alone never become typed input.
        case Role::modifier: case Role::lock: return {consumed, std::nullopt};
        case Role::insert: case Role::other: break;
    }
    // Print Screen without Ctrl, like the Pause key with Alt, types nothing.
    if (key.kind == KeyEvent::Kind::named && key.key == NamedKey::print_screen) return {consumed, std::nullopt};
    return {pass_on, std::nullopt};
}

}  // namespace dipcalc
