/*
 * Turns form text into a tree of blocks and back, without making any component. Reading splits the
 * text into lines and hands each top-level block to a recursive parser, which shares one line
 * index with its nested calls; writing walks the tree and indents it anew from column 0. The
 * lookups return pointers into the tree's own vectors, good only until the list pointed into
 * changes.
 */
#include "form_text_blocks.h"
#include <cstdlib>
#include "rtl/exceptions.h"
#include "rtl/ustring.h"

namespace {

// The keyword must stand at exactly this indent, as deeper lines belong to a property's value; its
// closing space keeps out longer words.
bool StartsBlock(const std::string& line, std::size_t indent) {
    if (line.size() <= indent || line.find_first_not_of(' ') != indent) return false;
    for (const char* keyword : {"object ", "inherited ", "inline "})
        if (line.compare(indent, std::char_traits<char>::length(keyword), keyword) == 0) return true;
    return false;
}

std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// Expects i on the header and leaves it past the matching end. In "object Button1: TButton" the
// space is at 6 and the colon at 14, giving Button1 and TButton; without a colon the rest is the
// class.
TFormBlock ParseBlock(const std::vector<std::string>& lines, std::size_t& i, std::size_t indent) {
    TFormBlock block;
    const std::string header = lines[i].substr(indent);
    const std::size_t space = header.find(' '), colon = header.find(':');
    block.Keyword = header.substr(0, space);
    if (colon == std::string::npos) {
        block.Class = Trimmed(header.substr(space));
    } else {
        block.Name = Trimmed(header.substr(space, colon - space));
        block.Class = Trimmed(header.substr(colon + 1));
    }
    const std::string end = std::string(indent, ' ') + "end";
    for (++i; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A deeper end, such as a collection item's, does not match and stays a property line.
        if (line == end) {
            ++i;
            return block;
        }
        if (StartsBlock(line, indent + 2)) {
            block.Children.push_back(ParseBlock(lines, i, indent + 2));
            // The nested call already stands past the child's end, so the loop's ++i would skip a
            // line.
            --i;
        } else {
            // Continuation lines keep their extra indent. A blank line gives npos, which the two
            // min calls cut to the line's length, as substr throws beyond it.
            const std::size_t spaces = std::min(line.find_first_not_of(' '), indent + 2);
            block.Lines.push_back(line.substr(std::min(spaces, line.size())));
        }
    }
    throw Exception(String("the form text ends inside the block of ") +
                    String(block.Name.empty() ? block.Class : block.Name));
}

void WriteBlock(const TFormBlock& block, std::size_t indent, std::string& out) {
    const std::string pad(indent, ' ');
    out += pad + block.Keyword + " " + (block.Name.empty() ? block.Class : block.Name + ": " + block.Class) + "\n";
    for (const std::string& line : block.Lines) out += pad + "  " + line + "\n";
    for (const TFormBlock& child : block.Children) WriteBlock(child, indent + 2, out);
    out += pad + "end\n";
}

// Matches from the line's first character, so neither "Font.Height" nor an indented line of a
// collection item passes for "Height".
std::string* PropertyLine(TFormBlock& block, const std::string& property) {
    const std::string start = property + " = ";
    for (std::string& line : block.Lines)
        if (line.compare(0, start.size(), start) == 0) return &line;
    return nullptr;
}

} // namespace

std::vector<TFormBlock> ParseFormBlocks(const std::string& text) {
    std::vector<std::string> lines;
    // A file's UTF-8 byte-order mark is no part of its first line.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    std::vector<TFormBlock> blocks;
    for (std::size_t i = 0; i < lines.size();) {
        if (Trimmed(lines[i]).empty()) {
            ++i;
            continue;
        }
        // Taken from each block's own first line, so text copied from inside a form parses too.
        const std::size_t indent = lines[i].find_first_not_of(' ');
        if (!StartsBlock(lines[i], indent))
            throw Exception(String("not form text: line ") + String(std::to_string(i + 1)) +
                            String(" starts no object"));
        blocks.push_back(ParseBlock(lines, i, indent));
    }
    return blocks;
}

std::string WriteFormBlocks(const std::vector<TFormBlock>& blocks) {
    std::string out;
    for (const TFormBlock& block : blocks) WriteBlock(block, 0, out);
    return out;
}

// Depth first, a block before its children; parent is left untouched when nothing matches.
TFormBlock* FindFormBlock(std::vector<TFormBlock>& blocks, const std::string& name, std::vector<TFormBlock>** parent) {
    for (TFormBlock& block : blocks) {
        if (SameText(String(block.Name), String(name))) {
            if (parent) *parent = &blocks;
            return &block;
        }
        if (TFormBlock* inner = FindFormBlock(block.Children, name, parent)) return inner;
    }
    return nullptr;
}

int BlockInteger(const TFormBlock& block, const std::string& property, int fallback) {
    const std::string* line = PropertyLine(const_cast<TFormBlock&>(block), property);
    // The 3 skips " = ". A value that is no number reads as 0, not as the fallback.
    return line ? std::atoi(line->c_str() + property.size() + 3) : fallback;
}

void SetBlockInteger(TFormBlock& block, const std::string& property, int value) {
    const std::string line = property + " = " + std::to_string(value);
    if (std::string* held = PropertyLine(block, property)) *held = line;
    else block.Lines.insert(block.Lines.begin(), line);
}
