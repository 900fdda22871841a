// A stand-in for nec2c.exe in the engine runner's tests: what it does is
// the deck's first card, "CM <what>":
//   ok     writes out.txt (CR LF line ends): its arguments, its folder's
//          name and the deck, then exits 0
//   fail   writes out.txt, exits 3
//   silent exits 0 without writing anything
//   hang   sleeps until it is killed
//   probe H writes out.txt: "OPEN" when the handle of value H (decimal)
//          is open in it, else "CLOSED"; exits 0
//   huge   writes an out.txt one byte longer than the runner reads, exits 0
// It takes -i DECK -o OUT as nec2c does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "-i") != 0 || std::strcmp(argv[3], "-o") != 0) return 9;
    std::FILE* in = std::fopen(argv[2], "rb");
    if (!in) return 8;
    std::string deck;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) deck.append(buffer, n);
    std::fclose(in);
    if (deck.rfind("CM hang", 0) == 0) Sleep(INFINITE);
    if (deck.rfind("CM silent", 0) == 0) return 0;
    std::FILE* out = std::fopen(argv[4], deck.rfind("CM huge", 0) == 0 ? "wb" : "w");  // text mode: LF becomes CR LF
    if (!out) return 7;
    if (deck.rfind("CM probe ", 0) == 0) {
        const HANDLE handle = reinterpret_cast<HANDLE>(std::strtoull(deck.c_str() + 9, nullptr, 10));
        DWORD flags = 0;
        std::fputs(GetHandleInformation(handle, &flags) ? "OPEN\n" : "CLOSED\n", out);
        return std::fclose(out) == 0 ? 0 : 7;
    }
    if (deck.rfind("CM huge", 0) == 0) {
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) std::fwrite(block.data(), 1, block.size(), out);
        std::fputc('x', out);
        return std::fclose(out) == 0 ? 0 : 7;
    }
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    std::fprintf(out, "ARGS %s %s %s %s\nFOLDER %s\n%s", argv[1], argv[2], argv[3], argv[4],
                 std::strstr(folder, "dipcalc-nec-") ? "private" : folder, deck.c_str());
    std::fclose(out);
    return deck.rfind("CM fail", 0) == 0 ? 3 : 0;
}
