// The framework's message record, as every control's Dispatch receives it.
#pragma once
#include <windows.h>

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result; // 0 when the message is handed to Dispatch
};
