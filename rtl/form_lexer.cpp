#include "rtl/form_lexer.h"
#include "rtl/exceptions.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string CharText(char c) {
    // Going through unsigned char makes a byte such as 0xC3 read #195 instead of a negative
    // number.
    auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code < 127) return std::string("'") + c + "'";
    return "#" + std::to_string(code);
}

} // namespace

std::string TFormToken::Describe() const {
    switch (Kind) {
    case EndOfText: return "end of text";
    case Identifier: return "identifier '" + Spelling + "'";
    case Number: return "number " + Spelling;
    case Text: return "string";
    default: return "'" + Spelling + "'";
    }
}

void ThrowFormError(int line, int column, const std::string& reason) {
    throw EReadError(String("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason));
}

TFormLexer::TFormLexer(const std::string& text) : FText(text) {
    // A UTF-8 byte-order mark, as editors on Windows write it, is no part of the text.
    if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
    // Saved as UTF-16, every other byte of a form's ASCII is NUL: said as such, not as a stray character.
    if (FText.compare(0, 2, "\xFF\xFE") == 0 || FText.compare(0, 2, "\xFE\xFF") == 0)
        ThrowFormError(1, 1, "the text is UTF-16 (it starts with a UTF-16 byte-order mark); a form's text is UTF-8");
    if (FText.size() >= 2 && (FText[0] == '\0' || FText[1] == '\0'))
        ThrowFormError(1, 1, "the text looks like UTF-16 (a NUL byte at its start); a form's text is UTF-8");
    Scan();
}

TFormToken TFormLexer::Next() {
    TFormToken token = std::move(FCurrent);
    Scan();
    return token;
}

// CR, LF and CR LF each end one line; the CR of a CR LF is the last column of its line.
void TFormLexer::Advance() {
    const char c = FText[FPos++];
    if (c == '\n' || (c == '\r' && At(FPos) != '\n')) {
        ++FLine;
        FColumn = 1;
    } else ++FColumn;
}

void TFormLexer::Scan() {
    while (!AtEnd(FPos) && (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\r' || FText[FPos] == '\n'))
        Advance();
    FCurrent = TFormToken{};
    FCurrent.Line = FLine;
    FCurrent.Column = FColumn;
    // The token keeps its default kind EndOfText, and further calls of Next give the same again.
    if (AtEnd(FPos)) return;

    const char c = FText[FPos];
    const std::size_t start = FPos;
    if (IsLetter(c)) {
        while (IsLetter(At(FPos)) || IsDigit(At(FPos))) Advance();
        FCurrent.Kind = TFormToken::Identifier;
    } else if (IsDigit(c) || (c == '-' && IsDigit(At(FPos + 1)))) {
        Advance();
        while (IsDigit(At(FPos))) Advance();
        // A dot joins the number only when a digit follows: 1.5 is one token, while 1. is a number
        // and then a symbol.
        if (At(FPos) == '.' && IsDigit(At(FPos + 1))) {
            Advance();
            while (IsDigit(At(FPos))) Advance();
        }
        if ((At(FPos) == 'e' || At(FPos) == 'E') &&
            (IsDigit(At(FPos + 1)) || ((At(FPos + 1) == '+' || At(FPos + 1) == '-') && IsDigit(At(FPos + 2))))) {
            // Two steps take the e and the sign or digit after it. 2e-3 is one token; 2ex is the
            // number 2 and the identifier ex.
            Advance();
            Advance();
            while (IsDigit(At(FPos))) Advance();
        }
        FCurrent.Kind = TFormToken::Number;
    } else if (c == '\'' || c == '#') {
        ScanText();
        // Leaves Spelling empty; a string is carried in Value.
        return;
    } else if (c == '=' || c == ':' || c == '.' || c == '[' || c == ']' || c == ',' || c == '+') {
        Advance();
        FCurrent.Kind = TFormToken::Symbol;
    } else {
        ThrowFormError(FLine, FColumn, "unexpected character " + CharText(c));
    }
    FCurrent.Spelling = FText.substr(start, FPos - start);
}

// A string value: quoted pieces ('' stands for one quote) and #nnn code units, written without space between.
void TFormLexer::ScanText() {
    FCurrent.Kind = TFormToken::Text;
    std::u16string value;
    while (At(FPos) == '\'' || At(FPos) == '#') {
        const int line = FLine, column = FColumn;
        if (FText[FPos] == '#') {
            Advance();
            if (!IsDigit(At(FPos))) ThrowFormError(line, column, "expected a character code after '#'");
            long code = 0;
            while (IsDigit(At(FPos))) {
                code = code * 10 + (FText[FPos] - '0');
                if (code > 0xFFFF) ThrowFormError(line, column, "character code out of range 0..65535");
                Advance();
            }
            value += static_cast<char16_t>(code);
            continue;
        }
        Advance();
        const std::size_t first = FPos;
        std::string piece;
        for (;;) {
            if (AtEnd(FPos) || FText[FPos] == '\n' || FText[FPos] == '\r')
                ThrowFormError(line, column, "unterminated string");
            if (FText[FPos] == '\'') {
                Advance();
                if (At(FPos) != '\'') break;
            }
            piece += FText[FPos];
            Advance();
        }
        // Bytes of another encoding (a Latin-1 'é') would read as U+FFFD and be lost on the next save.
        // The piece lies on one line, one column per byte, from the column after its quote.
        const std::size_t bad = FindInvalidUtf8(FText.substr(first, FPos - 1 - first));
        if (bad != std::string::npos)
            ThrowFormError(line, column + 1 + static_cast<int>(bad),
                           "byte #" + std::to_string(static_cast<unsigned char>(FText[first + bad])) +
                               " in a string is not UTF-8");
        value += String::FromUtf8(piece).Data();
    }
    FCurrent.Value = String(std::move(value));
}
