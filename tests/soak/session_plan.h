// One soak session, drawn from its seed alone: the terminal it starts on,
// what the terminal answers, the actions (keys typed whole or byte by byte,
// pauses, resizes, SIGWINCH storms, a job stopped and continued) and how the
// session is ended. The same
// seed gives the same plan, so a finding is reproduced from its seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dipcalc::soak {

// slow_kitty: as kitty, its replies sent a byte at a time, 30 ms apart (a
// serial line, a far ssh link).
enum class Replies { none, emulator, kitty, slow_kitty };

struct Action {
    // stop_continue: a stop from outside (SIGTSTP, or the SIGTTIN and SIGTTOU
    // a program in the background gets, by stop_signal), then SIGCONT
    // `millis` later.
    // answer: what the screen asks answered sensibly, `count` at a menu.
    enum class Kind { type, pause, wait_quiet, resize, winch_storm, stop_continue, answer };
    Kind kind = Kind::type;
    std::string bytes;   // type: the bytes
    bool split = false;  // type: one write per byte, with the output read between
    int millis = 0;      // pause, stop_continue; for a split type, the pause between the pieces
    int rows = 0;        // resize
    int cols = 0;
    int count = 0;       // winch_storm: this many SIGWINCH, the size changed among them;
                         // answer: the menu answer
};

// The pause between the pieces of a split type: its own, shortened so that
// the pauses of one action come to at most split_pauses_bound (the program
// answers a byte in well under a millisecond; a terminal string of
// thousands of bytes 30 ms apart would take minutes and end the session as
// over its limit).
inline constexpr int split_pauses_bound_ms = 1000;
int split_pause_ms(const Action& action);

// The stop signal of a stop_continue action, drawn from its pause so that
// plans stay what they were.
int stop_signal(const Action& action);
const char* stop_signal_name(const Action& action);

enum class Ending {
    typed_quit,    // each entry answered, 4 at a menu, until the program ends
    hangup_signal, // SIGHUP sent
    pty_closed,    // the terminal's other side closed: the program reads end of file
    input_ended,   // standard input a pipe: the program ends by itself when its input does
};

struct SessionPlan {
    std::uint64_t seed = 0;
    int rows = 25;
    int cols = 80;
    Replies replies = Replies::none;
    std::vector<std::string> environment;  // beyond TERM, LANG, PATH, HOME
    std::vector<Action> actions;
    Ending ending = Ending::typed_quit;
    // Standard input a pipe fed this, then closed (ending input_ended); the
    // terminal is still standard output and takes no keys, so the actions
    // only resize, pause and stop the job.
    bool input_piped = false;
    std::string piped_input;
};

SessionPlan plan_session(std::uint64_t seed);

const char* name_of(Replies replies);
const char* name_of(Ending ending);
// The plan written out, one action a line, bytes escaped: the reproducer.
std::string describe(const SessionPlan& plan);

}  // namespace dipcalc::soak
