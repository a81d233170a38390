// Undo and redo of a designed form: each edit keeps the form's text from before it.
#pragma once
#include <string>
#include <vector>

class TDesignHistory {
public:
    // An edit changed the form that was before.
    void Done(const std::string& before) {
        FUndo.push_back(before);
        FRedo.clear();
    }
    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    // The text to go back to; now is what the form is, kept for a redo.
    std::string Undo(const std::string& now) { return Step(FUndo, FRedo, now); }
    std::string Redo(const std::string& now) { return Step(FRedo, FUndo, now); }
    void Clear() {
        FUndo.clear();
        FRedo.clear();
    }

private:
    static std::string Step(std::vector<std::string>& from, std::vector<std::string>& to, const std::string& now) {
        std::string text = std::move(from.back());
        from.pop_back();
        to.push_back(now);
        return text;
    }
    std::vector<std::string> FUndo, FRedo;
};
