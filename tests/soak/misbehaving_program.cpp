// A stand-in for the program under soak that does one thing wrong, chosen by
// MISBEHAVE, so the soak's checks are seen to catch each fault. With no
// fault it behaves: raw mode, a little well-formed drawing, the keys echoed,
// and on "4" the terminal given back and exit 0.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

termios saved;

void say(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void give_back() {
    say("\x1b[0m\x1b[?25h");
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

// Hung up: the terminal given back from the handler, as a behaving program does.
void hung_up(int) {
    give_back();
    _exit(129);
}

}  // namespace

int main() {
    const char* chosen = std::getenv("MISBEHAVE");
    const std::string_view fault = chosen != nullptr ? chosen : "";
    tcgetattr(STDIN_FILENO, &saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    signal(SIGHUP, fault == "hang" || fault == "spin_when_gone" ? SIG_IGN : hung_up);

    say("\x1b[H\x1b[2J\x1b[?25l\x1b[97;44mDRAWN\x1b[0m\r\n\x1b[?25h");
    if (fault == "raw_control") say("a\tb");
    if (fault == "bad_utf8") say("\xC3(");
    if (fault == "unknown_sequence") say("\x1b]0;title\x07");
    if (fault == "broken_sequence") say("\x1b[1;\x05m");
    if (fault == "sanitizer_report") say("==1==ERROR: AddressSanitizer: heap-use-after-free\r\n");
    if (fault == "hang" || fault == "stop_reading") {
        for (;;) pause();
    }

    char key;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, &key, 1);
        if (n <= 0) {
            if (fault == "spin_when_gone") continue;
            give_back();
            return 129;
        }
        if (fault == "crash") std::abort();  // not SIGSEGV: a sanitizer build would report that itself
        if (key == '4') break;
        if (key >= 0x20 && key < 0x7F) say(std::string_view(&key, 1));
    }
    if (fault == "leave_raw") return 0;
    give_back();
    if (fault == "exit_status") return 3;
    if (fault == "cursor_left_hidden") say("\x1b[?25l");
    return 0;
}
