#include "tests/support/HeadlessBackend.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Guard.h"

namespace {

using namespace platform::backend;

template <class Base>
class Native : public Base {
public:
    void SetParent(NativeControl*) override {}
    void SetBounds(const platform::Rect&) override {}
    void SetVisible(bool) override {}
    void SetTabStop(bool) override {}
    void SetFocus() override {}
    bool Focused() const override { return false; }
    bool Enabled() const override { return true; }
    void SetFont(const FontDescription&) override {}
    void SetAccessibleName(const std::string&) override {}
    void SetAccessibleDescription(const std::string&) override {}
    void Invalidate(const platform::Rect&) override {}
    void SetTabOrder(const std::vector<NativeControl*>&) override {}
    void GraphicChanged(TGraphicControl&, GraphicChange) override {}
    void GraphicDestroyed(TGraphicControl&) override {}
};

class HeadlessForm : public Native<NativeForm> {
public:
    void SetCaption(const std::string&) override {}
    void CreateWindowNow() override {}
    void Show(WindowState) override {}
    bool HasFocusedControl() const override { return true; }
};

class HeadlessTrackBar : public Native<NativeTrackBar> {
public:
    void SetRange(int, int) override {}
    void SetPosition(int position) override { position_ = position; }
    int Position() const override { return position_; }
    void SetLineSize(int) override {}
    void SetPageSize(int) override {}

private:
    int position_ = 0;
};

class HeadlessEdit : public Native<NativeEdit> {
public:
    void SetText(std::string_view) override {}
    void SetMaxLength(int) override {}
};

}  // namespace

HeadlessBackend::HeadlessBackend() : previous_(InstallBackend(this)) {}

HeadlessBackend::~HeadlessBackend() {
    InstallBackend(previous_);
}

std::unique_ptr<NativeForm> HeadlessBackend::CreateForm(TForm&) {
    return std::make_unique<HeadlessForm>();
}
std::unique_ptr<NativeTrackBar> HeadlessBackend::CreateTrackBar(TTrackBar&) {
    return std::make_unique<HeadlessTrackBar>();
}
std::unique_ptr<NativeEdit> HeadlessBackend::CreateEdit(TEdit&) {
    return std::make_unique<HeadlessEdit>();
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

int HeadlessBackend::ShowMessageBox(const platform::MessageBoxRequest& request) {
    boxes.push_back(request);
    return IDOK;
}
