// The full-wave check for the page, a WebAssembly module of its own that the
// engine's worker (web/src/nec_worker.js) loads beside nec2c's, only once the
// check is on: the room (src/fullwave) and the dipole screen's row as every
// host has them, with nec2c run synchronously in the same worker. So the
// calculator's own module, and the first screen, carry none of it, and the
// whole check runs off the page's thread.
#include <emscripten.h>

#include <string>
#include <vector>

#include "browser/check_panel.h"
#include "fullwave/nec_engine.h"
#include "terminal/full_wave_row.h"

namespace {

// The worker's Module.runNec(deck): nec2c's module run once on the deck,
// {state, text}. The state as NecReply::Status numbers it; the text's
// length in UTF-8 comes back, js_take_nec_text then copies it.
EM_JS(int, js_run_nec, (const char* deck, int size, int* state), {
    const result = Module.runNec(UTF8ToString(deck, size));
    Module.necText = new TextEncoder().encode(result.text);
    HEAP32[state >> 2] = result.state;
    return Module.necText.length;
});

EM_JS(void, js_take_nec_text, (char* into), {
    HEAPU8.set(Module.necText, into);
    Module.necText = null;
});

// The reply to the plot's sweep deck i, which the worker ran (or had run
// beside it) and left in Module.sweepReplies: as js_run_nec gives it.
EM_JS(int, js_sweep_reply, (int i, int* state), {
    const reply = Module.sweepReplies[i];
    Module.necText = new TextEncoder().encode(reply.text);
    HEAP32[state >> 2] = reply.state;
    return Module.necText.length;
});

// The reply js_run_nec or js_sweep_reply has left, its text `size` bytes.
dipcalc::NecReply taken_reply(int size, int state) {
    dipcalc::NecReply reply;
    reply.text.resize(static_cast<std::size_t>(size));
    js_take_nec_text(reply.text.data());
    reply.status = static_cast<dipcalc::NecReply::Status>(state);
    return reply;
}

// Every run ends by the bound given for the whole check (the worker's runs
// cannot be broken off: the page ends the worker instead).
class WorkerEngine final : public dipcalc::NecEngine {
public:
    explicit WorkerEngine(double budget_ms) : deadline_ms_(emscripten_get_now() + budget_ms) {}

    dipcalc::NecReply run(std::string_view deck) override {
        if (emscripten_get_now() >= deadline_ms_) return {dipcalc::NecReply::Status::timed_out, {}};
        int state = 0;
        const int size = js_run_nec(deck.data(), static_cast<int>(deck.size()), &state);
        return taken_reply(size, state);
    }

private:
    double deadline_ms_;
};

std::string answer;
dipcalc::CheckPanel panel;
dipcalc::CheckFigures figures;  // the panel's, before its sweep
std::vector<std::string> sweep;  // its sweep's decks

}  // namespace

extern "C" {

// The dipole screen's row for the dipole designed.
EMSCRIPTEN_KEEPALIVE const char* dipcalc_check_row(float A, float B, float D, float F, float L, double budget_ms) {
    WorkerEngine engine(budget_ms);
    answer = dipcalc::full_wave_row(dipcalc::DesignedDipole{A, B, D, F, L}, engine);
    return answer.c_str();
}

// The panel's check but the plot's sweep: the number of the sweep's decks
// (dipcalc_sweep_deck), which the worker runs side by side, leaves their
// replies in Module.sweepReplies and calls dipcalc_finish_panel; 0 when
// the panel is done already (the check failed). Then dipcalc_panel_part
// gives its parts: 0 the report, 1 the SVG plot, 2 the plot as text.
EMSCRIPTEN_KEEPALIVE int dipcalc_check_panel(float A, float B, float D, float F, float L, double budget_ms) {
    WorkerEngine engine(budget_ms);
    auto checked = dipcalc::check_before_sweep(dipcalc::DesignedDipole{A, B, D, F, L}, engine);
    sweep.clear();
    if (auto* done = std::get_if<dipcalc::CheckPanel>(&checked)) {
        panel = std::move(*done);
        return 0;
    }
    figures = std::move(std::get<dipcalc::CheckFigures>(checked));
    sweep = dipcalc::sweep_decks(figures, 2);
    return static_cast<int>(sweep.size());
}

EMSCRIPTEN_KEEPALIVE const char* dipcalc_sweep_deck(int i) { return sweep.at(static_cast<std::size_t>(i)).c_str(); }

EMSCRIPTEN_KEEPALIVE void dipcalc_finish_panel() {
    std::vector<dipcalc::NecReply> replies;
    for (std::size_t i = 0; i < sweep.size(); ++i) {
        int state = 0;
        const int size = js_sweep_reply(static_cast<int>(i), &state);
        replies.push_back(taken_reply(size, state));
    }
    panel = dipcalc::panel_after_sweep(figures, replies);
}

EMSCRIPTEN_KEEPALIVE const char* dipcalc_panel_part(int part) {
    return part == 0 ? panel.report.c_str() : part == 1 ? panel.svg.c_str() : panel.plot_text.c_str();
}

}  // extern "C"
