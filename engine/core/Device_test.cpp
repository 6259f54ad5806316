/*
 * Checks how locale strings map to languages, which numbers the enumerators carry, and what Device
 * reports and refuses. No opener is started, since both addresses tried here are turned down.
 */
#include "engine/core/Device.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Each row also pins the enumerator's number. Preferences hold these numbers, so an enumerator
// inserted before English, moving it from 10 to 11, would change the meaning of stored values and
// fails here.
TEST(Device, LanguageFromLocale) {
    struct Case {
        const char* locale;
        SystemLanguage lang;
        int number;
    } cases[] = {
        {"en_US.UTF-8", SystemLanguage::English, 10}, {"C", SystemLanguage::English, 10},
        {"POSIX", SystemLanguage::English, 10},       {"C.UTF-8", SystemLanguage::English, 10},
        {"ar_EG.UTF-8", SystemLanguage::Arabic, 1},   {"zh_CN.UTF-8", SystemLanguage::Chinese, 6},
        {"zh_TW", SystemLanguage::Chinese, 6},        {"pt_BR", SystemLanguage::Portuguese, 28},
        {"tr_TR.UTF-8", SystemLanguage::Turkish, 37}, {"ja_JP", SystemLanguage::Japanese, 22},
        {"de", SystemLanguage::German, 15},           {"ru_RU", SystemLanguage::Russian, 30},
        {"fr_CA@euro", SystemLanguage::French, 14},   {"xx_YY", SystemLanguage::Unknown, 42},
        {"eo", SystemLanguage::Unknown, 42},          {"vi_VN", SystemLanguage::Vietnamese, 39},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageFromLocale(c.locale), c.lang) << c.locale;
        EXPECT_EQ(int(c.lang), c.number) << c.locale;
    }
    EXPECT_EQ(languageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(languageName(static_cast<SystemLanguage>(99)), "Unknown");
}

TEST(Device, FactsAndAddresses) {
    Log log;
    log.setEcho(false);
    Device d(log);
    EXPECT_GT(d.systemMemoryMB(), 0);
    EXPECT_EQ(d.platform(), "Linux");
    EXPECT_FALSE(d.openUrl("file:///etc/passwd"));
    // The scheme is an accepted one here, so it is the blank in the address that gets it refused.
    EXPECT_FALSE(d.openUrl("https://example.org/a b"));
    EXPECT_TRUE(log.contains("refused"));
}

}  // namespace
}  // namespace engine
