// The host's way to stand still for a while: the ending's brief pause
// before its key wait.
#pragma once

namespace dipcalc {

// The host's way to stand still for a while.
class Pause {
public:
    virtual void sleep_ms(int ms) = 0;

protected:
    ~Pause() = default;
};

}  // namespace dipcalc
