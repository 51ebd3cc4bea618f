#pragma once

#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/Image.h"
#include "platform/controls/TrackBar.h"
#include "platform/forms/Published.h"

// The cipher-disk window: the scan of the printed disk, the 24 pictures of its inner disk turned
// by steps of 15 degrees, and the slider that chooses which one is shown.
class TForm1 : public TForm {
public:
    // The inner-disk pictures: ImageK shows the inner disk at rotation step K.
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image7 = nullptr;
    TImage* Image8 = nullptr;
    TImage* Image9 = nullptr;
    TImage* Image10 = nullptr;
    TImage* Image11 = nullptr;
    TImage* Image12 = nullptr;
    TImage* Image13 = nullptr;
    TImage* Image14 = nullptr;
    TImage* Image15 = nullptr;
    TImage* Image16 = nullptr;
    TImage* Image17 = nullptr;
    TImage* Image18 = nullptr;
    TImage* Image19 = nullptr;
    TImage* Image20 = nullptr;
    TImage* Image21 = nullptr;
    TImage* Image22 = nullptr;
    TImage* Image23 = nullptr;
    TImage* Image24 = nullptr;
    // The background scan of the whole printed disk.
    TImage* Image25 = nullptr;
    // The rotation slider and the box that shows the rotation step.
    TTrackBar* TrackBar1 = nullptr;
    TEdit* Edit1 = nullptr;

    void TrackBar1Change(TObject* Sender);

    explicit TForm1(TComponent* Owner);

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();
    static const platform::PublishedTable& Published();
};

extern TForm1* Form1;

// Where the inner-disk pictures stand: their common top-left corner in the window.
extern const int OverlayLeft;
extern const int OverlayTop;
