#pragma once

#include <vector>

#include "platform/application/MessageBox.h"

// Records every message box instead of showing it, for as long as it lives.
class BoxRecorder {
public:
    BoxRecorder() {
        previous_ = platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
            boxes.push_back(r);
            return platform::BoxAnswer::Ok;
        });
    }
    ~BoxRecorder() { platform::SetMessageBoxHook(previous_); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<platform::MessageBoxRequest> boxes;

private:
    platform::MessageBoxHook previous_;
};
