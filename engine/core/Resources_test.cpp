/*
 * Checks through the log that Resources reports a missing content folder a single time, and again
 * once setRoot names another folder.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

int mentions(const Log& log, std::string_view text) {
    int n = 0;
    for (const Log::Line& l : log.last(Log::kRingLines))
        n += l.text.find(text) != std::string::npos;
    return n;
}

TEST(Resources, AMissingContentFolderIsSaidOncePerFolder) {
    Log log;
    log.setEcho(false);
    Resources r(log);
    r.setRoot(Resources::defaultRoot());
    EXPECT_FALSE(r.loadText("localization/Nowhere"));  // a miss in a folder that exists
    EXPECT_EQ(mentions(log, "content folder"), 0);

    // setRoot clears the checked flag, so the new folder is looked at on the next lookup; loadText
    // and exists share that one check and leave a single line between them.
    r.setRoot("/nonexistent/kestrel-content");
    EXPECT_FALSE(r.loadText("localization/English"));
    EXPECT_FALSE(r.exists("localization/French"));
    EXPECT_EQ(mentions(log, "content folder '/nonexistent/kestrel-content' is missing"), 1);

    r.setRoot("/nonexistent/elsewhere");
    EXPECT_FALSE(r.loadText("localization/English"));
    EXPECT_EQ(mentions(log, "content folder '/nonexistent/elsewhere' is missing"), 1);
}

}  // namespace
}  // namespace engine
