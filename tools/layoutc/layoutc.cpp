// layoutc LAYOUT PICTURES_DIR OUTPUT
// Compiles a readable stored layout into the binary layout stream that the program embeds.
#include <fstream>
#include <iostream>
#include <iterator>

#include "LayoutText.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: layoutc LAYOUT PICTURES_DIR OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "layoutc: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    try {
        const auto stream = CompileLayoutText(text, argv[2]);
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(stream.data()),
                  static_cast<std::streamsize>(stream.size()));
        if (!out) {
            std::cerr << "layoutc: cannot write " << argv[3] << "\n";
            return 1;
        }
    } catch (const LayoutSyntaxError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
