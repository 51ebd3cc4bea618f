// The application object's window creation and message loop, with a small form made in code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/application/Application.h"
#include "platform/controls/TrackBar.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/Widgets.h"

namespace {

// Drives a TApplication through CreateForm, Run and Terminate. The fixture puts its own
// TApplication in the global Application, and most forms go into the global Probe, which a form's
// constructor compares with itself. Run blocks until the loop ends, so steps that need a running
// loop are queued with a zero timer beforehand and finish by closing the main window.
class TProbeForm;
TProbeForm* Probe = nullptr;
bool failConstruction = false;

// A form with one slider whose change handler fails in whatever way the test asks.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        // Probe can equal this here just when CreateForm stored the pointer before running the
        // constructor; a form created into another variable gets false.
        referenceSetFirst = Probe == this;
        if (failConstruction)
            throw EInvalidOperation("Construction failed");
        SetClientWidth(200);
        SetClientHeight(100);
        slider = new TTrackBar(this);
        slider->SetParent(this);
        slider->SetMax(49);
        // The count goes up before the failure is thrown, so a change whose handler throws is
        // counted too.
        slider->SetOnChange([this](TObject*) {
            ++changes;
            if (failure)
                failure();
        });
    }
    TTrackBar* slider = nullptr;
    std::function<void()> failure;
    int changes = 0;
    bool referenceSetFirst = false;
};

class MessageLoop : public testing::Test {
protected:
    MessageLoop() {
        Application = &app;
        app.SetTitle("Probe");
    }
    // The body runs before the members are destroyed, so the globals are already reset while app
    // goes. The recorder, declared before app, outlives it.
    ~MessageLoop() override {
        Application = nullptr;
        Probe = nullptr;
        failConstruction = false;
    }
    BoxRecorder recorder;
    TApplication app;
};

TEST_F(MessageLoop, CreateFormStoresTheReferenceBeforeConstructionAndMakesTheMainWindow) {
    app.CreateForm(Probe);
    ASSERT_NE(Probe, nullptr);
    EXPECT_TRUE(Probe->referenceSetFirst);
    EXPECT_EQ(app.MainForm(), Probe);
    EXPECT_EQ(Probe->Owner(), &app);
    EXPECT_FALSE(Widget(Probe)->isVisible());  // shown only by Run
}

TEST_F(MessageLoop, AFailedConstructionEmptiesTheReferenceAndLeavesNoMainWindow) {
    failConstruction = true;
    EXPECT_THROW(app.CreateForm(Probe), EInvalidOperation);
    EXPECT_EQ(Probe, nullptr);
    EXPECT_EQ(app.MainForm(), nullptr);
    // The half-built form must not stay behind as a component of the application.
    EXPECT_EQ(app.ComponentCount(), 0);
    app.Run();  // returns at once without a main window
}

TEST_F(MessageLoop, FailuresInAHandlerAreReportedAndTheLoopGoesOn) {
    app.CreateForm(Probe);
    // keyClick delivers its events before it returns, so each failure has been dealt with before
    // the next one is set. Four clicks from 0 give position 4 and four changes.
    QTimer::singleShot(0, [&] {
        QWidget* slider = Widget(Probe->slider);
        Probe->failure = [] { throw Exception("Handler failed"); };
        QTest::keyClick(slider, Qt::Key_Right);
        Probe->failure = [] { throw EAbort(); };
        QTest::keyClick(slider, Qt::Key_Right);
        Probe->failure = [] { throw 7; };
        QTest::keyClick(slider, Qt::Key_Right);
        Probe->failure = nullptr;
        QTest::keyClick(slider, Qt::Key_Right);
        Widget(Probe)->close();
    });
    app.Run();
    EXPECT_EQ(Probe->changes, 4);
    EXPECT_EQ(Probe->slider->Position(), 4);
    // Three handlers threw but two boxes appear, because EAbort is silent inside the loop. The int
    // is no Exception, so its box has another caption and names the thrown type.
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].text, "Handler failed.");
    EXPECT_EQ(recorder.boxes[0].caption, "Probe");
    EXPECT_EQ(recorder.boxes[1].caption, "Application Error");
    EXPECT_EQ(recorder.boxes[1].text.rfind("Exception int in module ", 0), 0u);
}

TEST_F(MessageLoop, TerminateEndsTheLoopEvenWhenAskedBeforeItRuns) {
    app.CreateForm(Probe);
    app.Terminate();
    app.Run();
    EXPECT_TRUE(app.Terminated());
}

TEST_F(MessageLoop, ClosingAWindowThatIsNotTheMainOneOnlyHidesIt) {
    app.CreateForm(Probe);
    TProbeForm* second = nullptr;
    app.CreateForm(second);
    EXPECT_EQ(app.MainForm(), Probe);
    QTimer::singleShot(0, [&] {
        second->Show();
        Widget(second)->close();
        EXPECT_FALSE(Widget(second)->isVisible());
        EXPECT_TRUE(Widget(Probe)->isVisible());
        Widget(Probe)->close();
    });
    app.Run();
    EXPECT_TRUE(app.Terminated());
}

}  // namespace

namespace {

// A windowed control that outlives its parent leaves it as an orphan: its native window must
// never appear on the desktop as a window of its own on the way.
TEST_F(MessageLoop, AControlWhoseParentGoesIsNeverShownAsAWindowOfItsOwn) {
    auto* form = new TForm(nullptr);
    // With no owner, the slider is tied to the form by Parent alone, so deleting the form detaches
    // it and leaves its destruction to this scope.
    TTrackBar orphan(nullptr);
    orphan.SetParent(form);
    form->Show();
    // Without this wait the slider might never have been visible, and the check after the delete
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(form)));
    ASSERT_TRUE(Widget(&orphan)->isVisible());
    delete form;
    EXPECT_EQ(orphan.Parent(), nullptr);
    EXPECT_FALSE(Widget(&orphan)->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << "a window is shown: " << w->metaObject()->className();
}

}  // namespace
