// Windowed controls over the system's own window classes.
#include "vcl/controls.h"
#include "vcl/win32_error.h"

void TWinControl::CreateSubClass(TCreateParams& params, const wchar_t* systemClass) {
    WNDCLASSW system{};
    if (!GetClassInfoW(nullptr, systemClass, &system)) throw Win32Error("GetClassInfoW", GetLastError());
    FDefWndProc = system.lpfnWndProc;
    // The system procedure keeps its state in the window's extra bytes, so the class needs as many.
    params.WindowClass.style = system.style & ~static_cast<UINT>(CS_GLOBALCLASS);
    params.WindowClass.cbClsExtra = system.cbClsExtra;
    params.WindowClass.cbWndExtra = system.cbWndExtra;
    params.WindowClass.hCursor = system.hCursor;
    params.WindowClass.hbrBackground = system.hbrBackground;
}
