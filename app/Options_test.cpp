/*
 * Calls the parser directly, without starting the executable. One good command line mixes a flag,
 * texts and numbers and is read back field by field; a list of bad ones must each give a one-line
 * error.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(Options, ReadsEveryOption) {
    ParsedOptions p = parseOptions({"--headless", "--scene", "MainMenu", "--seconds", "2.5",
                                    "--seed", "42", "--prefs", "p.db", "--script", "s.txt",
                                    "--dump", "d.json", "--frame-time", "0.02"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.scene, "MainMenu");
    EXPECT_DOUBLE_EQ(p.options.seconds, 2.5);
    EXPECT_EQ(p.options.seed, 42u);
    EXPECT_EQ(p.options.prefs, "p.db");
    EXPECT_EQ(p.options.script, "s.txt");
    EXPECT_EQ(p.options.dump, "d.json");
    EXPECT_DOUBLE_EQ(p.options.frameTime, 0.02);
    // Not on the command line, so it has to keep its default.
    EXPECT_FALSE(p.options.help);
}

TEST(Options, RefusesBadInputInOneLine) {
    // The cases cover different refusals: an unknown name, a missing value, text for a number, a
    // negative, a fraction for a count, a zero frame time and an empty value.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},         {"--scene"},     {"--seconds", "soon"}, {"--seconds", "-1"},
        {"--frames", "1.5"}, {"--seed", "x"}, {"--frame-time", "0"}, {"--dump", ""},
    };
    for (const auto& args : bad) {
        ParsedOptions p = parseOptions(args);
        EXPECT_FALSE(p.error.empty()) << args[0];
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(parseOptions({"--help"}).options.help);
    EXPECT_NE(usage().find("--script"), std::string::npos);
}

}  // namespace
}  // namespace app
