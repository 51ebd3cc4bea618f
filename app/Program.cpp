// The program's entry: create the one window as the main window and run until it is closed.
#include "platform/application/Application.h"
#include "platform/application/EntryPoint.h"
#include "unit1/Unit1.h"

const platform::ClassInfo& ProgramMainFormClass() {
    return TForm1::StaticClass();
}

int ProgramMain(platform::InstanceHandle, platform::InstanceHandle, const wchar_t*, int) {
    try {
        Application->Initialize();
        Application->SetMainFormOnTaskBar(true);
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
        // The window never opened: whatever started the program learns it failed.
        return 1;
    } catch (...) {
        try {
            throw Exception("");
        } catch (const Exception& e) {
            Application->ShowException(e);
        }
        return 1;
    }
    return 0;
}
