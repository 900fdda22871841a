// The full-wave check's engine in the page: nec2c's own WebAssembly module,
// run by the page's worker (web/src/nec_engine.js). A run gives the browser
// its event loop back until it ends; input that comes meanwhile is taken by
// `keep_going`, which breaks the run off by saying false. Every run ends by
// the bound given for the whole check.
#pragma once

#include <functional>

#include "fullwave/nec_engine.h"

namespace dipcalc {

class PageNecEngine final : public NecEngine {
public:
    using KeepGoing = std::function<bool()>;

    PageNecEngine(int budget_ms, KeepGoing keep_going);
    NecReply run(std::string_view deck) override;

private:
    long long deadline_ms_;
    KeepGoing keep_going_;
};

}  // namespace dipcalc
