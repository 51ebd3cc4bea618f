#include "platform/controls/Form.h"

#include <cstddef>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/controls/Edit.h"

namespace {

// The default window font of a screen of the given density: 8 points.
int DefaultFontHeight(int density) {
    return -platform::MulDiv(8, density, 72);
}

platform::backend::WindowState NativeState(TWindowState state) {
    switch (state) {
        case TWindowState::wsMaximized:
            return platform::backend::WindowState::Maximized;
        case TWindowState::wsMinimized:
            return platform::backend::WindowState::Minimized;
        case TWindowState::wsNormal:
            break;
    }
    return platform::backend::WindowState::Normal;
}

std::vector<TForm*>& ExistingForms() {
    static std::vector<TForm*> forms;
    return forms;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    SetNative(platform::backend::CurrentBackend().CreateForm(*this));
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    ExistingForms().push_back(this);
}

const std::vector<TForm*>& TForm::Existing() {
    return ExistingForms();
}

TForm::~TForm() {
    std::erase(ExistingForms(), this);
    // The controls go first: their native windows are children of this one. Then the window
    // itself, while this is still a whole form: the toolkit may report to it as its windows go
    // (a focused control's window that is hidden passes the focus on through FormEvents).
    DestroyComponents();
    ReleaseNative();
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    Window().SetCaption(caption);
}

void TForm::SetColor(TColor color) {
    color_ = color;
    Window().SetBackgroundColor(platform::ColorToRgb(color_));
    Invalidate();
}

void TForm::SetFontName(const std::string& name) {
    font_.SetName(name);
    ApplyFont();
}
void TForm::SetFontHeight(int height) {
    font_.SetHeight(height);
    ApplyFont();
}
void TForm::SetFontColor(TColor color) {
    font_.SetColor(color);
}
void TForm::SetFontCharset(TFontCharset charset) {
    font_.SetCharset(charset);
}

void TForm::ApplyFont() {
    Native().SetFont(font_.Description());
    for (TControl* c : Controls()) {
        if (auto* edit = dynamic_cast<TEdit*>(c))
            edit->SetFontFrom(font_);
    }
}

void TForm::Loaded() {
    TWinControl::Loaded();
    ApplyFont();
}

void TForm::ScaleForScreen() {
    // At another density than the layout's, a font that is not the screen's default takes the
    // size it had at the layout's density.
    const int density = platform::backend::CurrentBackend().ScreenPixelsPerInch();
    if (density != pixelsPerInch_ && font_.Height() != DefaultFontHeight(density))
        SetFontHeight(platform::MulDiv(font_.Height(), density, pixelsPerInch_));
    // The decision rests on the text height alone.
    const int textHeight = font_.TextHeight();
    if (textHeight == designTextHeight_ || textHeight <= 0)
        return;
    const int m = textHeight;
    const int d = designTextHeight_;
    for (TControl* c : Controls())
        c->ChangeScale(m, d);
    SetBounds(Left(), Top(), platform::MulDiv(ClientWidth(), m, d),
              platform::MulDiv(ClientHeight(), m, d));
    designTextHeight_ = textHeight;
}

void TForm::PaintWindow(platform::Canvas& canvas, const platform::Rect& area) {
    // The window's colour is filled only where no picture covers the area, so that where
    // pictures do not overlap each pixel is drawn once.
    const platform::Rgb colour = platform::ColorToRgb(color_);
    ForEachUncoveredPart(area, [&](const platform::Rect& part) { canvas.FillRect(part, colour); });
    PaintControls(canvas, area);
}

namespace {
bool TakesFocus(const TWinControl& control) {
    return control.TabStop() && control.Visible() && control.Enabled();
}
}  // namespace

void TForm::SelectFirst() {
    if (TWinControl* first = NextInTabOrder(nullptr, false))
        first->SetFocus();
}

TWinControl* TForm::NextInTabOrder(const TWinControl* from, bool backwards) const {
    const std::vector<TWinControl*> order = TabList();
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t at = -1;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        if (order[static_cast<std::size_t>(i)] == from)
            at = i;
    }
    // From the window itself the first control is next, and the last one is previous.
    if (at < 0)
        at = backwards ? 0 : count - 1;
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t i = ((backwards ? at - step : at + step) % count + count) % count;
        TWinControl* next = order[static_cast<std::size_t>(i)];
        if (TakesFocus(*next))
            return next == from ? nullptr : next;
    }
    return nullptr;
}

TWinControl* TForm::WheelTarget() const {
    for (TWinControl* c : TabList()) {
        if (c->TakesWheel() && c->Visible() && c->Enabled())
            return c;
    }
    return nullptr;
}

platform::backend::NativeControl* TForm::OnWheelTarget() {
    TWinControl* target = WheelTarget();
    return target ? &target->Native() : nullptr;
}

std::vector<const platform::backend::DescribedGraphic*> TForm::OnDescribedGraphics() {
    std::vector<const platform::backend::DescribedGraphic*> graphics;
    for (TControl* control : Controls()) {
        const auto* graphic = dynamic_cast<const TGraphicControl*>(control);
        if (graphic && graphic->HasAccessibleText())
            graphics.push_back(graphic);
    }
    return graphics;
}

platform::backend::NativeControl* TForm::OnTabFrom(const platform::backend::NativeControl* from,
                                                   bool backwards) {
    const TWinControl* source = nullptr;
    for (TWinControl* c : TabList()) {
        if (&c->Native() == from)
            source = c;
    }
    TWinControl* next = NextInTabOrder(source, backwards);
    return next ? &next->Native() : nullptr;
}

void TForm::Show() {
    SetVisible(true);
    // A hidden window cannot take the focus, so the first control gets it once the window is
    // shown; the window hands it on when it becomes active.
    if (!Window().HasFocusedControl())
        SelectFirst();
}

void TForm::VisibleChanged() {
    if (Visible())
        Window().Show(NativeState(windowState_));
    else
        Window().SetVisible(false);
}

void TForm::Hide() {
    SetVisible(false);
}

void TForm::Close() {
    auto* host = dynamic_cast<platform::FormHost*>(Owner());
    if (host && host->IsMainForm(*this))
        host->Terminate();
    else
        Hide();
}

const platform::ClassInfo& TForm::StaticClass() {
    using namespace platform;
    static const ClassInfo info{
        "TForm",
        &TWinControl::StaticClass(),
        {
            StringProperty("Caption", &TForm::SetCaption),
            IntegerProperty("ClientWidth", &TForm::SetClientWidth, kSizeRange),
            IntegerProperty("ClientHeight", &TForm::SetClientHeight, kSizeRange),
            IntegerProperty("Color", &TForm::SetColor, kAnyInteger),
            StringProperty("Font.Name", &TForm::SetFontName),
            // A character height beyond 200 pixels is no window font; the limit keeps load
            // scaling, which multiplies every edge by the measured text height, far from overflow.
            IntegerProperty("Font.Height", &TForm::SetFontHeight, IntegerRange{-200, 200}),
            EnumProperty("Font.Color", &TForm::SetFontColor,
                         {{"clWindowText", clWindowText}, {"clBlack", clBlack}}),
            EnumProperty(
                "Font.Charset", &TForm::SetFontCharset,
                {{"DEFAULT_CHARSET", TFontCharset::Default}, {"ANSI_CHARSET", TFontCharset::Ansi}}),
            IntegerProperty("PixelsPerInch", &TForm::SetPixelsPerInch, IntegerRange{1, 2000}),
            IntegerProperty("TextHeight", &TForm::SetDesignTextHeight, IntegerRange{1, 200}),
        }};
    return info;
}
const platform::ClassInfo& TForm::ClassType() const {
    return StaticClass();
}
