#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <memory>

#include "platform/application/Application.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/Widgets.h"
#include "unit1/Unit1.h"

// The program's real window, built from its embedded layout by a fresh application object for
// each test and shown on the offscreen platform.
class OpenWindow : public testing::Test {
protected:
    void SetUp() override {
        Application = app.get();
        app->CreateForm(Form1);
        if (showWindow) {
            Form1->Show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(Form1)));
        }
    }
    void TearDown() override {
        app.reset();
        Form1 = nullptr;
    }

    // What the window's client area shows now.
    static QImage Client() {
        return Widget(Form1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The inner-disk pictures Image1 … Image24 that are visible, by number.
    static std::vector<int> VisibleDisks() {
        std::vector<int> shown;
        TImage* disks[] = {Form1->Image1,  Form1->Image2,  Form1->Image3,  Form1->Image4,
                           Form1->Image5,  Form1->Image6,  Form1->Image7,  Form1->Image8,
                           Form1->Image9,  Form1->Image10, Form1->Image11, Form1->Image12,
                           Form1->Image13, Form1->Image14, Form1->Image15, Form1->Image16,
                           Form1->Image17, Form1->Image18, Form1->Image19, Form1->Image20,
                           Form1->Image21, Form1->Image22, Form1->Image23, Form1->Image24};
        for (int k = 0; k < 24; ++k) {
            if (disks[k]->Visible())
                shown.push_back(k + 1);
        }
        return shown;
    }

    static TImage* Disk(int k) {
        return dynamic_cast<TImage*>(Form1->FindComponent("Image" + std::to_string(k)));
    }

    bool showWindow = true;
    BoxRecorder recorder;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
};
