/*
 * Finds the table's commands by name, key or menu id, and builds Win32 menus from them. An item's
 * id is the command's index plus kFirstId, so IdOf and FromId undo each other only while the table
 * keeps its order. Both menu builders add their items through Append. ContextMenu sets the greyed
 * and checked states itself through UpdateMenu; MenuBar leaves that to its caller.
 */
#include "design_commands.h"
#include <algorithm>
#include "rtl/ustring.h"
#include "vcl/win32_error.h"

namespace {

std::wstring Wide(const std::string& utf8) {
    const std::u16string text = String(utf8).Data();
    return std::wstring(text.begin(), text.end());
}

std::string KeyName(WORD key) {
    switch (key) {
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    case VK_DELETE: return "Del";
    case VK_ESCAPE: return "Esc";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    default: break;
    }
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    // Letters and digits have their ASCII codes as key codes, so 0x53 gives "S"; a key of another
    // kind needs a case above.
    return std::string(1, static_cast<char>(key));
}

} // namespace

const TDesignCommand* TDesignCommands::Find(const std::string& name) const {
    const auto at =
        std::find_if(FCommands.begin(), FCommands.end(), [&](const TDesignCommand& c) { return c.Name == name; });
    // The pointer goes into the vector, so a later Add may invalidate it.
    return at == FCommands.end() ? nullptr : &*at;
}

const TDesignCommand* TDesignCommands::FindKey(WORD key, bool ctrl, bool shift, TKeyPlace place) const {
    for (const TDesignCommand& c : FCommands) {
        const TDesignShortcut& s = c.Shortcut;
        // The modifiers must match exactly: Ctrl+Shift+S does not run a command on Ctrl+S.
        if (!s.Key || s.Key != key || s.Ctrl != ctrl || s.Shift != shift) continue;
        // On the form neither flag is asked for; where several commands match, the first in the
        // table wins.
        if ((place == TKeyPlace::Text && !s.InText) || (place == TKeyPlace::Window && !s.OffForm)) continue;
        return &c;
    }
    return nullptr;
}

const TDesignCommand* TDesignCommands::FromId(UINT id) const {
    // The first test keeps the unsigned subtraction from wrapping for small ids, such as a
    // separator's 0.
    return id >= kFirstId && id - kFirstId < FCommands.size() ? &FCommands[id - kFirstId] : nullptr;
}

UINT TDesignCommands::IdOf(const TDesignCommand& command) const {
    // Pointer arithmetic: the command must be an element of FCommands itself, not a copy of one.
    return kFirstId + static_cast<UINT>(&command - FCommands.data());
}

std::string TDesignCommands::ShortcutText(const TDesignShortcut& s) {
    if (!s.Key) return {};
    return std::string(s.Ctrl ? "Ctrl+" : "") + (s.Shift ? "Shift+" : "") + KeyName(s.Key);
}

void TDesignCommands::Append(HMENU menu, const TDesignCommand& c, bool separated) const {
    if (separated) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const std::string shortcut = ShortcutText(c.Shortcut);
    const std::wstring text = Wide(shortcut.empty() ? c.Name : c.Name + "\t" + shortcut);
    if (!AppendMenuW(menu, MF_STRING, IdOf(c), text.c_str())) throw Win32Error("AppendMenuW");
}

HMENU TDesignCommands::MenuBar() const {
    HMENU bar = CreateMenu();
    if (!bar) throw Win32Error("CreateMenu");
    std::vector<std::string> menus;
    for (const TDesignCommand& c : FCommands)
        if (!c.Menu.empty() && std::find(menus.begin(), menus.end(), c.Menu) == menus.end()) menus.push_back(c.Menu);
    try {
        for (const std::string& name : menus) {
            HMENU menu = CreatePopupMenu();
            if (!menu) throw Win32Error("CreatePopupMenu");
            // Once attached, the popup belongs to the bar and goes with it; until then it has to
            // be destroyed separately.
            if (!AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), Wide(name).c_str())) {
                DestroyMenu(menu);
                throw Win32Error("AppendMenuW");
            }
            bool first = true;
            for (const TDesignCommand& c : FCommands)
                if (c.Menu == name) {
                    // No separator at the very top of a menu, even when its first command asks for
                    // one.
                    Append(menu, c, c.Separated && !first);
                    first = false;
                }
        }
    } catch (...) {
        // With the menus attached to it so far.
        DestroyMenu(bar);
        throw;
    }
    return bar;
}

HMENU TDesignCommands::ContextMenu() const {
    HMENU menu = CreatePopupMenu();
    if (!menu) throw Win32Error("CreatePopupMenu");
    try {
        bool first = true;
        for (const TDesignCommand& c : FCommands)
            if (c.Context) {
                Append(menu, c, c.Separated && !first);
                first = false;
            }
    } catch (...) {
        DestroyMenu(menu);
        throw;
    }
    UpdateMenu(menu);
    return menu;
}

void TDesignCommands::UpdateMenu(HMENU menu) const {
    // Goes by position and not into submenus: a submenu's item has the id 0xFFFFFFFF, for which
    // FromId gives null. Each popup of the bar therefore needs its own call.
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i)
        if (const TDesignCommand* c = FromId(GetMenuItemID(menu, i))) {
            EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (IsEnabled(*c) ? MF_ENABLED : MF_GRAYED));
            if (c->Checked)
                CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (c->Checked() ? MF_CHECKED : MF_UNCHECKED));
        }
}
