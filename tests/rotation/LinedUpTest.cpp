// The cell table that the picture generator prints and the window reads, checked against the
// printed disk as the committed scan shows it, and the pairs said at a step checked against the
// committed pictures: at step 2 picture 2 shows Z18 under A1 and A1 under B2.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "unit1/DiskCells.h"

namespace {

std::string Ring(const std::array<disk_cells::Cell, disk_cells::kCount>& ring) {
    std::string words;
    for (const disk_cells::Cell& cell : ring)
        words += (words.empty() ? "" : " ") + disk_cells::CellName(cell);
    return words;
}

TEST(DiskCells, AreTheCellsOfTheScanClockwiseFromTheTop) {
    EXPECT_EQ(Ring(disk_cells::kOuter),
              "A1 B2 C3 D4 E5 F6 G7 H8 I9 K10 L11 M12 N13 O14 P15 Q16 R17 S18 T19 V20 W21 X22 "
              "Y23 Z24");
    EXPECT_EQ(Ring(disk_cells::kInner),
              "A1 B8 C15 D22 E5 F12 G19 H2 I9 K16 L23 M6 N13 O20 P3 Q10 R17 S24 T7 V14 W21 X4 "
              "Y11 Z18");
}

// The generator sets one letter and one number of 1 to 24 in each of 24 cells per ring; each
// ring's letters and numbers must name its cells one to one, or a pair could not be read back.
TEST(DiskCells, NameEachCellOfARingOnce) {
    for (const auto* ring : {&disk_cells::kOuter, &disk_cells::kInner}) {
        std::set<char> letters;
        std::set<int> numbers;
        for (const disk_cells::Cell& cell : *ring) {
            letters.insert(cell.letter);
            EXPECT_GE(cell.number, 1);
            EXPECT_LE(cell.number, disk_cells::kCount);
            numbers.insert(cell.number);
        }
        EXPECT_EQ(letters.size(), 24u);
        EXPECT_EQ(numbers.size(), 24u);
    }
}

struct LinedUpCase {
    int step;
    const char* words;
};

void PrintTo(const LinedUpCase& c, std::ostream* out) {
    *out << "step " << c.step;
}

class LinedUp : public testing::TestWithParam<LinedUpCase> {};

TEST_P(LinedUp, PairsEachOuterCellWithTheInnerCellUnderIt) {
    EXPECT_EQ(disk_cells::LinedUp(GetParam().step), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LinedUp,
    testing::Values(
        // Not turned: the rings' letters agree, their numbers mostly do not.
        LinedUpCase{1, "A1 against A1, B2 against B8, C3 against C15, D4 against D22, E5 against E5, "
                       "F6 against F12, G7 against G19, H8 against H2, I9 against I9, K10 against "
                       "K16, L11 against L23, M12 against M6, N13 against N13, O14 against O20, P15 "
                       "against P3, Q16 against Q10, R17 against R17, S18 against S24, T19 against "
                       "T7, V20 against V14, W21 against W21, X22 against X4, Y23 against Y11, Z24 "
                       "against Z18"},
        // Turned one cell clockwise: the inner A has moved under the outer B.
        LinedUpCase{2, "A1 against Z18, B2 against A1, C3 against B8, D4 against C15, E5 against "
                       "D22, F6 against E5, G7 against F12, H8 against G19, I9 against H2, K10 "
                       "against I9, L11 against K16, M12 against L23, N13 against M6, O14 against "
                       "N13, P15 against O20, Q16 against P3, R17 against Q10, S18 against R17, T19 "
                       "against S24, V20 against T7, W21 against V14, X22 against W21, Y23 against "
                       "X4, Z24 against Y11"},
        // The last step is one cell short of a whole turn, the inner A under the outer Z.
        LinedUpCase{24, "A1 against B8, B2 against C15, C3 against D22, D4 against E5, E5 against "
                        "F12, F6 against G19, G7 against H2, H8 against I9, I9 against K16, K10 "
                        "against L23, L11 against M6, M12 against N13, N13 against O20, O14 against "
                        "P3, P15 against Q10, Q16 against R17, R17 against S24, S18 against T7, T19 "
                        "against V14, V20 against W21, W21 against X4, X22 against Y11, Y23 against "
                        "Z18, Z24 against A1"}),
    [](const testing::TestParamInfo<LinedUpCase>& info) {
        return "Step" + std::to_string(info.param.step);
    });

}  // namespace
