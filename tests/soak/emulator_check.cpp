/*
 * Feeds output bytes to libvterm and keeps a readable note of whatever its state layer does not
 * know. While feed() runs, the emulator calls the static functions of EmulatorFallbacks, which get
 * the EmulatorCheck back through the user pointer and either note the item or handle a kitty
 * keyboard sequence themselves. Answers gather in replies_ from two sources, libvterm's own output
 * buffer and the kitty answers made here, and take_replies() hands them over together.
 */
#include "soak/emulator_check.h"

#include <vterm.h>

#include <cstdio>
#include <stdexcept>

#include "soak/stream_grammar.h"

namespace dipcalc::soak {

namespace {

constexpr std::size_t notes_kept = 50;

std::string csi_text(const char* leader, const long args[], int argcount, const char* intermed, char command) {
    std::string text = "\\e[";
    if (leader != nullptr) text += leader;
    for (int i = 0; i < argcount; ++i) {
        if (i > 0) text += ';';
        // A parameter left out stays empty between its semicolons, so a missing first one followed
        // by 5 shows as \e[;5H and not as \e[0;5H.
        if (!CSI_ARG_IS_MISSING(args[i])) text += std::to_string(CSI_ARG(args[i]));
    }
    if (intermed != nullptr) text += intermed;
    text += command;
    return text;
}

long first_arg(const long args[], int argcount, long otherwise) {
    if (argcount < 1 || CSI_ARG_IS_MISSING(args[0])) return otherwise;
    return CSI_ARG(args[0]);
}

}  // namespace

struct EmulatorFallbacks {
    static int control(unsigned char byte, void* user) {
        char text[48];
        std::snprintf(text, sizeof text, "control byte 0x%02X", unsigned{byte});
        static_cast<EmulatorCheck*>(user)->note(text);
        return 1;
    }
    static int escape(const char* bytes, size_t len, void* user) {
        static_cast<EmulatorCheck*>(user)->note("escape sequence \\e" + escaped(std::string_view(bytes, len)));
        return 1;
    }
    static int csi(const char* leader, const long args[], int argcount, const char* intermed, char command,
                   void* user) {
        auto* self = static_cast<EmulatorCheck*>(user);
        const std::string lead = leader != nullptr ? leader : "";
        const bool plain = intermed == nullptr || *intermed == 0;
        if (command == 'u' && plain && lead.size() == 1) {
            switch (lead[0]) {
                case '?':
                    if (self->answer_kitty_) {
                        // What libvterm has queued so far is drained first, so the answer to an
                        // earlier query stays ahead of this one. Without it, ESC[c followed by
                        // ESC[?u would be answered in the wrong order.
                        self->collect_replies();
                        const int flags = self->kitty_flags_.empty() ? 0 : self->kitty_flags_.back();
                        self->replies_ += "\x1b[?" + std::to_string(flags) + "u";
                    }
                    return 1;
                case '>': self->kitty_flags_.push_back(static_cast<int>(first_arg(args, argcount, 0))); return 1;
                case '<':
                    // With no count given, one entry is popped; a count larger than the stack
                    // stops at the empty stack.
                    for (long n = first_arg(args, argcount, 1); n > 0 && !self->kitty_flags_.empty(); --n)
                        self->kitty_flags_.pop_back();
                    return 1;
                // Accepted without touching kitty_flags_, so a later query still reports the flags
                // last pushed.
                case '=': return 1;
                default: break;
            }
        }
        self->note("control sequence " + csi_text(leader, args, argcount, intermed, command));
        return 1;
    }
    static int osc(const char* command, size_t len, void* user) {
        static_cast<EmulatorCheck*>(user)->note("operating-system command " +
                                                escaped(std::string_view(command, len)));
        return 1;
    }
    static int dcs(const char* command, size_t len, void* user) {
        static_cast<EmulatorCheck*>(user)->note("device-control string " + escaped(std::string_view(command, len)));
        return 1;
    }
};

namespace {
// The slots go by position. The emulator is given the table's address, so the table must outlive
// it.
const VTermParserCallbacks fallbacks = {
    nullptr, &EmulatorFallbacks::control, &EmulatorFallbacks::escape, &EmulatorFallbacks::csi,
    &EmulatorFallbacks::osc, &EmulatorFallbacks::dcs, nullptr,
};
}  // namespace

EmulatorCheck::EmulatorCheck(int rows, int cols) {
    vt_ = vterm_new(rows, cols);
    if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt_, 1);
    state_ = vterm_obtain_state(vt_);
    vterm_state_set_unrecognised_fallbacks(state_, &fallbacks, this);
    vterm_state_reset(state_, 1);
}

EmulatorCheck::~EmulatorCheck() { vterm_free(vt_); }

void EmulatorCheck::note(std::string what) {
    // Notes past the first 50 are dropped, which bounds the memory of a long run; a full list
    // means 50 or more.
    if (unrecognised_.size() < notes_kept) unrecognised_.push_back(std::move(what));
}

void EmulatorCheck::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t taken = vterm_input_write(vt_, bytes.data(), bytes.size());
        // Without progress the same bytes would be offered for ever, so the rest is given up.
        if (taken == 0) break;
        bytes.remove_prefix(taken);
    }
}

void EmulatorCheck::resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

void EmulatorCheck::collect_replies() {
    char buffer[256];
    for (size_t n; (n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0;) replies_.append(buffer, n);
}

std::string EmulatorCheck::take_replies() {
    collect_replies();
    std::string out;
    out.swap(replies_);
    return out;
}

}  // namespace dipcalc::soak
