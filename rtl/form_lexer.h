// Tokens of the text form format, each with the line and column where it starts.
#pragma once
#include <string>
#include "rtl/ustring.h"

struct TFormToken {
    enum TKind { EndOfText, Identifier, Number, Text, Symbol };
    TKind Kind = EndOfText;
    std::string Spelling; // identifier, number or symbol as written
    String Value;         // Text: the decoded string (adjacent quoted and #nnn pieces joined)
    int Line = 1;
    int Column = 1;

    bool IsSymbol(char c) const { return Kind == Symbol && Spelling.size() == 1 && Spelling[0] == c; }
    bool IsWord(const char* word) const { return Kind == Identifier && SameText(Spelling.c_str(), word); }
    // How the token reads in an error message: "identifier 'Foo'", "'='", "end of text".
    std::string Describe() const;
};

// Throws EReadError "Line L, column C: reason".
[[noreturn]] void ThrowFormError(int line, int column, const std::string& reason);
[[noreturn]] inline void ThrowFormError(const TFormToken& at, const std::string& reason) {
    ThrowFormError(at.Line, at.Column, reason);
}

class TFormLexer {
public:
    explicit TFormLexer(const std::string& text);
    const TFormToken& Peek() const { return FCurrent; }
    TFormToken Next();

private:
    void Scan();
    void ScanText();
    char At(std::size_t i) const { return i < FText.size() ? FText[i] : '\0'; }
    bool AtEnd(std::size_t i) const { return i >= FText.size(); }
    void Advance();

    const std::string& FText;
    std::size_t FPos = 0;
    int FLine = 1;
    int FColumn = 1;
    TFormToken FCurrent;
};
