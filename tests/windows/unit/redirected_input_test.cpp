/*
 * Feeds RedirectedInput from the bytes of a FakeConsole and checks the keys that come out and how
 * far the input was consumed. CR, LF and CR LF each come out as a single Enter, byte 13, and a
 * last line without an end gets one too. A pipe is read byte by byte so that what follows stays
 * for the next reader; a disk file is read in blocks, and give_back_unread then moves the position
 * back to just after the keys used.
 */
#include "windows/redirected_input.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_console.h"

namespace dipcalc {
namespace {

using testing::FakeConsole;

const auto never = [] { return false; };

// Reads to the end: the keys as text, Enter as '|'.
std::string read_all(RedirectedInput& input) {
    std::deque<KeyEvent> keys;
    // Stops at a failure or an interruption just as at the end, so the text alone does not tell
    // them apart.
    while (input.read_key(keys, never) == RedirectedInput::Read::key) {
    }
    std::string shown;
    for (const KeyEvent& k : keys) shown += k.byte == 13 ? '|' : static_cast<char>(k.byte);
    return shown;
}

TEST(RedirectedInput, APipeIsReadAByteAtATimeOnceItHoldsOne) {
    FakeConsole c;
    c.pipe_bytes = "50\r\n10\n0.0641";
    RedirectedInput input(c, testing::pipe_input);
    EXPECT_EQ(read_all(input), "50|10|0.0641|");
    for (const DWORD size : c.read_sizes) EXPECT_EQ(size, 1u) << "never ahead";
    EXPECT_EQ(c.pipe_at, c.pipe_bytes.size());
}

TEST(RedirectedInput, OneKeyPerCallLeavesTheRestOfThePipe) {
    FakeConsole c;
    c.pipe_bytes = "4\nrest";
    RedirectedInput input(c, testing::pipe_input);
    std::deque<KeyEvent> keys;
    ASSERT_EQ(input.read_key(keys, never), RedirectedInput::Read::key);
    ASSERT_EQ(input.read_key(keys, never), RedirectedInput::Read::key);
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(c.pipe_at, 2u) << "the bytes after the entry stay in the pipe";
}

TEST(RedirectedInput, AnEmptyPipeIsWaitedForWithTheBreakWatched) {
    FakeConsole c;
    c.pipe_bytes = "7";
    // The one byte has arrived and the writer is still there, so after the 7 the pipe is empty
    // without being at its end.
    c.pipe_writer_gone = false;
    c.pipe_arrived = 1;
    RedirectedInput input(c, testing::pipe_input);
    std::deque<KeyEvent> keys;
    ASSERT_EQ(input.read_key(keys, never), RedirectedInput::Read::key);
    int asked = 0;
    // The break is asked about again while the wait goes on: false twice, then true the third
    // time, which ends it.
    EXPECT_EQ(input.read_key(keys, [&] { return ++asked == 3; }), RedirectedInput::Read::interrupted);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(c.reads, 1) << "no read of an empty pipe: it would block";
}

TEST(RedirectedInput, APipeThatCannotTellWhatItHoldsIsReadAByteAtATime) {
    FakeConsole c;
    c.pipe_bytes = "50\n10";
    c.pipe_arrived = c.pipe_bytes.size();
    c.pipe_cannot_tell = true;
    RedirectedInput input(c, testing::pipe_input);
    EXPECT_EQ(read_all(input), "50|10|");
    for (const DWORD size : c.read_sizes) EXPECT_EQ(size, 1u) << "never ahead";
}

// Only an unfinished line gets an Enter at the end: 50 LF 10 gives two Enters, 50 LF just one, and
// no bytes none.
TEST(RedirectedInput, TheEndOfThePipe) {
    const struct {
        const char* name;
        const char* bytes;
        const char* keys;
    } rows[] = {
        {"nothing at all", "", ""},
        {"a last line without a line end", "50\n10", "50|10|"},
        {"LF alone", "50\n", "50|"},
    };
    for (const auto& row : rows) {
        FakeConsole c;
        c.pipe_bytes = row.bytes;
        RedirectedInput input(c, testing::pipe_input);
        EXPECT_EQ(read_all(input), row.keys) << row.name;
        std::deque<KeyEvent> keys;
        EXPECT_EQ(input.read_key(keys, never), RedirectedInput::Read::end) << row.name << ": the end stays the end";
    }
}

TEST(RedirectedInput, ADiskFileIsReadInBlocksAndTheRestGivenBack) {
    const std::string block_of_ones(4095, '1');  // with its CR, one block
    // Keys and bytes part at a CR LF, two bytes for one Enter: the four keys of 1 CR LF 2 CR LF
    // use six bytes. Across blocks, 4095 ones and the CR make 4096 keys, and the LF in the next
    // block still belongs to that Enter, so the position is 4097; if an n follows instead, it is
    // given back and the position is 4096.
    const struct {
        const char* name;
        std::string bytes;
        int keys_used;
        std::size_t back_at;  // where the next reader starts
    } rows[] = {
        {"after the entries used", "1\n2\nnext line\n", 4, 4},
        {"after a CR LF", "1\r\n2\r\nnext\r\n", 4, 6},
        {"nothing left", "1\n", 2, 2},
        {"a CR LF across two blocks", block_of_ones + "\r\nnext\r\n", 4096, 4097},
        {"a CR at a block's end, then the next line", block_of_ones + "\rnext\r", 4096, 4096},
    };
    for (const auto& row : rows) {
        FakeConsole c;
        c.file_bytes = row.bytes;
        RedirectedInput input(c, testing::disk_input);
        std::deque<KeyEvent> keys;
        for (int i = 0; i < row.keys_used; ++i) ASSERT_EQ(input.read_key(keys, never), RedirectedInput::Read::key);
        EXPECT_GT(c.read_sizes.at(0), 1u) << row.name << ": a file is read in blocks";
        input.give_back_unread();
        EXPECT_EQ(c.file_at, row.back_at) << row.name;
    }
}

TEST(RedirectedInput, AFailedReadIsAFailure) {
    FakeConsole c;
    c.file_bytes = "1\n";
    c.read_fails = true;
    RedirectedInput input(c, testing::disk_input);
    std::deque<KeyEvent> keys;
    EXPECT_EQ(input.read_key(keys, never), RedirectedInput::Read::failed);
}

// A standard input that is not open for reading is no input at all; a read
// that fails otherwise is a failure.
TEST(RedirectedInput, AnInputThatCannotBeReadIsAtItsEnd) {
    const struct {
        const char* name;
        HANDLE input;
        DWORD error;
        RedirectedInput::Read read;
    } rows[] = {
        {"no handle", nullptr, 0, RedirectedInput::Read::end},
        {"a closed descriptor under wine", testing::disk_input, ERROR_INVALID_FUNCTION, RedirectedInput::Read::end},
        {"not open for reading", testing::pipe_input, ERROR_ACCESS_DENIED, RedirectedInput::Read::end},
        {"a failing disk", testing::disk_input, ERROR_CRC, RedirectedInput::Read::failed},
    };
    for (const auto& row : rows) {
        FakeConsole c;
        // With this set, the pipe row gets as far as the read and its error instead of stopping at
        // the question of what the pipe holds.
        c.pipe_cannot_tell = true;
        c.read_error = row.error;
        RedirectedInput input(c, row.input);
        std::deque<KeyEvent> keys;
        EXPECT_EQ(input.read_key(keys, never), row.read) << row.name;
        // An input that gave no byte must not produce the Enter that closes an unfinished line.
        EXPECT_TRUE(keys.empty()) << row.name;
    }
}

}  // namespace
}  // namespace dipcalc
