#include "unit1/Unit1.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/forms/FormReader.h"
#include "unit1/DiskCells.h"

TForm1* Form1 = nullptr;

const int OverlayLeft = 97;
const int OverlayTop = 76;

namespace {
// Where the stored layout puts the scan. The overlay origin is that far from the scan's corner,
// and keeps that offset when the layout is scaled to the screen, so that the inner disk always
// stands over the printed disk.
constexpr int kScanStoredLeft = 23;
constexpr int kScanStoredTop = 23;

std::array<TImage*, 24> InnerDisks(const TForm1& form) {
    return {form.Image1,  form.Image2,  form.Image3,  form.Image4,  form.Image5,  form.Image6,
            form.Image7,  form.Image8,  form.Image9,  form.Image10, form.Image11, form.Image12,
            form.Image13, form.Image14, form.Image15, form.Image16, form.Image17, form.Image18,
            form.Image19, form.Image20, form.Image21, form.Image22, form.Image23, form.Image24};
}
}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    platform::ReadFormLayout(*this);

    // The pictures' stored places are scattered; all of them stand on one point, and the disk
    // opens at its printed position. The controls are reached through the object being built:
    // Form1 already points at it, but read through that pointer during construction a member has
    // no value the language promises.
    Image1->SetVisible(true);
    const int top = Image25->Top() + (OverlayTop - kScanStoredTop);
    const int left = Image25->Left() + (OverlayLeft - kScanStoredLeft);
    const std::array<TImage*, 24> disks = InnerDisks(*this);
    for (TImage* disk : disks) {
        disk->SetTop(top);
        disk->SetLeft(left);
    }

    // Which outer cell stands against which inner cell is what the disk is read for. Picture k
    // always shows step k, so each picture's description carries its step's pairs once, here: a
    // screen reader finds them on the picture shown when asked, and no move speaks them.
    for (int k = 1; k <= 24; ++k) {
        TImage* disk = disks[static_cast<std::size_t>(k - 1)];
        disk->SetAccessibleDescription(disk->AccessibleDescription() + ": " +
                                       disk_cells::LinedUp(k));
    }
}

void TForm1::TrackBar1Change(TObject*) {
    // Positions 1 to 24 and 25 to 48 each walk through the 24 steps; 49 comes back to step 1.
    int n = TrackBar1->Position();
    if (n > 24)
        n -= 24;
    if (n > 24)
        n -= 24;
    if (n > 24)
        n -= 24;

    char text[16];
    std::snprintf(text, sizeof text, "%i", n);
    Form1->Edit1->SetText(text);

    // A screen reader speaks the slider's position as a bare number, and positions 1, 25 and 49
    // are all the disk not turned; the slider's description, which readers speak when it changes
    // on the focused control, says what the position means.
    const auto meaning = [](int k) {
        char words[64];
        if (k == 1)
            std::snprintf(words, sizeof words, "step 1 of 24, not turned");
        else
            std::snprintf(words, sizeof words, "step %i of 24, turned %i\u00B0 clockwise", k,
                          (k - 1) * 15);
        return std::string(words);
    };
    // The sentences of the 24 steps are made once, so that a step allocates nothing of its own;
    // a position that a stored layout's range leaves outside them is worded as it comes.
    static const std::array<std::string, 24> meanings = [&] {
        std::array<std::string, 24> all;
        for (int k = 1; k <= 24; ++k)
            all[static_cast<std::size_t>(k - 1)] = meaning(k);
        return all;
    }();
    if (n >= 1 && n <= 24)
        TrackBar1->SetAccessibleDescription(meanings[static_cast<std::size_t>(n - 1)]);
    else
        TrackBar1->SetAccessibleDescription(meaning(n));

    const std::array<TImage*, 24> disks = InnerDisks(*Form1);
    for (TImage* disk : disks)
        disk->SetVisible(false);
    for (int k = 1; k <= 24; ++k) {
        if (n == k)
            disks[k - 1]->SetVisible(true);
    }
}

const platform::ClassInfo& TForm1::StaticClass() {
    static const platform::ClassInfo info{"TForm1", &TForm::StaticClass(), {}};
    return info;
}
const platform::ClassInfo& TForm1::ClassType() const {
    return StaticClass();
}

const platform::PublishedTable& TForm1::Published() {
    using platform::Field;
    static const platform::PublishedTable table{
        {
            Field("Image1", &TForm1::Image1),   Field("Image2", &TForm1::Image2),
            Field("Image3", &TForm1::Image3),   Field("Image4", &TForm1::Image4),
            Field("Image5", &TForm1::Image5),   Field("Image6", &TForm1::Image6),
            Field("Image7", &TForm1::Image7),   Field("Image8", &TForm1::Image8),
            Field("Image9", &TForm1::Image9),   Field("Image10", &TForm1::Image10),
            Field("Image11", &TForm1::Image11), Field("Image12", &TForm1::Image12),
            Field("Image13", &TForm1::Image13), Field("Image14", &TForm1::Image14),
            Field("Image15", &TForm1::Image15), Field("Image16", &TForm1::Image16),
            Field("Image17", &TForm1::Image17), Field("Image18", &TForm1::Image18),
            Field("Image19", &TForm1::Image19), Field("Image20", &TForm1::Image20),
            Field("Image21", &TForm1::Image21), Field("Image22", &TForm1::Image22),
            Field("Image23", &TForm1::Image23), Field("Image24", &TForm1::Image24),
            Field("Image25", &TForm1::Image25), Field("TrackBar1", &TForm1::TrackBar1),
            Field("Edit1", &TForm1::Edit1),
        },
        {platform::Method("TrackBar1Change", &TForm1::TrackBar1Change)},
    };
    return table;
}
