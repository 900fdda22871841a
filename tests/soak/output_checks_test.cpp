// The soak's judges of output: the stream grammar must pass what a screen
// program sends and name every kind of fault, however the bytes are split;
// the emulator must see what it does not know and answer what a terminal
// answers, in order.
#include <gtest/gtest.h>

#include <string>

#include "support/vterm_screen.h"
#include "soak/stream_grammar.h"

namespace dipcalc::soak {
namespace {

struct GrammarCase {
    // Becomes part of the test's name in INSTANTIATE_TEST_SUITE_P, so it must be unique in its
    // table and hold only letters, digits and underscores.
    const char* name;
    // A std::string and not a char pointer, because the Nul case has a zero byte inside; built
    // with its length of 3, it keeps all three bytes.
    std::string bytes;
    const char* fault;  // nullptr: well formed
};

// GoogleTest finds this by argument-dependent lookup and shows the name for a parameter; without
// it the object would be printed as raw bytes.
void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.name; }

const GrammarCase grammar_cases[] = {
    {"ScreenDrawing", "\x1b[H\x1b[2J\x1b[97;41m  * *\x1b[40m \r\n\x1b[10;67H\x1b[3C\x1b[0m\a\b", nullptr},
    {"BoxGlyphsAndOtherUtf8", "\xE2\x94\x80\xE2\x94\x82\xC3\xA9\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", nullptr},
    {"ModesKittyAndQueries", "\x1b[?25l\x1b[?2004h\x1b[?7l\x1b[>1u\x1b[<u\x1b[?u\x1b[c\x1b[=1;1u", nullptr},
    {"TrueColourPair", "\x1b[38;2;255;255;255;48;2;170;0;170m", nullptr},
    {"SaveRestoreAndCharset", "\x1b" "7\x1b" "8\x1b(B", nullptr},
    {"Tab", "a\tb", "raw control byte"},
    {"Nul", std::string("a\0b", 3), "raw control byte"},
    {"Delete", "\x7f", "raw control byte"},
    {"ShiftOut", "\x0e", "raw control byte"},
    {"LoneContinuationByte", "\x80", "continuation byte without a lead byte"},
    {"CharacterCutShort", "\xC3(", "UTF-8 character cut short"},
    {"NeverUtf8", "\xC0\xAF", "never occurs in UTF-8"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", "over-long UTF-8 form"},
    {"Surrogate", "\xED\xA0\x80", "surrogate"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", "beyond U+10FFFF"},
    {"C1ControlAsUtf8", "\xC2\x9B", "C1 control character"},
    {"ControlInsideSequence", "\x1b[1;\x05m", "control sequence broken off"},
    {"EscapeInsideSequence", "\x1b[1\x1b[m", "control sequence broken off"},
    {"EscapeBrokenOff", "\x1b\n", "escape sequence broken off"},
    {"UnknownFinal", "\x1b[5i", "unknown control sequence"},
    {"UnknownIntermediate", "\x1b[2 q", "unknown control sequence"},
    {"MarkerInside", "\x1b[1?m", "private marker inside"},
    {"ParameterAfterIntermediate", "\x1b[ 1m", "parameter after an intermediate"},
    {"OverlongSequence", "\x1b[" + std::string(60, '1') + "m", "over-long control sequence"},
    {"WindowTitle", "\x1b]0;title\a", "string sequence"},
    {"DeviceControlString", "\x1b" "Pq#0\x1b\\", "string sequence"},
    {"UnknownEscape", "\x1bZ", "unknown escape sequence"},
    {"SequenceCutOffAtTheEnd", "\x1b[10;", "cut off at the end"},
    {"CharacterCutOffAtTheEnd", "\xE2\x94", "cut off at the end"},
};

class StreamGrammarTest : public ::testing::TestWithParam<GrammarCase> {};

std::string faults_of(const StreamGrammar& g) {
    std::string out;
    for (const StreamFault& f : g.faults()) out += f.what + " at " + std::to_string(f.offset) + "; ";
    return out;
}

// A failed ASSERT_ returns from this helper only, so the caller still tries the remaining splits.
// It also keeps faults()[0] from being read out of an empty list.
void expect_verdict(const GrammarCase& c, const StreamGrammar& g, const std::string& how) {
    if (c.fault == nullptr) {
        EXPECT_TRUE(g.faults().empty()) << how << ": " << faults_of(g);
    } else {
        ASSERT_FALSE(g.faults().empty()) << how;
        // Just the first fault is compared, and only for a piece of its text; further faults set
        // off by the same bad bytes are left open.
        EXPECT_NE(g.faults()[0].what.find(c.fault), std::string::npos) << how << ": " << faults_of(g);
    }
}

TEST_P(StreamGrammarTest, JudgesTheStreamWholeAndInPieces) {
    const GrammarCase& c = GetParam();
    StreamGrammar whole;
    whole.feed(c.bytes);
    whole.finish();
    expect_verdict(c, whole, "whole");
    // Every cut inside the bytes gets a fresh grammar: E0 80 AF is cut after one byte and after
    // two. A case of a single byte has no inner cut and skips the loop.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
        StreamGrammar split;
        split.feed(std::string_view(c.bytes).substr(0, cut));
        split.feed(std::string_view(c.bytes).substr(cut));
        split.finish();
        expect_verdict(c, split, "split at " + std::to_string(cut));
    }
    StreamGrammar bytewise;
    // The view points at the loop's own copy of the byte, valid for this one call, so what is
    // remembered between bytes has to live in the grammar.
    for (char b : c.bytes) bytewise.feed(std::string_view(&b, 1));
    bytewise.finish();
    expect_verdict(c, bytewise, "one byte at a time");
}

INSTANTIATE_TEST_SUITE_P(Soak, StreamGrammarTest, ::testing::ValuesIn(grammar_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Offsets count from zero over the whole stream: a and b are 0 and 1, ESC[1m takes 2 to 5, the tab
// is 6, c is 7 and the stray 0x80 is 8. Both colour sequences must be counted, the second one
// after the faults.
TEST(StreamGrammarTest, PlacesAFaultAndReadsOnAfterIt) {
    StreamGrammar g;
    g.feed("ab\x1b[1m\tc\x80\x1b[0m");
    g.finish();
    ASSERT_EQ(g.faults().size(), 2u) << faults_of(g);
    EXPECT_EQ(g.faults()[0].offset, 6u);
    EXPECT_EQ(g.faults()[0].bytes, "\t");
    EXPECT_EQ(g.faults()[1].offset, 8u);
    EXPECT_EQ(g.sequences(), 2u);
}

// ESC has its own short form, the tab and the byte above 0x7F come out in hex, and a backslash is
// doubled so that it cannot be read as the start of an escape.
TEST(StreamGrammarTest, ShowsBytesReadably) {
    EXPECT_EQ(escaped("\x1b[1mA\t\\\xC3"), "\\e[1mA\\x09\\\\\\xC3");
}

struct EmulatorCase {
    const char* name;
    std::string bytes;
    const char* unrecognised;  // nullptr: all known to the emulator
};

void PrintTo(const EmulatorCase& c, std::ostream* os) { *os << c.name; }

const EmulatorCase emulator_cases[] = {
    {"ScreenDrawing", "\x1b[H\x1b[2J\x1b[?25l\x1b[97;44mA\x1b[0m\x1b[?7l\x1b[?2004h\x1b[3C\r\n", nullptr},
    {"KittyKeyboardProtocol", "\x1b[?u\x1b[>1u\x1b[<u\x1b[=1u", nullptr},
    {"MediaCopy", "\x1b[5i", "control sequence \\e[5i"},
    {"IdentifyAsC1Control", "\x1bZ", "control byte 0x9A"},  // libvterm takes ESC Z as its C1 form
};

class EmulatorCheckTest : public ::testing::TestWithParam<EmulatorCase> {};

TEST_P(EmulatorCheckTest, NotesWhatItDoesNotKnow) {
    const EmulatorCase& c = GetParam();
    testing::VtermScreen emulator(25, 80);
    emulator.feed(c.bytes);
    if (c.unrecognised == nullptr) {
        // The streamed front() is evaluated only when the check fails, and then the list has an
        // entry.
        EXPECT_TRUE(emulator.unrecognised().empty()) << emulator.unrecognised().front();
    } else {
        ASSERT_EQ(emulator.unrecognised().size(), 1u);
        EXPECT_NE(emulator.unrecognised()[0].find(c.unrecognised), std::string::npos)
            << emulator.unrecognised()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Soak, EmulatorCheckTest, ::testing::ValuesIn(emulator_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first emulator is not told to answer kitty queries, so its reply should be the device
// attributes alone. That text then serves as the expected tail for the second one, without
// spelling out what libvterm sends; the pushed 1 must come back ahead of it.
TEST(EmulatorCheckTest, AnswersTheKittyQueryBeforeTheAttributesAsAsked) {
    testing::VtermScreen plain(25, 80);
    plain.feed("\x1b[?u\x1b[c");
    const std::string attributes = plain.take_replies();
    ASSERT_FALSE(attributes.empty());
    EXPECT_EQ(attributes.back(), 'c');

    testing::VtermScreen kitty(25, 80);
    kitty.answer_kitty_queries(true);
    kitty.feed("\x1b[>1u\x1b[?u\x1b[c");
    EXPECT_EQ(kitty.take_replies(), "\x1b[?1u" + attributes);
    // Taking the replies empties the store, so a second call finds nothing.
    EXPECT_EQ(kitty.take_replies(), "");
}

}  // namespace
}  // namespace dipcalc::soak
