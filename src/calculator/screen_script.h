// A screen is a fixed script of numbered steps, always entered at step 1.
// Each step either goes on to the next one or hands back the screen's
// outcome. The runner walks the script: before every numbered step it
// records the step's site in the console (so a failing entry or menu answer
// reports where it happened) and runs the break poll; a formula step gets
// the same for each of its own numbered steps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "calculator/formula_steps.h"
#include "console/console.h"
#include "console/endings.h"

namespace dipcalc {

enum class ScreenId : std::uint8_t { dipole, coil, wire_table, closing };

// What a screen hands back to the program flow.
struct ScreenOutcome {
    enum class Kind : std::uint8_t {
        restart,       // a second zero: the same screen again from step 1
        wire_table,    // "#" typed for the wire diameter
        back_to_coil,  // the wire table has been read
        menu_answer,   // the number typed at the screen's menu, in choice
        end,           // the closing screen is drawn
    };
    Kind kind = Kind::end;
    float choice = 0;

    static constexpr ScreenOutcome of(Kind kind) { return ScreenOutcome{kind, 0}; }
    static constexpr ScreenOutcome menu(float choice) { return ScreenOutcome{Kind::menu_answer, choice}; }
};

// nullopt: go on with the next step.
using StepResult = std::optional<ScreenOutcome>;

enum class StepKind : std::uint8_t {
    set_color,
    clear_screen,
    print_line,
    print_text,
    number,         // a number entry after a prompt, into a value of the pass
    second_chance,  // a value of the pass read again at a column when it is zero
    result,         // a value printed into a template (#####.##)
    action,
    formula,
};

// What a step is apart from the pass it works on: its kind and, for the
// steps that are data, what they draw, ask for or print.
struct StepData {
    StepKind kind = StepKind::action;
    int foreground = 0;
    int background = 0;
    std::string_view text{};  // the line, the prompt or the template
    int column = 0;
};

// One entry of a script. Drawing, entry and result steps are data; the
// others call a function of the pass, which holds the console its screen
// runs on. A formula step spans as many numbered steps as the formula has,
// and the runner hands it the hook to run before each of them.
template <class Pass>
struct Step : StepData {
    using Kind = StepKind;
    float Pass::*value = nullptr;
    float (*result_of)(const Pass&) = nullptr;
    StepResult (*action)(Pass&) = nullptr;
    void (*formula)(Pass&, const BeforeStep&) = nullptr;
    int span = 1;  // numbered steps this entry stands for

    static constexpr Step color(int foreground, int background) {
        Step s;
        s.kind = Kind::set_color;
        s.foreground = foreground;
        s.background = background;
        return s;
    }
    static constexpr Step clear() {
        Step s;
        s.kind = Kind::clear_screen;
        return s;
    }
    static constexpr Step line(std::string_view text) {
        Step s;
        s.kind = Kind::print_line;
        s.text = text;
        return s;
    }
    static constexpr Step text_only(std::string_view text) {
        Step s;
        s.kind = Kind::print_text;
        s.text = text;
        return s;
    }
    static constexpr Step number(float Pass::*into, std::string_view prompt) {
        Step s;
        s.kind = Kind::number;
        s.value = into;
        s.text = prompt;
        return s;
    }
    static constexpr Step second_chance_for(float Pass::*value, int column, std::string_view prompt) {
        Step s;
        s.kind = Kind::second_chance;
        s.value = value;
        s.column = column;
        s.text = prompt;
        return s;
    }
    static constexpr Step result(std::string_view template_text, float (*of)(const Pass&)) {
        Step s;
        s.kind = Kind::result;
        s.text = template_text;
        s.result_of = of;
        return s;
    }
    static constexpr Step act(StepResult (*action)(Pass&)) {
        Step s;
        s.kind = Kind::action;
        s.action = action;
        return s;
    }
    static constexpr Step formula_of(int span, void (*formula)(Pass&, const BeforeStep&)) {
        Step s;
        s.kind = Kind::formula;
        s.formula = formula;
        s.span = span;
        return s;
    }
};

// The number of numbered steps a script stands for.
template <class Pass>
constexpr int numbered_steps(std::span<const Step<Pass>> script) {
    int n = 0;
    for (const auto& step : script) n += step.span;
    return n;
}

// The site of a step: one segment per screen, the step number as offset.
constexpr std::uint16_t dipole_segment = 0x0D10;
constexpr std::uint16_t coil_segment = 0x0C01;
constexpr std::uint16_t wire_table_segment = 0x0A36;
constexpr std::uint16_t closing_segment = 0x0E0D;

// Records the site of the step about to run, then the break poll.
void begin_step(Console& console, ErrorSite site);

// The hook a formula runs before each of its steps: the k-th call begins
// step first_number + k of the screen.
BeforeStep formula_step_hook(Console& console, std::uint16_t segment, int first_number);

// The steps that are data: drawing (set_color, clear_screen, print_line,
// print_text), an entry into `value` (number, second_chance), or `value`
// printed (result).
void data_step(Console& console, const StepData& step, float& value);

template <class Pass>
StepResult run_step(Console& console, const Step<Pass>& step, Pass& pass) {
    float printed = 0;
    switch (step.kind) {
        case StepKind::action: return step.action(pass);
        case StepKind::formula: throw std::logic_error("a formula step is run by its hook");
        case StepKind::number:
        case StepKind::second_chance:
            data_step(console, step, pass.*step.value);
            return std::nullopt;
        case StepKind::result: printed = step.result_of(pass); break;
        default: break;
    }
    data_step(console, step, printed);
    return std::nullopt;
}

template <class Pass>
ScreenOutcome run_script(Console& console, std::uint16_t segment, std::span<const Step<Pass>> script, Pass& pass) {
    int number = 1;
    for (const auto& step : script) {
        StepResult result;
        if (step.kind == StepKind::formula) {
            step.formula(pass, formula_step_hook(console, segment, number));
        } else {
            begin_step(console, ErrorSite{segment, static_cast<std::uint16_t>(number)});
            result = run_step(console, step, pass);
        }
        if (result) return *result;
        number += step.span;
    }
    throw std::logic_error("a screen script ended without handing back an outcome");
}

}  // namespace dipcalc
