/* The yardstick for the Windows launcher: one plain window and its message
 * loop, linked with the launcher's static flags. */
#include <windows.h>

/* Shows one window and pumps its messages until it is destroyed. Closing it reaches
   DefWindowProcW, which destroys the window; WM_DESTROY then posts the quit message that ends the
   loop in WinMain. */
static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    (void)previous;
    (void)commandLine;
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    /* A system colour index needs the + 1 here, since index 0 would otherwise read as no brush. */
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = L"minimal";
    if (!RegisterClassW(&wc)) return 1;
    HWND window = CreateWindowExW(0, L"minimal", L"minimal", WS_OVERLAPPEDWINDOW, 148, 176, 650, 207, NULL, NULL,
                                  instance, NULL);
    if (!window) return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG msg;
    /* GetMessageW returns 0 on WM_QUIT and -1 on failure; a plain non-zero test would keep looping
       on -1. */
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}
