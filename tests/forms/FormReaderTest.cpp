// The form reader: a form built from a small stored layout, and every way a layout can be wrong.
#include <gtest/gtest.h>

#include "LayoutText.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Image.h"
#include "platform/controls/TrackBar.h"
#include "platform/core/Resources.h"
#include "platform/forms/FormReader.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// A form class of the test's own, read from the resource TTESTFORM.
class TTestForm : public TForm {
public:
    // The load fills these three through the table in Published(); they stay null until Read()
    // runs. The form owns the controls they point at, so the test class deletes nothing.
    TImage* Picture1 = nullptr;
    TTrackBar* Slider1 = nullptr;
    TEdit* Box1 = nullptr;
    // Counts the runs of the handler, which is how the tests tell whether a load or a later change
    // raised the event.
    int changes = 0;

    void Slider1Change(TObject*) { ++changes; }

    // Construction does not read the layout. Read() is a separate step on the finished object, so
    // the virtual ClassType() already answers with TTestForm when the reader is given the form.
    explicit TTestForm(TComponent* owner) : TForm(owner) {}
    void Read() { platform::ReadFormLayout(*this); }

    const platform::ClassInfo& ClassType() const override { return StaticClass(); }
    // The name given here is the one a layout's first line must carry: a layout of class TForm1 is
    // refused, and error messages print this name.
    static const platform::ClassInfo& StaticClass() {
        static const platform::ClassInfo info{"TTestForm", &TForm::StaticClass(), {}};
        return info;
    }
    // Ties the names in a stored layout to members, controls first and handlers second. A control
    // whose class differs from its field's, a field with no control in the layout, and a handler
    // name that is not listed here are all load errors.
    static const platform::PublishedTable& Published() {
        static const platform::PublishedTable table{
            {platform::Field("Picture1", &TTestForm::Picture1),
             platform::Field("Slider1", &TTestForm::Slider1),
             platform::Field("Box1", &TTestForm::Box1)},
            {platform::Method("Slider1Change", &TTestForm::Slider1Change)}};
        return table;
    }
};

// Builds a whole layout from property lines, so a test spells out only the part it is about. An
// empty argument just leaves a blank line. The controls are always Picture1, Slider1, Box1, the
// order the first test expects in Controls().
std::string Layout(const std::string& formProperties, const std::string& picture,
                   const std::string& slider, const std::string& box = "Text = 'x'") {
    return "object Form9: TTestForm\n" + formProperties + "\n  object Picture1: TImage\n" +
           picture + "\n  end\n" + "  object Slider1: TTrackBar\n" + slider + "\n  end\n" +
           "  object Box1: TEdit\n" + box + "\n  end\nend\n";
}

// No width or height is stored: AutoSize takes them from the bitmap, which is 327 by 323.
const std::string kPicture =
    "Left = 5\nTop = 6\nAutoSize = True\n"
    "Picture.Data = picture TBitmap 'disk01.bmp'\nTransparent = True";
// OnChange comes last here, after Position; the test of events during the load stores it first
// instead.
const std::string kSlider = "Max = 49\nMin = 1\nPosition = 25\nOnChange = Slider1Change";

class FormReader : public testing::Test {
protected:
    // Reads `text` as the test form's stored layout.
    void Read(const std::string& text) {
        // The override holds only a span over these bytes, so they must be in place before it is
        // made, and nothing may read the resource between this line and the next when Read is
        // called a second time.
        stream = CompileLayoutText(text, CIPHERDISK_PICTURES_DIR);
        // emplace destroys the override of an earlier call before it makes the new one, so the
        // fixture never has two of its own at once.
        override_.emplace("TTESTFORM", std::span<const std::uint8_t>(stream));
        // Each call starts from a new form, so what a failed load left behind cannot reach the
        // next case. That half-loaded form stays here until it is replaced.
        form = std::make_unique<TTestForm>(nullptr);
        form->Read();
    }
    // The message of the error that reading `text` raises.
    std::string ErrorOf(const std::string& text) {
        // Gives the outer message only; tests that need the inner error catch it themselves. An
        // exception that is not an Exception passes through and fails the test.
        try {
            Read(text);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "(no error)";
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // form goes before the override, and the override before the bytes it refers to.
    std::vector<std::uint8_t> stream;
    std::optional<platform::ScopedResourceOverride> override_;
    std::unique_ptr<TTestForm> form;
};

TEST_F(FormReader, BuildsTheControlsInStoredOrderWithTheirStoredValues) {
    Read(Layout("Caption = 'Nine'\nClientWidth = 300\nClientHeight = 200", kPicture, kSlider));
    EXPECT_EQ(form->Name(), "Form9");
    EXPECT_EQ(form->Caption(), "Nine");
    EXPECT_EQ(form->ClientWidth(), 300);
    ASSERT_EQ(form->Controls().size(), 3u);
    EXPECT_EQ(form->Controls()[0], form->Picture1);
    EXPECT_EQ(form->Controls()[1], form->Slider1);
    EXPECT_EQ(form->Controls()[2], form->Box1);
    EXPECT_EQ(form->Picture1->Parent(), form.get());
    EXPECT_EQ(form->Picture1->Owner(), form.get());
    EXPECT_EQ(form->Picture1->Name(), "Picture1");
    // The picture sizes the control, whatever size was stored.
    EXPECT_EQ(form->Picture1->BoundsRect(), (platform::Rect{5, 6, 327, 323}));
    EXPECT_TRUE(form->Picture1->Transparent());
    EXPECT_EQ(form->Slider1->Position(), 25);
    EXPECT_EQ(form->Box1->Text(), "x");
    // The stored values raised no event; the bound handler runs from now on.
    EXPECT_EQ(form->changes, 0);
    // The load left the position at 25, so moving to 3 is a real change and the count goes from 0
    // to 1.
    form->Slider1->SetPosition(3);
    EXPECT_EQ(form->changes, 1);
}

// Each stored value marked its control's rectangle and moved its window as it was set, about
// 300 marks and 8 moves for the program's window, each a request to the window system where a
// server keeps them (Wine). The native sides learn the stored bounds at the end, all the same.
TEST_F(FormReader, TheLoadMarksTheFormOnceAtItsEndAndLaterChangesMarkAsBefore) {
    // Made before the form, whose windows are to belong to it. Being local, it ends before the
    // fixture's members do, which is why the test resets the form itself.
    HeadlessBackend headless;
    Read(Layout("ClientWidth = 300\nClientHeight = 200", kPicture,
                kSlider + "\nLeft = 23\nTop = 180\nWidth = 250\nHeight = 45"));
    EXPECT_EQ(HeadlessBackend::BoundsOf(form->Window()), form->BoundsRect());
    EXPECT_EQ(form->BoundsRect(), (platform::Rect{form->Left(), form->Top(), 300, 200}));
    EXPECT_EQ(HeadlessBackend::BoundsOf(form->Slider1->Native()),
              (platform::Rect{23, 180, 250, 45}));
    // The marks add up over the form's life. After the load there is one, the whole form from its
    // own corner; hiding the picture then appends a second, at index 1, with the picture's
    // rectangle.
    const auto marked = HeadlessBackend::Marked(form->Window());
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0], (platform::Rect{0, 0, form->Width(), form->Height()}));

    form->Picture1->SetVisible(false);
    const auto afterChange = HeadlessBackend::Marked(form->Window());
    ASSERT_EQ(afterChange.size(), 2u);
    EXPECT_EQ(afterChange[1], form->Picture1->BoundsRect());
    form.reset();  // while its back end is still there
}

TEST_F(FormReader, NoEventRunsDuringTheLoadEvenWhenBoundBeforeTheValues) {
    // With the handler bound first, setting Position to 25 would already count a change if the
    // load let events through.
    Read(Layout("", kPicture, "OnChange = Slider1Change\nMax = 49\nMin = 1\nPosition = 25"));
    EXPECT_EQ(form->changes, 0);
    EXPECT_EQ(form->Slider1->Position(), 25);
}

// Left empty, the control would show the printed disk unturned at its step: a wrong view.
TEST_F(FormReader, APictureOfAnUnknownTypeIsALoadErrorNamingTheType) {
    try {
        // The file is the same good bitmap as elsewhere, so only the type name can cause the
        // error.
        Read(Layout("", "AutoSize = True\nPicture.Data = picture TMetafile 'disk01.bmp'", kSlider));
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading Picture1.Picture.Data");
        EXPECT_EQ(e.GetBaseException()->Message(), "Unknown picture type TMetafile");
        // The cast gives null for any other class, so this checks the kind of the inner error as
        // well as its text.
        EXPECT_NE(dynamic_cast<const EInvalidGraphic*>(e.InnerException()), nullptr);
    }
}

// Damaged integers must not reach the controls: each property takes a stated range, and a value
// outside it is a load error that names the property.
TEST_F(FormReader, IntegersOutsideTheirRangeAreLoadErrorsNamingTheProperty) {
    struct Case {
        std::string form, picture, slider;
        const char* message;
    };
    // Each case breaks one property. Some values are the extremes of a 32-bit integer, others lie
    // just one step outside, such as TabOrder = -2 where -1 is still allowed.
    const Case cases[] = {
        {"ClientHeight = -5", kPicture, kSlider,
         "Error reading Form9.ClientHeight: -5 is outside the range 0 to 32767"},
        {"ClientWidth = 2147483647", kPicture, kSlider,
         "Error reading Form9.ClientWidth: 2147483647 is outside the range 0 to 32767"},
        {"TextHeight = 2147483647", kPicture, kSlider,
         "Error reading Form9.TextHeight: 2147483647 is outside the range 1 to 200"},
        {"TextHeight = 0", kPicture, kSlider,
         "Error reading Form9.TextHeight: 0 is outside the range 1 to 200"},
        {"Font.Height = -2147483648", kPicture, kSlider,
         "Error reading Form9.Font.Height: -2147483648 is outside the range -200 to 200"},
        {"PixelsPerInch = 0", kPicture, kSlider,
         "Error reading Form9.PixelsPerInch: 0 is outside the range 1 to 2000"},
        {"", "Top = 2147483647", kSlider,
         "Error reading Picture1.Top: 2147483647 is outside the range -32768 to 32767"},
        {"", "Left = -2147483648", kSlider,
         "Error reading Picture1.Left: -2147483648 is outside the range -32768 to 32767"},
        {"", "Width = 2147483647", kSlider,
         "Error reading Picture1.Width: 2147483647 is outside the range 0 to 32767"},
        {"", "Height = -1", kSlider,
         "Error reading Picture1.Height: -1 is outside the range 0 to 32767"},
        {"", kPicture, "Max = 2147483647",
         "Error reading Slider1.Max: 2147483647 is outside the range -32768 to 32767"},
        {"", kPicture, "PageSize = 0",
         "Error reading Slider1.PageSize: 0 is outside the range 1 to 32767"},
        {"", kPicture, "TabOrder = -2",
         "Error reading Slider1.TabOrder: -2 is outside the range -1 to 32767"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(Layout(c.form, c.picture, c.slider)), c.message);

    // The ends of each range are taken.
    Read(
        Layout("ClientWidth = 32767\nClientHeight = 0\nTextHeight = 13", "Left = -32768", kSlider));
    // 32767 is the top of the client size range and -32768 the bottom of the range for Left, so
    // both limits are inclusive.
    EXPECT_EQ(form->ClientWidth(), 32767);
    EXPECT_EQ(form->Picture1->Left(), -32768);
}

TEST_F(FormReader, EveryWrongNameOrValueIsAnErrorThatNamesIt) {
    struct Case {
        const char* label;
        std::string layout;
        const char* message;
    };
    // In the missing control case both Slider1 and Box1 are absent; the error names Slider1, which
    // comes first in the published table.
    const Case cases[] = {
        {"unknown property", Layout("Wibble = 1", kPicture, kSlider),
         "Error reading Form9.Wibble: property Wibble does not exist in TTestForm"},
        {"unknown control property", Layout("", "Stretchy = True", kSlider),
         "Error reading Picture1.Stretchy: property Stretchy does not exist in TImage"},
        {"wrong value type", Layout("", "Left = 'five'", kSlider),
         "Error reading Picture1.Left: a value of type String where an Integer is expected"},
        {"unknown identifier", Layout("Font.Charset = KLINGON_CHARSET", kPicture, kSlider),
         "Error reading Form9.Font.Charset: the identifier KLINGON_CHARSET where an Identifier"},
        {"unknown method", Layout("", kPicture, "OnChange = Slider1Changed"),
         "Error reading Slider1.OnChange"},
        {"missing control", "object Form9: TTestForm\n  object Picture1: TImage\n  end\nend\n",
         "The stored layout of TTestForm has no control Slider1"},
        {"field of another class",
         "object Form9: TTestForm\n  object Picture1: TEdit\n  end\nend\n",
         "Field Picture1 of TTestForm is a TImage, not a TEdit"},
        {"duplicate name",
         "object Form9: TTestForm\n  object Box1: TEdit\n  end\n  object Box1: TEdit\n  end\n"
         "end\n",
         "A component named Box1 already exists"},
        {"another form's layout", "object Form1: TForm1\nend\n",
         "The stored layout is of class TForm1, not TTestForm"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.layout);
        // rfind from position 0 can match only at the very start, so each expected message may be
        // just the beginning of the real one.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.label << ": " << message;
    }
    std::string unknownClass = Layout("", kPicture, kSlider);
    // Both texts are 11 characters long, the new one padded with a space. If the layout's wording
    // changed and the search found nothing, replace would throw.
    unknownClass.replace(unknownClass.find("Box1: TEdit"), 11, "Box1: TFoo ");
    EXPECT_EQ(ErrorOf(unknownClass), "Class TFoo not found");
}

TEST_F(FormReader, AnUnknownMethodNameIsNamedInTheInnerError) {
    try {
        Read(Layout("", kPicture, "OnChange = Slider1Changed"));
        FAIL() << "no error";
    } catch (const EReadError& e) {
        ASSERT_NE(e.InnerException(), nullptr);
        // The outer error names only the property, Slider1.OnChange; the handler name that was not
        // found is in the innermost one.
        EXPECT_EQ(e.GetBaseException()->Message(), "method Slider1Changed not found in TTestForm");
    }
}

TEST_F(FormReader, ASetterFailureCarriesItsOwnMessageInside) {
    std::string text = Layout("", kPicture, kSlider);
    Read(text);  // the good one first, to find the bitmap in the compiled stream
    // A copy, because the fixture's override still refers to the bytes in stream.
    auto bytes = stream;
    // A bitmap file begins with these two letters, so spoiling the first makes the picture invalid
    // while the layout around it stays readable.
    const std::string bm = "BM";
    auto at = std::search(bytes.begin(), bytes.end(), bm.begin(), bm.end());
    ASSERT_NE(at, bytes.end());
    *at = 'X';
    // Covers the fixture's own override of the same name until the end of the test. The second
    // form is declared after it and so is destroyed first.
    platform::ScopedResourceOverride broken("TTESTFORM", std::span<const std::uint8_t>(bytes));
    TTestForm other(nullptr);
    try {
        other.Read();
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading Picture1.Picture.Data");
        EXPECT_EQ(e.GetBaseException()->Message(), "Bitmap image is not valid");
    }
}

TEST_F(FormReader, AMissingLayoutRaisesResourceNotFoundWithTheClassName) {
    // An override with no bytes makes the resource count as absent. The error gives the class name
    // as the class spells it, not the capitals of the resource name.
    platform::ScopedResourceOverride none("TTESTFORM", std::nullopt);
    TTestForm other(nullptr);
    try {
        other.Read();
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource TTestForm not found");
    }
}

}  // namespace
