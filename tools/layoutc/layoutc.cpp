// layoutc LAYOUT PICTURES_DIR OUTPUT
// Compiles a readable stored layout into the binary layout stream that the program embeds, and
// checks every name in it against the class tables the form reader uses, so that a misspelt
// class, property or handler fails the build with its line rather than the program's start-up.
#include <fstream>
#include <iostream>
#include <iterator>

#include "LayoutText.h"
#include "NameCheck.h"
#include "unit1/Unit1.h"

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
        std::vector<int> lines;
        const auto stream = CompileLayoutText(text, argv[2], &lines);
        CheckLayoutNames(platform::ParseLayoutStream(stream), lines,
                         {{&TForm1::StaticClass, &TForm1::Published}});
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
    } catch (const LayoutNameError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    } catch (const Exception& e) {
        std::cerr << argv[1] << ": " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
