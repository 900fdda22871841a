#include "soak/soak_session.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "e2e/pty_session.h"
#include "soak/prompt_answers.h"
#include "soak/soak_terminal.h"

namespace dipcalc::soak {

namespace {

using Clock = std::chrono::steady_clock;

constexpr Millis quiet{30};
constexpr Millis quiet_limit{2000};
// Rounds of answers: through the deepest path (the dipole screen's entries
// with second chances, or a wire table and the coil screen) and a key wait,
// with room to spare.
constexpr int quit_rounds = 16;

// The sanitizers' settings of this run reach the program under soak.
std::vector<std::string> environment_of(const SessionPlan& plan) {
    std::vector<std::string> env = plan.environment;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    return env;
}

void storm(SoakTerminal& term, const Action& a) {
    for (int i = 0; i < a.count && !term.ended(); ++i) {
        // The size changes among the signals, as while a window is dragged.
        if (i % 16 == 0) {
            const bool other = (i / 16) % 2 == 1;
            term.resize(other ? 25 : a.rows, other ? 80 : a.cols);
        } else {
            term.send_signal(SIGWINCH);
        }
        if (i % 32 == 31) term.read_for(Millis{0});
    }
    term.resize(a.rows, a.cols);
}

void perform(SoakTerminal& term, const Action& a, Millis input_limit) {
    switch (a.kind) {
        case Action::Kind::type:
            if (!a.split) {
                term.type(a.bytes, input_limit);
                return;
            }
            for (char c : a.bytes) {
                if (!term.type(std::string_view(&c, 1), input_limit)) return;
                term.read_for(Millis{split_pause_ms(a)});
            }
            return;
        case Action::Kind::pause: term.read_for(Millis{a.millis}); return;
        case Action::Kind::wait_quiet: term.wait_quiet(quiet, quiet_limit); return;
        case Action::Kind::resize: term.resize(a.rows, a.cols); return;
        case Action::Kind::winch_storm: storm(term, a); return;
        case Action::Kind::answer:
            term.wait_quiet(quiet, quiet_limit);
            term.type(sensible_answer(term.cursor_row(), a.count, ""), input_limit);
            return;
        case Action::Kind::stop_continue:
            term.send_signal(stop_signal(a));
            term.read_for(Millis{a.millis});
            term.send_signal(SIGCONT);
            return;
    }
}

// Answers what the screen asks, 4 at the menus, until the program ends. A
// program that takes the answers and still does not end (it may be waiting
// for keys the answers never give) is then hung up: what counts is that it
// still ends when told. True when the answers ended it.
bool type_until_quit(SoakTerminal& term) {
    // A paste left open or a lone Esc is resolved before the answers come.
    term.wait_quiet(Millis{300}, Millis{3000});
    for (int round = 0; round < quit_rounds && !term.ended() && !term.input_stuck(); ++round) {
        const std::size_t seen = term.output().size();
        term.type(sensible_answer(term.cursor_row(), 4, "\x15" "4\r"));
        term.wait_quiet(Millis{60}, Millis{3000});
        // The key wait after a report takes only keys typed after its pause;
        // the round that brought it on does not count.
        if (term.output().find("Hit any key", seen) != std::string::npos) {
            term.read_for(Millis{500});
            --round;
        }
    }
    term.wait_quiet(Millis{300}, Millis{3000});
    if (term.ended()) return true;
    term.send_signal(SIGHUP);
    return false;
}

long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return utime + stime;
}

// Whether a program that did not end was spinning or waiting, and where.
std::string how_it_stands(pid_t pid) {
    const long before = cpu_ticks(pid);
    usleep(500000);
    const long after = cpu_ticks(pid);
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string where;
    std::getline(wchan, where);
    return "it used " + std::to_string(after - before) + " CPU ticks in 0.5 s, waiting in \"" + where + "\"";
}

bool allowed_status(const ExitStatus& status, bool hung_up) {
    // A break ends by SIGINT, a hang-up by SIGHUP (or with 128 + N where the
    // signal was ignored at the start).
    if (status.kind == ExitStatus::Kind::signalled) return status.value == SIGINT || (hung_up && status.value == SIGHUP);
    // The normal end, a run-time error report.
    return status.value == 0 || status.value == 1 || status.value == 130 || (hung_up && status.value == 129);
}

void judge_ending(SessionResult& result, SoakTerminal& term, const SessionPlan& plan,
                  const std::optional<ExitStatus>& status, bool asked, bool hung_up) {
    std::ostringstream ending;
    if (!asked) ending << "ended during the actions, ";
    if (asked && plan.ending == Ending::typed_quit && hung_up) {
        ending << "answers did not end it, SIGHUP then ";
        result.notes.push_back("the typed answers did not end it; SIGHUP was sent");
    }
    if (!status) {
        result.findings.push_back("did not end within the limit after " + std::string(name_of(plan.ending)) + ": " +
                                  how_it_stands(term.pid()));
        ending << "hung";
    } else {
        ending << *status;
        if (!allowed_status(*status, hung_up)) {
            std::ostringstream what;
            what << "ended with " << *status;
            result.findings.push_back(what.str());
        }
    }
    result.ending = ending.str();
    if (!status || (asked && plan.ending == Ending::pty_closed)) return;  // that terminal is gone
    if (const auto now = term.termios_now()) {
        const std::string changed = e2e::termios_difference(term.termios_at_start(), *now);
        if (!changed.empty()) result.findings.push_back("terminal settings not given back: " + changed);
    }
    for (const std::string& left : term.modes().leftovers()) result.findings.push_back("left behind: " + left);
}

// The printed text without control sequences and blanks: the renderer may
// skip a blank with a cursor move, so words are found by their letters.
std::string letters_of(std::string_view output) {
    std::string text;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const auto b = static_cast<unsigned char>(output[i]);
        if (b == 0x1B && i + 1 < output.size() && output[i + 1] == '[') {
            for (i += 2; i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E); ++i) {
            }
        } else if (b > 0x20 && b != 0x1B) {
            text += output[i];
        }
    }
    return text;
}

// How far the session went, to tell what the soak reaches.
std::vector<std::string> reached_in(std::string_view output) {
    struct Mark {
        const char* name;
        const char* letters;
    };
    static constexpr Mark marks[] = {
        {"coil screen", "DESIGNACLOSEWOUNDCOIL"},   {"wire table", "(BARE)(COATED)"},
        {"closing screen", "PROGRAMCOMPLETED"},     {"redo from start", "Redofromstart"},
        {"key wait after a report or break", "Hitanykeytoreturntosystem"}, {"break", "*Break*"},
        {"run-time error report", "inlineNolinenumberinmodule"}, {"too-small notice", "dipcalcneedsawindow"},
    };
    const std::string text = letters_of(output);
    std::vector<std::string> out;
    for (const Mark& m : marks)
        if (text.find(m.letters) != std::string::npos) out.push_back(m.name);
    return out;
}

void judge_output(SessionResult& result, SoakTerminal& term, bool cut_off_allowed) {
    if (!cut_off_allowed) term.grammar().finish();
    for (const StreamFault& f : term.grammar().faults()) {
        result.findings.push_back("output: " + f.what + " at byte " + std::to_string(f.offset) + ": \"" +
                                  escaped(f.bytes) + "\"");
    }
    for (const std::string& what : term.emulator().unrecognised()) {
        result.findings.push_back("the emulator did not recognise " + what);
    }
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"}) {
        const auto at = term.output().find(report);
        if (at != std::string::npos) {
            result.findings.push_back(std::string("sanitizer report: \"") +
                                      escaped(term.output().substr(at, 300)) + "\"");
        }
    }
    result.output_bytes = term.output().size();
    result.output = term.output();
    result.reached = reached_in(term.output());
    result.sequences = term.grammar().sequences();
}

}  // namespace

SessionResult run_session(const SessionPlan& plan, const std::string& program, const SoakLimits& limits) {
    const auto start = Clock::now();
    SessionResult result;
    result.seed = plan.seed;
    SoakTerminal term(program, plan.rows, plan.cols, plan.replies, environment_of(plan),
                      plan.input_piped ? &plan.piped_input : nullptr);
    // Its first output, then a quiet spell: on a loaded machine the start
    // alone can take longer than the spell, and an ending asked for before
    // the program has set itself up would judge a different program.
    while (term.output().empty() && !term.ended() && Clock::now() - start < quiet_limit) term.read_for(Millis{10});
    term.wait_quiet(quiet, quiet_limit);

    for (const Action& a : plan.actions) {
        if (term.ended() || term.input_stuck()) break;
        if (Clock::now() - start > limits.actions) {
            result.findings.push_back("the actions took longer than the limit");
            break;
        }
        perform(term, a, limits.input);
    }
    if (term.input_stuck()) {
        result.findings.push_back("the program took no input for " + std::to_string(limits.input.count()) + " ms");
    }
    const bool asked = !term.ended();
    bool hung_up = false;
    if (asked) {
        switch (plan.ending) {
            case Ending::typed_quit: hung_up = !type_until_quit(term); break;
            case Ending::hangup_signal: term.send_signal(SIGHUP), hung_up = true; break;
            case Ending::pty_closed: term.close_terminal(), hung_up = true; break;
            case Ending::input_ended: break;  // it must end by itself
        }
    }
    const std::optional<ExitStatus> status = term.wait_exit(limits.ending);

    judge_ending(result, term, plan, status, asked, hung_up);
    judge_output(result, term, asked && plan.ending == Ending::pty_closed);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

}  // namespace dipcalc::soak
