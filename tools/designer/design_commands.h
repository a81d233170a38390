// The design window's commands: one table behind its keys, its menu bar, its toolbar and the
// form's context menu, so that each command is written once and shows the same everywhere.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

// Where a key reaches: a text field keeps its own editing keys, the designed form takes the arrows.
enum class TKeyPlace { Text, Window, Form };

struct TDesignShortcut {
    WORD Key = 0; // none
    bool Ctrl = false, Shift = false;
    // The places the key runs the command from: the text fields only for a command that means the
    // same there (Save, Preview); the arrows only on the form.
    bool InText = false, OffForm = true;
};

struct TDesignCommand {
    std::string Name; // as the menus show it and a caller names it: "Bring to Front"
    std::string Menu; // the menu bar's menu: "File", "Edit", "Arrange", ...
    TDesignShortcut Shortcut;
    std::string Button;            // the toolbar's caption; empty: not on the toolbar
    bool Context = false;          // on the form's context menu
    bool Separated = false;        // a separator before it in its menu
    bool Repeats = false;          // a held key is one undo step, not one per repeat
    std::function<bool()> Enabled; // null: always
    std::function<void()> Run;
    std::function<bool()> Checked = nullptr; // null: not a setting that is on or off
};

class TDesignCommands {
public:
    // Menu item ids are the table's indexes from here.
    static constexpr UINT kFirstId = 0x1000;

    void Add(TDesignCommand command) { FCommands.push_back(std::move(command)); }
    const std::vector<TDesignCommand>& All() const { return FCommands; }
    // The command of that name, or null.
    const TDesignCommand* Find(const std::string& name) const;
    const TDesignCommand* FindKey(WORD key, bool ctrl, bool shift, TKeyPlace place) const;
    const TDesignCommand* FromId(UINT id) const;
    UINT IdOf(const TDesignCommand& command) const;
    bool IsEnabled(const TDesignCommand& command) const { return !command.Enabled || command.Enabled(); }

    // The menu bar, one menu per Menu in the order first named: the window it is set on destroys it.
    HMENU MenuBar() const;
    // The commands of the context menu, in a menu the caller destroys.
    HMENU ContextMenu() const;
    // Greys the items of the menu whose commands cannot run now, and checks the settings that are on.
    void UpdateMenu(HMENU menu) const;
    // "Ctrl+Shift+S", as the menus show it.
    static std::string ShortcutText(const TDesignShortcut& shortcut);

private:
    void Append(HMENU menu, const TDesignCommand& command, bool separated) const;
    std::vector<TDesignCommand> FCommands;
};
