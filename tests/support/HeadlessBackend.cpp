#include "tests/support/HeadlessBackend.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/controls/Form.h"
#include "platform/core/Guard.h"
#include "platform/graphics/ImageCanvas.h"

namespace {

using namespace platform::backend;

HeadlessBackend* current = nullptr;

platform::Rect Union(const platform::Rect& a, const platform::Rect& b) {
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left,
            std::max(a.bottom(), b.bottom()) - top};
}

// What every headless control was last told of its place.
class Placed {
public:
    virtual const platform::Rect& Bounds() const = 0;

protected:
    ~Placed() = default;
};

template <class Base>
class Native : public Base, public Placed {
public:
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
        static std::vector<HeadlessForm*> forms;
        return forms;
    }

    void SetCaption(const std::string&) override {}
    void Show(WindowState) override { shown_ = true; }
    void SetVisible(bool visible) override { shown_ = shown_ && visible; }
    bool HasFocusedControl() const override {
        return current && current->focused && current->focused != this;
    }
    // A layout may mark many areas before a flush; past a few they are painted as one.
    void Invalidate(const platform::Rect& area) override {
        constexpr std::size_t kMostAreas = 64;
        if (area.isEmpty())
            return;
        if (marked_.size() < kMostAreas) {
            marked_.push_back(area);
            return;
        }
        platform::Rect all = area;
        for (const platform::Rect& r : marked_)
            all = Union(all, r);
        marked_.assign(1, all);
    }

    FormEvents& Events() const { return events_; }
    const std::vector<platform::Rect>& Marked() const { return marked_; }
    void Flush() {
        const std::vector<platform::Rect> areas = std::move(marked_);
        marked_.clear();
        if (!shown_)
            return;
        for (const platform::Rect& area : areas) {
            platform::ImageCanvas canvas(area.right(), area.bottom());
            events_.Paint(canvas, area);
        }
    }

private:
    FormEvents& events_;
    std::vector<platform::Rect> marked_;
    bool shown_ = false;
};

// As a desktop slider: the arrow keys move by the line size, Page Up and Page Down by the page
// size, Home and End to the ends; every press is reported, also one that moves nothing.
class HeadlessTrackBar : public Native<NativeTrackBar> {
public:
    explicit HeadlessTrackBar(TrackBarEvents& events) : events_(events) {}

    void SetRange(int min, int max) override {
        min_ = min;
        max_ = max;
        position_ = std::clamp(position_, min_, max_);
    }
    void SetPosition(int position) override { position_ = std::clamp(position, min_, max_); }
    void SetLineSize(int size) override { line_ = size; }
    void SetPageSize(int size) override { page_ = size; }

    void Move(int by) { MoveTo(position_ + by); }
    void MoveTo(int position) {
        position_ = std::clamp(position, min_, max_);
        events_.Scrolled(position_);
    }
    int Line() const { return line_; }
    int Page() const { return page_; }
    int Min() const { return min_; }
    int Max() const { return max_; }

private:
    TrackBarEvents& events_;
    int min_ = 0;
    int max_ = 0;
    int position_ = 0;
    int line_ = 1;
    int page_ = 1;
};

class HeadlessEdit : public Native<NativeEdit> {
public:
    explicit HeadlessEdit(EditEvents& events) : events_(events) {}

    void SetText(std::string_view text) override {
        text_ = std::string(text);
        selected_ = false;
    }
    void SetMaxLength(int) override {}
    void SelectAll() { selected_ = true; }
    void Unselect() { selected_ = false; }
    std::string Selected() const { return selected_ ? text_ : std::string(); }

private:
    EditEvents& events_;
    std::string text_;
    bool selected_ = false;
};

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

HeadlessBackend::HeadlessBackend() : previous_(InstallBackend(this)) {
    current = this;
}

HeadlessBackend::~HeadlessBackend() {
    InstallBackend(previous_);
    if (current == this)
        current = nullptr;
}

std::unique_ptr<NativeForm> HeadlessBackend::CreateForm(TForm& form) {
    return std::make_unique<HeadlessForm>(form);
}
std::unique_ptr<NativeTrackBar> HeadlessBackend::CreateTrackBar(TrackBarEvents& events) {
    return std::make_unique<HeadlessTrackBar>(events);
}
std::unique_ptr<NativeEdit> HeadlessBackend::CreateEdit(EditEvents& events) {
    return std::make_unique<HeadlessEdit>(events);
}

platform::Rect HeadlessBackend::BoundsOf(const NativeControl& control) {
    const auto* placed = dynamic_cast<const Placed*>(&control);
    return placed ? placed->Bounds() : platform::Rect{};
}

std::vector<platform::Rect> HeadlessBackend::Marked(const NativeForm& form) {
    return static_cast<const HeadlessForm&>(form).Marked();
}

void HeadlessBackend::Press(NativeControl& control, Key key) {
    if (key == Key::Tab || key == Key::ShiftTab) {
        HeadlessForm* form = FormOf(control);
        NativeControl* next =
            form ? form->Events().TabFrom(&control, key == Key::ShiftTab) : nullptr;
        if (!next)
            return;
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
    switch (key) {
        case Key::Left:
            bar->Move(-bar->Line());
            break;
        case Key::Right:
            bar->Move(bar->Line());
            break;
        case Key::PageUp:
            bar->Move(-bar->Page());
            break;
        case Key::PageDown:
            bar->Move(bar->Page());
            break;
        case Key::Home:
            bar->MoveTo(bar->Min());
            break;
        case Key::End:
            bar->MoveTo(bar->Max());
            break;
        case Key::Tab:
        case Key::ShiftTab:
            break;
    }
}

void HeadlessBackend::Wheel(NativeForm& form) {
    auto* headless = dynamic_cast<HeadlessForm*>(&form);
    // A notch towards the user moves the slider towards its maximum by three lines.
    if (auto* bar =
            dynamic_cast<HeadlessTrackBar*>(headless ? headless->Events().WheelTarget() : nullptr))
        bar->Move(3 * bar->Line());
}

void HeadlessBackend::Flush() {
    for (HeadlessForm* form : std::vector<HeadlessForm*>(HeadlessForm::All()))
        form->Flush();
}

std::string HeadlessBackend::SelectedText(const NativeEdit& edit) {
    const auto* headless = dynamic_cast<const HeadlessEdit*>(&edit);
    return headless ? headless->Selected() : std::string();
}

std::string HeadlessBackend::LowerCase(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void HeadlessBackend::RunMessageLoop() {
    quit_ = false;
    while (!quit_ && !tasks_.empty()) {
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        platform::Guarded(task);
    }
}

platform::BoxAnswer HeadlessBackend::ShowMessageBox(const platform::MessageBoxRequest& request) {
    boxes.push_back(request);
    return platform::BoxAnswer::Ok;
}
