// The framework's message record, as every control's Dispatch receives it.
#pragma once
#include <windows.h>

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result; // 0 when the message is handed to Dispatch
};

// A child control's notification (WM_COMMAND, WM_DRAWITEM, WM_NOTIFY), handed back by its parent to the
// control itself as CN_BASE + the message.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
