#include "posix/check_on_posix.h"

#include <csignal>

#include <gtest/gtest.h>

#include <stdexcept>

namespace dipcalc {
namespace {

class ThrowingEngine final : public NecEngine {
public:
    NecReply run(std::string_view) override { throw std::runtime_error("engine gone"); }
};

extern "C" void a_handler_of_the_callers(int) {}

// The signals that end a check have their own actions back when the check
// ends by an exception, as when it ends well.
TEST(CheckOnPosix, AnExceptionFromTheCheckLeavesTheSignalsAsTheyWere) {
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    struct sigaction before[4];
    struct sigaction callers {};
    callers.sa_handler = a_handler_of_the_callers;
    sigemptyset(&callers.sa_mask);
    for (int i = 0; i < 4; ++i) sigaction(signals[i], &callers, &before[i]);
    CheckArguments args;
    args.A = 50, args.B = 10, args.D = 0.0641, args.F = 7.15;
    ThrowingEngine engine;
    EXPECT_THROW(check_with_engine(args, engine), std::runtime_error);
    for (int i = 0; i < 4; ++i) {
        struct sigaction now {};
        sigaction(signals[i], &before[i], &now);
        EXPECT_EQ(now.sa_handler, a_handler_of_the_callers) << "signal " << signals[i];
    }
}

}  // namespace
}  // namespace dipcalc
