// The text screen has one listener; the transcript writer and the printer
// echo both listen, in that order.
#pragma once

#include <vector>

#include "console/text_screen.h"

namespace dipcalc {

class ScreenListeners final : public ScreenListener {
public:
    void add(ScreenListener& listener) { listeners_.push_back(&listener); }
    void on_char(std::uint8_t ch) override {
        for (auto* l : listeners_) l->on_char(ch);
    }
    void on_line_end() override {
        for (auto* l : listeners_) l->on_line_end();
    }
    void on_clear() override {
        for (auto* l : listeners_) l->on_clear();
    }

private:
    std::vector<ScreenListener*> listeners_;
};

}  // namespace dipcalc
