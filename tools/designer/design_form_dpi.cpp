// The form's stored size at any display DPI: its frame is the system's, larger at 144 dpi than at
// the 96 the stored Width and Height were made at, while its client area is the same. The text
// written and the Width or Height set take that difference out, so that designing at another DPI
// never changes a stored size.
#include "designer.h"
#include <charconv>
#include "form_text_blocks.h"
#include "rtl/form_writer.h"
#include "vcl/forms.h"

SIZE TDesignForm::FrameDrift() const {
    if (!FForm->HandleAllocated()) return SIZE{0, 0};
    const HWND window = FForm->Handle();
    const UINT dpi = GetDpiForWindow(window);
    if (dpi == 0 || dpi == USER_DEFAULT_SCREEN_DPI) return SIZE{0, 0};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT here{}, usual{};
    if (!AdjustWindowRectExForDpi(&here, style, FALSE, exStyle, dpi) ||
        !AdjustWindowRectExForDpi(&usual, style, FALSE, exStyle, USER_DEFAULT_SCREEN_DPI))
        return SIZE{0, 0};
    return SIZE{(here.right - here.left) - (usual.right - usual.left),
                (here.bottom - here.top) - (usual.bottom - usual.top)};
}

std::string TDesignForm::Text() const {
    std::string text = WriteComponentToText(FForm.get());
    const SIZE drift = FrameDrift();
    if (drift.cx == 0 && drift.cy == 0) return text;
    std::vector<TFormBlock> blocks = ParseFormBlocks(text);
    SetBlockInteger(blocks.at(0), "Width", FForm->Width() - drift.cx);
    SetBlockInteger(blocks.at(0), "Height", FForm->Height() - drift.cy);
    return WriteFormBlocks(blocks);
}

std::string TDesignForm::ShownSetting(const TComponent* component, const std::string& setting) const {
    const std::size_t eq = setting.find('=');
    if (component != FForm.get() || eq == std::string::npos) return setting;
    const std::string name = setting.substr(0, eq), value = setting.substr(eq + 1);
    const bool width = SameText(name.c_str(), "Width"), height = SameText(name.c_str(), "Height");
    int stored = 0;
    if ((!width && !height) || std::from_chars(value.data(), value.data() + value.size(), stored).ec != std::errc())
        return setting;
    const SIZE drift = FrameDrift();
    return name + "=" + std::to_string(stored + (width ? drift.cx : drift.cy));
}
