// The form text as nested blocks: what copy, paste and the preview's placing read and write.
#include <gtest/gtest.h>
#include <string>
#include "form_text_blocks.h"
#include "rtl/exceptions.h"

namespace {

// The strings 'end' and 'object' stand where a reader that looks at words alone would open or
// close a block, and one of them shares its line with the list's closing parenthesis. Button1 is a
// block with nothing in it.
const std::string kForm = "object Form1: TForm\n"
                          "  Caption = 'end'\n"
                          "  object Panel1: TPanel\n"
                          "    Left = 8\n"
                          "    object List: TListBox\n"
                          "      Items.Strings = (\n"
                          "        'object'\n"
                          "        'end')\n"
                          "    end\n"
                          "  end\n"
                          "  object Button1: TButton\n"
                          "  end\n"
                          "end\n";

TEST(FormTextBlocks, ReadsNestedBlocksAndWritesThemBackAsTheyWere) {
    std::vector<TFormBlock> blocks = ParseFormBlocks(kForm);
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].Children.size(), 2u);
    EXPECT_EQ(blocks[0].Children[0].Children.at(0).Name, "List");
    EXPECT_EQ(blocks[0].Children[1].Class, "TButton");
    EXPECT_EQ(WriteFormBlocks(blocks), kForm);
    // Found at any depth without case; a property set or added.
    std::vector<TFormBlock>* siblings = nullptr;
    TFormBlock* list = FindFormBlock(blocks, "list", &siblings);
    ASSERT_NE(list, nullptr);
    // The pointer leads into the tree itself, to the list that holds the block found, and not to a
    // copy.
    EXPECT_EQ(siblings, &blocks[0].Children[0].Children);
    EXPECT_EQ(BlockInteger(blocks[0].Children[0], "Left", 0), 8);
    // List has no Left, so the fallback comes back; after the set below, 4 comes back in place of
    // the fallback 0.
    EXPECT_EQ(BlockInteger(*list, "Left", -1), -1);
    SetBlockInteger(*list, "Left", 4);
    EXPECT_EQ(BlockInteger(*list, "Left", 0), 4);
}

TEST(FormTextBlocks, AFilesByteOrderMarkAndLineEndsAreNoPartOfIt) {
    std::string file = "\xEF\xBB\xBF";
    // Puts a carriage return before each line feed; the text written back must have neither these
    // nor the mark.
    for (char c : kForm) file += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(WriteFormBlocks(ParseFormBlocks(file)), kForm);
}

TEST(FormTextBlocks, WhatIsNoFormTextIsRefused) {
    // A property outside any object, an object without its end, and a bare word.
    for (const char* text : {"Caption = 'x'\n", "object Form1: TForm\n  Left = 1\n", "hello"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseFormBlocks(text), Exception);
    }
    // Blank lines alone are no error: they hold no blocks.
    EXPECT_TRUE(ParseFormBlocks("\n\n").empty());
}

} // namespace
