// The demo's command line: what it accepts and the message for what it does not.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "options.h"

namespace {

// Runs ParseDemoOptions on argument lists written without a program name: the helper puts "demo"
// in front, in its own copy of the list, to match the argv that main receives. One test reads the
// fields of the options returned, the other compares the text of the std::invalid_argument thrown
// for each bad list.
TDemoOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "demo");
    return ParseDemoOptions(static_cast<int>(args.size()), args.data());
}

} // namespace

TEST(DemoOptions, HeadlessByDefaultWithTheGivenFramesKeysAndScreenshot) {
    const TDemoOptions defaults = Parse({});
    EXPECT_FALSE(defaults.Interactive);
    EXPECT_GT(defaults.Frames, 0);
    EXPECT_EQ(defaults.Keys, "MMS");

    // Keys given in lower case come back in upper case: "sm" is stored as "SM".
    const TDemoOptions given = Parse({"--frames", "30", "--keys", "sm", "--screenshot", "out.png"});
    EXPECT_EQ(given.Frames, 30);
    EXPECT_EQ(given.Keys, "SM");
    EXPECT_EQ(given.Screenshot, "out.png");
    // An empty key list is valid and replaces the default "MMS", whereas an empty file name is
    // refused.
    EXPECT_EQ(Parse({"--keys", ""}).Keys, "");
    EXPECT_TRUE(Parse({"--interactive"}).Interactive);
    EXPECT_EQ(Parse({"--interactive", "--form", "mine.txt"}).FormFile, "mine.txt");
    EXPECT_EQ(Parse({}).FormFile, "");
    EXPECT_TRUE(Parse({"--help"}).Help);
}

TEST(DemoOptions, BadArgumentsAreNamed) {
    const struct {
        std::vector<const char*> Args;
        // Being a std::string, this makes the comparison with e.what() one of text, not of
        // pointers.
        std::string Message;
    } cases[] = {
        {{"--colour"}, "unknown argument '--colour'"},
        {{"frames"}, "unknown argument 'frames'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number from 1 to 1000000, not '0'"},
        {{"--frames", "12x"}, "--frames needs a whole number from 1 to 1000000, not '12x'"},
        {{"--frames", "99999999999"}, "--frames needs a whole number from 1 to 1000000, not '99999999999'"},
        {{"--keys", "MQ"}, "--keys takes only M and S, not 'Q'"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--form"}, "--form needs a value"},
        {{"--form", ""}, "--form needs a file name"},
        {{"--interactive", "--frames", "5"}, "--interactive takes no --frames, --keys or --screenshot"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.Args);
            // Reached only when nothing was thrown; the failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.Message << ": accepted";
        } catch (const std::invalid_argument& e) { EXPECT_EQ(e.what(), c.Message); }
    }
}
