/*
 * Plays the part of a window system in memory: controls store what they are told, and the Press,
 * Click, Wheel and Type calls act as the user. Those calls find the concrete control by
 * dynamic_cast and drive its slider rules or its text. Painting is put off: a form's Invalidate
 * collects areas, and HeadlessBackend::Flush later has every form paint them through its
 * FormEvents. Controls reach the keyboard focus through the file's `current` pointer, so focus
 * works only while that pointer is set.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/graphics/PaintBuffer.h"
#include "platform/slider/SliderRules.h"

namespace {

using namespace platform::backend;

HeadlessBackend* current = nullptr;

// What every headless control was last told of its place.
class Placed {
public:
    virtual const platform::Rect& Bounds() const = 0;

protected:
    // Protected and not virtual: a control cannot be deleted through a Placed pointer, which is
    // only for looking.
    ~Placed() = default;
};

// Adds the same storage to whichever native interface Base is. Placed as a second base lets
// BoundsOf cast across from any NativeControl without knowing its Base.
template <class Base>
class Native : public Base, public Placed {
public:
    // A control that goes takes the focus with it, as a destroyed window does.
    ~Native() override {
        if (current && current->focused == this)
            current->focused = nullptr;
    }
    // The parent is kept as a plain pointer and not owned; FormOf climbs these links to find the
    // form.
    void SetParent(NativeControl* parent) override { parent_ = parent; }
    void SetBounds(const platform::Rect& bounds) override { bounds_ = bounds; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void SetFocus() override {
        if (current)
            current->focused = this;
    }
    bool Focused() const override { return current && current->focused == this; }
    void Invalidate(const platform::Rect&) override {}

    NativeControl* Parent() const { return parent_; }
    const platform::Rect& Bounds() const override { return bounds_; }

private:
    NativeControl* parent_ = nullptr;
    platform::Rect bounds_;
    bool visible_ = false;
};

class HeadlessForm : public Native<NativeForm> {
public:
    explicit HeadlessForm(FormEvents& events) : events_(events) { All().push_back(this); }
    ~HeadlessForm() override { std::erase(All(), this); }

    // The forms that exist, in the order they were made.
    static std::vector<HeadlessForm*>& All() {
        // Made on first use, and holds plain pointers: the constructor adds a form and the
        // destructor removes it, so the list never owns one.
        static std::vector<HeadlessForm*> forms;
        return forms;
    }

    void SetCaption(const std::string&) override {}
    void Show(WindowState) override { shown_ = true; }
    // This can only hide. Show alone sets shown_, so SetVisible(true) on a form that is not shown
    // changes nothing.
    void SetVisible(bool visible) override { shown_ = shown_ && visible; }
    bool HasFocusedControl() const override {
        return current && current->focused && current->focused != this;
    }
    // A layout may mark many areas before a flush; past a few, the probe keeps them as one.
    void Invalidate(const platform::Rect& area) override {
        constexpr std::size_t kMostAreas = 64;
        if (area.isEmpty())
            return;
        // Marked in the buffer before the list is touched, so that when a 65th area finds the list
        // full, buffer_.Marked() already takes it into account. The 64 entries then become one,
        // and the list grows again from there.
        buffer_.Mark(area);
        if (marked_.size() < kMostAreas)
            marked_.push_back(area);
        else
            marked_.assign(1, buffer_.Marked());
    }

    FormEvents& Events() const { return events_; }
    const std::vector<platform::Rect>& Marked() const { return marked_; }
    // As a window system does, what was marked is painted in one pass.
    void Flush() {
        // Cleared before painting, so that an area marked by a paint handler stays listed for the
        // next flush.
        marked_.clear();
        // A form that is not shown drops its marks; showing it later does not bring them back.
        if (!shown_) {
            buffer_.Clear();
            return;
        }
        buffer_.Paint([this](platform::Canvas& canvas, const platform::Rect& area) {
            events_.Paint(canvas, area);
        });
    }

private:
    FormEvents& events_;
    platform::PaintBuffer buffer_;
    // The areas marked since the last flush, in order, as Marked shows them.
    std::vector<platform::Rect> marked_;
    bool shown_ = false;
};

// A slider moved by the slider's rules with this back end's hints.
class HeadlessTrackBar : public Native<NativeTrackBar> {
public:
    HeadlessTrackBar(TrackBarEvents& events, const SliderHints& hints)
        : rules_(events, hints, kNotch) {}

    void SetRange(int min, int max) override { rules_.SetRange(min, max); }
    void SetPosition(int position) override { rules_.SetPosition(position); }
    void SetLineSize(int size) override { rules_.SetLineSize(size); }
    void SetPageSize(int size) override { rules_.SetPageSize(size); }

    platform::slider::SliderRules& Rules() { return rules_; }

    // A wheel notch, in the desktop's units.
    static constexpr int kNotch = 120;

private:
    platform::slider::SliderRules rules_;
};

// A box whose selection is all or nothing, so one flag holds it. SetText changes the text
// silently, while Type, being the user's doing, reports it through TextChanged.
class HeadlessEdit : public Native<NativeEdit> {
public:
    explicit HeadlessEdit(EditEvents& events) : events_(events) {}

    void SetText(std::string_view text) override {
        text_ = std::string(text);
        selected_ = false;
    }
    void SetMaxLength(int) override {}
    void Type(const std::string& text) {
        text_ += text;
        selected_ = false;
        events_.TextChanged(text_);
    }
    void SelectAll() { selected_ = true; }
    void Unselect() { selected_ = false; }
    std::string Selected() const { return selected_ ? text_ : std::string(); }

private:
    EditEvents& events_;
    std::string text_;
    bool selected_ = false;
};

// Climbs from a control to the form it lies on. Parent belongs to the Native template and not to
// NativeControl, hence a cast for each kind of child; a new kind of control needs a branch here,
// or Tab does nothing from it. Returns null when the chain ends without a form.
HeadlessForm* FormOf(NativeControl& control) {
    NativeControl* at = &control;
    while (at && !dynamic_cast<HeadlessForm*>(at)) {
        if (auto* t = dynamic_cast<HeadlessTrackBar*>(at))
            at = t->Parent();
        else if (auto* e = dynamic_cast<HeadlessEdit*>(at))
            at = e->Parent();
        else
            at = nullptr;
    }
    return static_cast<HeadlessForm*>(at);
}

}  // namespace

// Keeps what InstallBackend returns, and the destructor installs it again, so nested back ends
// have to be destroyed in the reverse order of their making.
HeadlessBackend::HeadlessBackend() : previous_(InstallBackend(this)) {
    current = this;
}

HeadlessBackend::~HeadlessBackend() {
    InstallBackend(previous_);
    if (current == this)
        current = nullptr;
}

std::unique_ptr<NativeForm> HeadlessBackend::CreateForm(platform::backend::FormEvents& events) {
    return std::make_unique<HeadlessForm>(events);
}
std::unique_ptr<NativeTrackBar> HeadlessBackend::CreateTrackBar(TrackBarEvents& events) {
    return std::make_unique<HeadlessTrackBar>(events, PlatformSliderHints());
}
std::unique_ptr<NativeEdit> HeadlessBackend::CreateEdit(EditEvents& events) {
    return std::make_unique<HeadlessEdit>(events);
}

platform::Rect HeadlessBackend::BoundsOf(const NativeControl& control) {
    const auto* placed = dynamic_cast<const Placed*>(&control);
    return placed ? placed->Bounds() : platform::Rect{};
}

// The cast is unchecked: `form` must be one that CreateForm made.
std::vector<platform::Rect> HeadlessBackend::Marked(const NativeForm& form) {
    return static_cast<const HeadlessForm&>(form).Marked();
}

void HeadlessBackend::Press(NativeControl& control, Key key) {
    if (boxUp_)
        return;
    if (key == Key::Tab || key == Key::ShiftTab) {
        HeadlessForm* form = FormOf(control);
        NativeControl* next =
            form ? form->Events().TabFrom(&control, key == Key::ShiftTab) : nullptr;
        if (!next)
            return;
        // Unselected before the focus moves, so that when Tab comes round to the same box, the
        // selection made below is the one that stays.
        if (auto* edit = dynamic_cast<HeadlessEdit*>(focused))
            edit->Unselect();
        focused = next;
        // The keyboard brings the focus: a box's whole text is selected.
        if (auto* edit = dynamic_cast<HeadlessEdit*>(next))
            edit->SelectAll();
        return;
    }
    auto* bar = dynamic_cast<HeadlessTrackBar*>(&control);
    if (!bar)
        return;
    using Rule = platform::slider::SliderRules::Key;
    // Indexed by the value of Key, so both lists must keep the same order: Key::PageUp is 4 and
    // finds Rule::PageUp. Tab and ShiftTab, past the end of the array, have returned above.
    constexpr Rule kRules[] = {Rule::Left,   Rule::Right,    Rule::Up,   Rule::Down,
                               Rule::PageUp, Rule::PageDown, Rule::Home, Rule::End};
    bar->Rules().Press(kRules[static_cast<int>(key)]);
}

void HeadlessBackend::Click(NativeControl& control, int x, int) {
    auto* bar = dynamic_cast<HeadlessTrackBar*>(&control);
    if (boxUp_ || !bar)
        return;
    // The thumb's centre lies as far along the channel as the position along the range.
    const auto& rules = bar->Rules();
    // At least 1, as is the width, because both are divisors: an empty range or a slider without
    // bounds must not divide by zero.
    const int span = std::max(rules.Max() - rules.Min(), 1);
    const int width = std::max(BoundsOf(control).width, 1);
    const int thumb = (rules.Position() - rules.Min()) * width / span;
    // Adding half the width rounds to the nearest position. With range 0 to 10, width 200 and
    // position 3, the thumb is at 60; a click at 130 gives (1300 + 100) / 200 = 7, on the raising
    // side. A click exactly on the thumb does nothing.
    if (x != thumb)
        bar->Rules().PressInChannel(x > thumb, rules.Min() + (x * span + width / 2) / width);
}

void HeadlessBackend::Wheel(NativeForm& form) {
    if (boxUp_)
        return;
    auto* headless = dynamic_cast<HeadlessForm*>(&form);
    // A cast of a null pointer gives null, so a foreign form or one without a wheel target ends
    // here quietly.
    if (auto* bar =
            dynamic_cast<HeadlessTrackBar*>(headless ? headless->Events().WheelTarget() : nullptr))
        bar->Rules().Wheel(-HeadlessTrackBar::kNotch);
}

void HeadlessBackend::Type(NativeEdit& edit, const std::string& text) {
    if (boxUp_)
        return;
    if (auto* headless = dynamic_cast<HeadlessEdit*>(&edit))
        headless->Type(text);
}

void HeadlessBackend::Flush() {
    // Tasks run first, so that what they mark is painted in this same flush.
    tasks_.RunWaiting();
    // Loops over a copy, because a form made during a paint is appended to All() and could
    // invalidate the iteration; such a form waits for the next flush.
    for (HeadlessForm* form : std::vector<HeadlessForm*>(HeadlessForm::All()))
        form->Flush();
    tasks_.RunWaiting();
}

std::string HeadlessBackend::SelectedText(const NativeEdit& edit) {
    const auto* headless = dynamic_cast<const HeadlessEdit*>(&edit);
    return headless ? headless->Selected() : std::string();
}

std::string HeadlessBackend::LowerCase(const std::string& text) {
    std::string out = text;
    // Works byte by byte, so a character of several bytes is not lowered as a whole. The unsigned
    // char parameter matters: std::tolower is undefined for negative values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void HeadlessBackend::RunMessageLoop() {
    // A quit asked for before the loop starts is forgotten. The loop also ends when RunOne returns
    // false, rather than waiting for more.
    quit_ = false;
    while (!quit_ && tasks_.RunOne()) {
    }
}

platform::BoxAnswer HeadlessBackend::ShowMessageBox(const platform::MessageBoxRequest& request) {
    boxes.push_back(request);
    // The box is up while the user acts; the window behind it takes nothing.
    if (auto user = std::exchange(whileBoxUp, nullptr)) {
        boxUp_ = true;
        user();
        boxUp_ = false;
    }
    return platform::BoxAnswer::Ok;
}
