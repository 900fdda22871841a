#include "soak/prompt_answers.h"

namespace dipcalc::soak {

namespace {

struct Prompt {
    std::string_view letters;  // the prompt's text without blanks, "?" included
    std::string_view answer;   // empty: the menu answer
};

// The entries of the dipole screen, the coil screen and the wire table, their
// second chances, the key wait, and the two menus (answered by the choice).
constexpr Prompt prompts[] = {
    {"(LESSTHAN1/2WAVE)?", "50\r"},
    {"LENGTHMUSTBENON-ZERO=?", "50\r"},
    {"B=LENGTHINFEET?", "10\r"},
    {"TUBINGININCHES?", "0.0641\r"},
    {"FREQUENCYINMHz.?", "7.15\r"},
    {"FREQUENCYMUSTBENON-ZERO=?", "7.15\r"},
    {"DIAMETERMUSTBENON-ZERO=?", "2\r"},
    {"DIAMETERINMILS=?", "18\r"},
    {"COILFORMININCHES=?", "2\r"},
    {"INMICROHENRYS=?", "20\r"},
    {"PRESS<ENTER>?", "\r"},
    {"Hitanykeytoreturntosystem", "x"},  // one key; the line editor is not there to clear
    {"CHOOSE1OR2:?", ""},
    {"ENTERCHOICE1-4?", ""},
};

std::string letters_of(std::string_view row) {
    std::string letters;
    for (char c : row)
        if (c != ' ') letters += c;
    return letters;
}

}  // namespace

std::string sensible_answer(std::string_view cursor_row, int menu_choice, std::string_view otherwise) {
    const std::string letters = letters_of(cursor_row);
    const std::string menu = std::to_string(menu_choice) + "\r";
    // The last prompt on the row is the one being asked (a refused line and
    // its prompt may share the row with an earlier one only when wrapped).
    std::size_t best_at = std::string::npos;
    std::string_view best;
    for (const Prompt& p : prompts) {
        const std::size_t at = letters.rfind(p.letters);
        if (at != std::string::npos && (best_at == std::string::npos || at > best_at)) {
            best_at = at;
            best = p.answer;
        }
    }
    if (best_at == std::string::npos) return std::string(otherwise);
    if (best.empty()) return "\x15" + menu;
    if (best == "x") return "x";
    return "\x15" + std::string(best);
}

}  // namespace dipcalc::soak
