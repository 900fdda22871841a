#include "calculator/wire_gauges.h"

namespace dipcalc {

const std::array<WireGauge, 32> wire_gauges{{
    {1, 2893, 0},     {2, 2576, 0},     {3, 2294, 0},     {4, 2043, 0},
    {5, 1819, 0},     {6, 1620, 0},     {7, 1443, 0},     {8, 1285, 1316},
    {9, 1144, 1163},  {10, 1019, 1042}, {11, 907, 935},   {12, 808, 833},
    {13, 720, 741},   {14, 641, 667},   {15, 571, 595},   {16, 508, 529},
    {17, 453, 472},   {18, 403, 424},   {19, 359, 379},   {20, 320, 340},
    {21, 285, 302},   {22, 253, 270},   {23, 226, 242},   {24, 201, 216},
    {25, 179, 193},   {26, 159, 172},   {27, 142, 154},   {28, 126, 138},
    {29, 113, 122},   {30, 100, 110},   {31, 89, 99},     {32, 80, 88},
}};

namespace {

constexpr char box_vertical = '\xB3';

void right_aligned(std::string& line, int width, const std::string& text) {
    line.append(static_cast<std::size_t>(width) - text.size(), ' ');
    line += text;
}

std::string mils(int tenths) {
    return std::to_string(tenths / 10) + '.' + static_cast<char>('0' + tenths % 10);
}

// The coated field: the size, or for a gauge without one a dash standing
// three places in from the field's end (column 30 on the left side).
void coated_field(std::string& line, const WireGauge& g) {
    if (g.coated_tenths == 0) {
        right_aligned(line, 13 - 3, "-");
        line.append(3, ' ');
    } else {
        right_aligned(line, 13, mils(g.coated_tenths));
    }
}

void gauge_fields(std::string& line, int gauge_width, const WireGauge& g) {
    right_aligned(line, gauge_width, std::to_string(g.gauge));
    right_aligned(line, 13, mils(g.bare_tenths));
    coated_field(line, g);
}

}  // namespace

std::string wire_table_line(const WireGauge& left, const WireGauge& right) {
    std::string line;
    gauge_fields(line, 7, left);        // columns 1 to 33
    line.append(6, ' ');                // columns 34 to 39
    line += box_vertical;               // column 40
    gauge_fields(line, 10, right);      // columns 41 to 76
    line.append(4, ' ');                // columns 77 to 80
    return line;
}

}  // namespace dipcalc
