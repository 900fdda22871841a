// A screen is a fixed script of numbered steps, always entered at step 1.
// Each step either goes on to the next one or hands back the screen's
// outcome; the step runner (step_runner.h) walks the script and runs the
// break poll before every numbered step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace dipcalc {

class Console;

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

// Runs before each numbered step inside a formula step (the break poll).
using BeforeStep = std::function<void()>;

enum class StepKind : std::uint8_t { set_color, clear_screen, print_line, print_text, action, formula };

// One entry of a script. Drawing steps are data; the others call a function
// of the pass. A formula step spans as many numbered steps as the formula
// has, and the runner hands it the hook to run before each of them.
template <class Pass>
struct Step {
    using Kind = StepKind;
    Kind kind = Kind::action;
    int foreground = 0;
    int background = 0;
    std::string_view text{};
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

}  // namespace dipcalc
