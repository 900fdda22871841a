// The only calls between the program and the page that runs it. The page
// (web/src/page.js) owns the input queue, the terminal and the print
// jobs; the program asks it for bytes, hands it bytes to draw, and waits for
// input by giving the browser its event loop back (the wait is an awaited
// promise, so a waiting program costs no CPU).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dipcalc::page {

// Bytes for the terminal: the renderer's UTF-8 output.
void write(std::string_view bytes);
// Input comes in pieces, each what one key or one paste sent (xterm.js
// sends each in one call): a piece's end is never inside a key.
struct Input {
    std::size_t count = 0;
    bool piece_ended = false;  // the bytes taken end their piece
};
// Takes up to `capacity` bytes of the oldest piece that has arrived, without waiting.
Input take_input(char* buffer, std::size_t capacity);
// Returns when input is waiting or, with a timeout of 0 or more, after
// that many milliseconds.
void wait_for_input(int timeout_ms);
// Gives the browser its event loop for this long.
void sleep(int ms);
// A monotonic clock in milliseconds.
long long now_ms();
// A finished print job, offered to the user as a text file to save.
void offer_print_job(std::string_view text);
// The printer echo has gone on or off (the page shows it on its button).
void printer_echo(bool on);
// The program stands still for the Pause key, or goes on (the page shows and says it).
void paused(bool on);
// The program has ended with this exit status.
void ended(int status);

// The full-wave check (web/src/check_panel.js): its switch, and the row of
// the dipole screen from the check's own module in the page's worker,
// which then fills the panel under the screen by itself.
bool check_on();
// Starts the row's check of the dipole designed; the page ends it after timeout_ms.
void start_check_row(float A, float B, float D, float F, float L, int timeout_ms);
// Returns when the row has come, input is waiting, or after timeout_ms.
void wait_for_check_row(int timeout_ms);
struct CheckRow {
    enum class State : std::uint8_t { running, done, unavailable, timed_out };
    State state = State::running;
    std::string text;  // done: the row; unavailable: why
};
CheckRow check_row();
// Ends the check under way (a break).
void cancel_check();

}  // namespace dipcalc::page
