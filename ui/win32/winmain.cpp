// The Windows launcher's entry: the main window and its message loop. No
// command line is read.
#include <windows.h>
#include <objbase.h>

#include "error_box.h"
#include "main.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // The shell's ShellExecute may hand the start to COM objects on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    int result = 1;
    {
        TFormMain form(qs::platform::NativeOs());
        FormMain = &form;
        if (form.Create(instance)) {
            // showCommand carries the start's wish: normal, minimised or maximised.
            form.Show(showCommand);
            result = RunMessageLoop(form);
        } else {
            qs::win32::ShowErrorBox(nullptr, "Unable to create the window");
        }
        FormMain = nullptr;
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}
