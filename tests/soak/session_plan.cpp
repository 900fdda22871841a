/*
 * Turns a seed into the script of one soak session and puts that script into words. plan_session()
 * draws from a single generator in a fixed order: window size, kind of terminal, environment, then
 * either piped input with a few actions or a longer list of weighted random actions with a random
 * ending. A new or moved draw therefore changes the rest of the plan for existing seeds. Nothing
 * is carried out here; split_pause_ms() and stop_signal() derive from an Action what its runner
 * needs, and describe() prints the plan.
 */
#include "soak/session_plan.h"

#include <algorithm>
#include <array>
#include <csignal>

#include "soak/random_keys.h"
#include "soak/stream_grammar.h"

namespace dipcalc::soak {

namespace {

Action typed(std::string bytes, Rng& rng) {
    Action a;
    a.bytes = std::move(bytes);
    // A sequence or character that arrives in pieces must come together again.
    if (a.bytes.size() > 1 && chance(rng, 20)) {
        // With zero milliseconds the bytes are still split, but no pause is asked for between
        // them.
        a.split = true;
        a.millis = chance(rng, 50) ? 0 : pick(rng, 1, 30);
    }
    return a;
}

Action pause(int millis) {
    Action a;
    a.kind = Action::Kind::pause;
    a.millis = millis;
    return a;
}

Action resize(Rng& rng) {
    Action a;
    a.kind = Action::Kind::resize;
    // Cases 3 and 4 share the default, so two in five sizes are drawn from 24 rows by 80 columns
    // upwards; case 2 stays below that in both directions.
    switch (pick(rng, 0, 4)) {
        case 0: a.rows = 25; a.cols = 80; break;
        case 1: a.rows = 24; a.cols = 80; break;
        case 2: a.rows = pick(rng, 1, 23); a.cols = pick(rng, 1, 79); break;  // too small
        default: a.rows = pick(rng, 24, 70); a.cols = pick(rng, 80, 250); break;
    }
    return a;
}

Action winch_storm(Rng& rng) {
    // The size drawn here is the one the storm ends at; count is the number of signals.
    Action a = resize(rng);
    a.kind = Action::Kind::winch_storm;
    a.count = pick(rng, 20, 300);
    return a;
}

// One action of a random kind; the weights keep most sessions moving through
// the screens while every kind of input turns up often.
Action random_action(Rng& rng) {
    struct Kind {
        int weight;
        Action (*make)(Rng&);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // constexpr. The weights add up to 133, so a weight of 20 means about 15 actions in 100. The
    // sum is worked out below, so a new entry needs only the array size changed with it.
    static constexpr std::array<Kind, 27> kinds = {{
        {20, [](Rng& r) {
             Action a;
             a.kind = Action::Kind::answer;
             // The choice to give if a menu is asking; 4 is left to the typed ending of the
             // session.
             a.count = pick(r, 1, 3);
             return a;
         }},
        {1, [](Rng& r) {
             // The same number is used twice: as the wait before SIGCONT and, in stop_signal(), to
             // pick the signal.
             Action a = pause(pick(r, 0, 100));
             a.kind = Action::Kind::stop_continue;
             return a;
         }},
        {1, [](Rng& r) { return typed(ending_input(r), r); }},
        {20, [](Rng& r) { return typed(printable_character(r), r); }},
        {6, [](Rng& r) { return typed(number_entry(r), r); }},
        {4, [](Rng& r) { return typed(garbage_entry(r), r); }},
        {12, [](Rng& r) { return typed(menu_answer(r), r); }},
        {3, [](Rng& r) { return typed(std::string(chance(r, 80) ? "#\r" : "\"#\"\r"), r); }},
        {6, [](Rng& r) { return typed(control_byte(r), r); }},
        {10, [](Rng& r) { return typed(named_key(r), r); }},
        {5, [](Rng& r) { return typed(kitty_key(r), r); }},
        {2, [](Rng& r) { return typed(special_key(r), r); }},
        {3, [](Rng& r) { return typed(alt_key(r), r); }},
        {5, [](Rng& r) { return typed(utf8_character(r), r); }},
        {4, [](Rng& r) { return typed(broken_bytes(r), r); }},
        {4, [](Rng& r) { return typed(sequence_prefix(r), r); }},
        {3, [](Rng& r) { return typed(std::string("\x1b"), r); }},
        {2, [](Rng& r) { return typed(paste(r), r); }},
        {1, [](Rng& r) { return typed(overlong_entry(r), r); }},
        {2, [](Rng& r) { return typed(terminal_string(r), r); }},
        {1, [](Rng& r) {
             Action a;
             a.bytes = flood(r);  // in one go: byte by byte it would be a long session of its own
             return a;
         }},
        {3, [](Rng& r) { return typed(std::string("\r"), r); }},
        {6, [](Rng& r) { return pause(pick(r, 1, 80)); }},
        {4, [](Rng&) {
             Action a;
             a.kind = Action::Kind::wait_quiet;
             return a;
         }},
        {3, [](Rng& r) { return resize(r); }},
        {1, [](Rng& r) { return winch_storm(r); }},
        {1, [](Rng& r) { return typed(printable_character(r) + printable_character(r) + "\x7f\b", r); }},
    }};
    int total = 0;
    for (const Kind& k : kinds) total += k.weight;
    // Each kind owns a stretch of 1 to total as long as its weight. A roll of 22 is above 20 and
    // becomes 2, is above the next weight of 1 and becomes 1, and so takes the third entry, an
    // ending input.
    int roll = pick(rng, 1, total);
    for (const Kind& k : kinds) {
        if (roll <= k.weight) return k.make(rng);
        roll -= k.weight;
    }
    // Not reached, as the roll is at most the sum of the weights; it gives the function a value on
    // every path.
    return kinds[0].make(rng);
}

// What a script pipes in: entries with either line end, garbage, a long
// line, control bytes, and maybe no line end after the last line.
std::string piped_script(Rng& rng) {
    std::string script;
    for (int n = pick(rng, 1, 40); n > 0; --n) {
        switch (pick(rng, 0, 9)) {
            case 0: script += garbage_entry(rng); break;
            case 1: script += overlong_entry(rng); break;
            case 2: script += control_byte(rng); break;
            case 3: script += std::string(static_cast<std::size_t>(pick(rng, 256, 200000)), '7') + "\r"; break;
            case 4: script += menu_answer(rng); break;
            default: script += number_entry(rng); break;
        }
    }
    // Done in one pass over the finished script, so the entry functions can go on ending lines as
    // a keyboard does. A carriage return drawn by control_byte() may be changed too.
    for (std::size_t at = script.find('\r'); at != std::string::npos; at = script.find('\r', at + 1)) {
        if (chance(rng, 50)) script[at] = '\n';
    }
    if (!script.empty() && chance(rng, 30)) script.pop_back();  // no line end after the last line
    return script;
}

// Standard input is the pipe in such a session, so nothing is typed: the actions are size changes,
// stops and, in half of the draws, pauses.
Action piped_session_action(Rng& rng) {
    switch (pick(rng, 0, 5)) {
        case 0: return resize(rng);
        case 1: return winch_storm(rng);
        case 2: {
            Action a = pause(pick(rng, 0, 100));
            a.kind = Action::Kind::stop_continue;
            return a;
        }
        default: return pause(pick(rng, 1, 80));
    }
}

}  // namespace

int split_pause_ms(const Action& action) {
    const auto pieces = static_cast<long long>(std::max<std::size_t>(action.bytes.size(), 1));
    // The division rounds down, so the pauses of one action add up to at most
    // split_pauses_bound_ms, and a string with more bytes than that bound gets none. An empty
    // string counts as one piece above, which avoids dividing by zero.
    return static_cast<int>(std::min<long long>(action.millis, split_pauses_bound_ms / pieces));
}

SessionPlan plan_session(std::uint64_t seed) {
    Rng rng(seed);
    SessionPlan plan;
    plan.seed = seed;
    switch (pick(rng, 0, 4)) {
        case 0:
        case 1: break;  // 80x25
        case 2: plan.rows = 24; break;
        default: plan.rows = pick(rng, 10, 60); plan.cols = pick(rng, 40, 200); break;
    }
    const int replies = pick(rng, 0, 9);
    // Of the ten values, 0 to 2 give none, 3 to 6 emulator, 7 and 8 kitty, and 9 slow_kitty.
    plan.replies = replies < 3 ? Replies::none : replies < 7 ? Replies::emulator : replies < 9 ? Replies::kitty
                                                                                                : Replies::slow_kitty;
    if (chance(rng, 30)) plan.environment.push_back("COLORTERM=truecolor");
    if (chance(rng, 10)) plan.environment.push_back("NO_COLOR=1");
    if (chance(rng, 10)) {
        plan.input_piped = true;
        plan.piped_input = piped_script(rng);
        for (int n = pick(rng, 0, 10); n > 0; --n) plan.actions.push_back(piped_session_action(rng));
        // Fixed and not drawn: the return below skips the typed actions and the random ending.
        plan.ending = Ending::input_ended;
        return plan;
    }
    for (int n = pick(rng, 10, 150); n > 0; --n) plan.actions.push_back(random_action(rng));
    const int ending = pick(rng, 0, 3);
    // Half of these sessions quit by typing; a quarter each end by SIGHUP and by the closed
    // terminal.
    plan.ending = ending < 2 ? Ending::typed_quit : ending == 2 ? Ending::hangup_signal : Ending::pty_closed;
    return plan;
}

int stop_signal(const Action& action) {
    constexpr int stops[] = {SIGTSTP, SIGTTIN, SIGTTOU};
    // Actions planned here have 0 to 100 ms, so the index is 0 to 2: a wait of 100 ms gives 1,
    // SIGTTIN. stop_signal_name() repeats the calculation, so both arrays must keep the same
    // order.
    return stops[action.millis % 3];
}

const char* stop_signal_name(const Action& action) {
    constexpr const char* names[] = {"SIGTSTP", "SIGTTIN", "SIGTTOU"};
    return names[action.millis % 3];
}

const char* name_of(Replies replies) {
    // There is no default, so a compiler that checks enum switches can point out an enumerator
    // without a text; the "?" covers values outside the enum.
    switch (replies) {
        case Replies::none: return "a terminal that answers no query";
        case Replies::emulator: return "a terminal that answers device attributes";
        case Replies::kitty: return "a terminal with the kitty keyboard protocol";
        case Replies::slow_kitty: return "a terminal with the kitty keyboard protocol on a slow line";
    }
    return "?";
}

const char* name_of(Ending ending) {
    switch (ending) {
        case Ending::typed_quit: return "entries answered and 4 at a menu";
        case Ending::hangup_signal: return "SIGHUP";
        case Ending::pty_closed: return "the terminal closed (end of file)";
        case Ending::input_ended: return "the end of its piped input";
    }
    return "?";
}

std::string describe(const SessionPlan& plan) {
    std::string out = "seed " + std::to_string(plan.seed) + ": " + std::to_string(plan.cols) + "x" +
                      std::to_string(plan.rows) + ", " + name_of(plan.replies);
    for (const std::string& e : plan.environment) out += ", " + e;
    out += ", ended by " + std::string(name_of(plan.ending)) + "\n";
    if (plan.input_piped) {
        // Cut before it is escaped, so the printed text can be longer than 2000 characters; the
        // byte count is that of the whole input.
        const std::string shown = plan.piped_input.size() > 2000 ? plan.piped_input.substr(0, 2000) + "..." : plan.piped_input;
        out += "  standard input a pipe of " + std::to_string(plan.piped_input.size()) + " bytes: \"" + escaped(shown) + "\"\n";
    }
    for (const Action& a : plan.actions) {
        switch (a.kind) {
            case Action::Kind::type:
                out += "  type \"" + escaped(a.bytes) + "\"";
                if (a.split) out += " byte by byte, " + std::to_string(a.millis) + " ms apart";
                break;
            case Action::Kind::pause: out += "  pause " + std::to_string(a.millis) + " ms"; break;
            case Action::Kind::wait_quiet: out += "  wait until quiet"; break;
            case Action::Kind::resize:
                out += "  resize to " + std::to_string(a.cols) + "x" + std::to_string(a.rows);
                break;
            case Action::Kind::winch_storm:
                out += "  " + std::to_string(a.count) + " SIGWINCH, ending at " + std::to_string(a.cols) + "x" +
                       std::to_string(a.rows);
                break;
            case Action::Kind::answer:
                out += "  answer what is asked (" + std::to_string(a.count) + " at a menu)";
                break;
            case Action::Kind::stop_continue:
                out += std::string("  ") + stop_signal_name(a) + ", then SIGCONT " + std::to_string(a.millis) +
                       " ms later";
                break;
        }
        out += "\n";
    }
    return out;
}

}  // namespace dipcalc::soak
