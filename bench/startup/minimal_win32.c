/* The yardstick for the Windows launcher: one plain window and its message
 * loop, linked with the launcher's static flags. Built a second time as
 * minimal_win32_controls, with the launcher's manifest (version 6 of the
 * common controls) and one owner-drawn static control: the least a window
 * made of those controls pays before it draws. */
#include <windows.h>

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
#ifdef MINIMAL_WITH_CONTROLS
    if (message == WM_CREATE) {
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 8, 8, 600, 40, window, (HMENU)1,
                        ((CREATESTRUCTW*)lParam)->hInstance, NULL);
        return 0;
    }
    if (message == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
        FillRect(item->hDC, &item->rcItem, (HBRUSH)(COLOR_WINDOW + 1));
        return TRUE;
    }
#endif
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
