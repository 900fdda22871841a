#include "fullwave/number_text.h"

#include <gtest/gtest.h>

namespace dipcalc {
namespace {

// The check's numbers, in its decks and reports, are written without the
// C library's formatting (emscripten's lacks it for floating point).
TEST(NumberText, FixedAndGeneral) {
    const struct {
        double value;
        int digits;
        const char* fixed;
        const char* general;
    } rows[] = {
        {7.15, 2, "7.15", "7.2"},
        {7.3759, 2, "7.38", "7.4"},
        {-1.6246, 3, "-1.625", "-1.62"},
        {0.0002, 2, "0.00", "0.0002"},
        {-0.0004, 2, "0.00", "-0.0004"},  // no "-0.00"
        {1.5e-5, 6, "0.000015", "1.5e-05"},
        {9.9999, 2, "10.00", "10"},
        {45.709, 1, "45.7", "5e+01"},
        {0.000814069, 9, "0.000814069", "0.000814069"},
        {323.777345516, 12, "323.777345516000", "323.777345516"},
        {123456789.0, 6, "123456789.000000", "1.23457e+08"},
        {2.5e-11, 3, "0.000", "2.5e-11"},
        {0, 2, "0.00", "0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(fixed_text(row.value, row.digits), row.fixed) << row.value;
        EXPECT_EQ(general_text(row.value, row.digits), row.general) << row.value;
    }
}

}  // namespace
}  // namespace dipcalc
