#include "design_colour_dialog.h"
#include <commdlg.h>
#include <string>
#include "design_kept_focus.h"
#include "rtl/exceptions.h"

std::optional<int> AskColour(HWND owner, int colour, COLORREF (&custom)[16]) {
    const auto value = static_cast<DWORD>(colour);
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // A system colour's high byte is 0xFF; clNone and clDefault have none to start from.
    dialog.rgbResult = (value >> 24) == 0xFF ? GetSysColor(static_cast<int>(value & 0xFF))
                       : (value >> 24) == 0  ? value
                                             : 0;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    BOOL chosen = FALSE;
    {
        const TKeptFocus focus;
        chosen = ChooseColorW(&dialog);
    }
    if (chosen) return static_cast<int>(dialog.rgbResult & 0xFFFFFF);
    if (const DWORD failure = CommDlgExtendedError())
        throw Exception(String("ChooseColorW failed: dialog error ") + String(std::to_string(failure)));
    return std::nullopt;
}
