#pragma once

#include <array>
#include <string>

// The cells of the printed disk, as the scan shows them and the pictures are made from: each
// ring's cells in order clockwise from the top, a letter and a number in each. The picture
// generator prints exactly these, and the window reads the same table to say which cells line up,
// so the words and the pictures cannot drift apart.
namespace disk_cells {

struct Cell {
    char letter;
    int number;
};

inline constexpr int kCount = 24;

// Both rings carry the alphabet without J and U clockwise from the top, A over A. The outer ring
// numbers its cells in order; the inner ring's numbers follow the disk's key, a stride of 7
// through the cells, so the two rings' numbers never agree.
inline constexpr std::array<Cell, kCount> kOuter{{
    {'A', 1},  {'B', 2},  {'C', 3},  {'D', 4},  {'E', 5},  {'F', 6},  {'G', 7},  {'H', 8},
    {'I', 9},  {'K', 10}, {'L', 11}, {'M', 12}, {'N', 13}, {'O', 14}, {'P', 15}, {'Q', 16},
    {'R', 17}, {'S', 18}, {'T', 19}, {'V', 20}, {'W', 21}, {'X', 22}, {'Y', 23}, {'Z', 24},
}};
inline constexpr std::array<Cell, kCount> kInner{{
    {'A', 1},  {'B', 8},  {'C', 15}, {'D', 22}, {'E', 5},  {'F', 12}, {'G', 19}, {'H', 2},
    {'I', 9},  {'K', 16}, {'L', 23}, {'M', 6},  {'N', 13}, {'O', 20}, {'P', 3},  {'Q', 10},
    {'R', 17}, {'S', 24}, {'T', 7},  {'V', 14}, {'W', 21}, {'X', 4},  {'Y', 11}, {'Z', 18},
}};

// Step k shows the inner disk turned (k - 1) cells clockwise, so the inner cell that was at the
// top has moved k - 1 places on; this is the inner cell now standing against outer cell `outer`.
constexpr int InnerAgainst(int outer, int step) {
    return ((outer - (step - 1)) % kCount + kCount) % kCount;
}

inline std::string CellName(const Cell& cell) {
    std::string name(1, cell.letter);
    name += std::to_string(cell.number);
    return name;
}

// The 24 pairs at a step, outer cell first, in the outer ring's order from the top:
// "A1 against A1, B2 against B8, ...".
inline std::string LinedUp(int step) {
    std::string words;
    for (int outer = 0; outer < kCount; ++outer) {
        if (outer > 0)
            words += ", ";
        words += CellName(kOuter[outer]);
        words += " against ";
        words += CellName(kInner[InnerAgainst(outer, step)]);
    }
    return words;
}

}  // namespace disk_cells
