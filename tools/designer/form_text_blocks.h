// The form text as nested blocks, one per component ("object Name: TClass" to its "end"), so that
// components are copied, pasted and reordered as the text that stores them.
#pragma once
#include <string>
#include <vector>

struct TFormBlock {
    std::string Keyword, Name, Class; // "object", "Button1", "TButton"
    std::vector<std::string> Lines;   // its own properties, as indented within the block
    std::vector<TFormBlock> Children;
};

// The blocks at the text's top level: one for a form, any number for copied components. An
// Exception when the text holds anything else.
std::vector<TFormBlock> ParseFormBlocks(const std::string& text);
std::string WriteFormBlocks(const std::vector<TFormBlock>& blocks);
// The block of that name (without case) within blocks at any depth, or null; parent gets the list
// it is in.
TFormBlock* FindFormBlock(std::vector<TFormBlock>& blocks, const std::string& name,
                          std::vector<TFormBlock>** parent = nullptr);
// The value of the block's own integer property ("Left"), or fallback when it has none.
int BlockInteger(const TFormBlock& block, const std::string& property, int fallback);
void SetBlockInteger(TFormBlock& block, const std::string& property, int value);
