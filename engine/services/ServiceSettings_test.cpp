/*
 * Checks ServiceSettings through its public calls: the defaults, the precedence of dotted names,
 * refused input, times replaced by 0, and the reading of a whole text. Tests and table cases build
 * their own settings object, so no value carries over between them. Refusals are checked from two
 * sides, by the reason given and by the values that must not have moved.
 */
#include "engine/services/ServiceSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine::services {
namespace {

// Walks formats and steps by casting an index, so the loops follow kAdFormatCount and
// kDelayStepCount when those grow.
TEST(ServiceSettings, DefaultsServeEverything) {
    ServiceSettings s;
    EXPECT_EQ(s.network(), NetworkSetting::Online);
    EXPECT_FALSE(s.memoryMB());
    EXPECT_EQ(s.start(), StartSetting::Ok);
    for (int f = 0; f < kAdFormatCount; ++f) {
        EXPECT_EQ(s.fill(AdFormat(f)), FillSetting::Ok);
        EXPECT_EQ(s.show(AdFormat(f)), ShowSetting::Ok);
    }
    EXPECT_EQ(s.closeSeconds(), 0);
    EXPECT_EQ(s.consent(), ConsentStatus::NotRequired);
    EXPECT_TRUE(s.consentForm());
    EXPECT_EQ(s.consentError(), ConsentErrorStep::None);
    EXPECT_TRUE(s.secondInitOk());
    EXPECT_EQ(s.analytics(), DependencyStatus::Available);
    for (int d = 0; d < kDelayStepCount; ++d)
        EXPECT_FLOAT_EQ(s.delay(DelayStep(d)), 0.5f);
}

// One format or step named after the dot wins over the plain setting, which speaks for all
// again when it is set later.
TEST(ServiceSettings, FormatAndStepSettingsOverrideThePlainOne) {
    ServiceSettings s;
    ASSERT_TRUE(s.set("fill.app_open", "nofill"));
    ASSERT_TRUE(s.set("show.second_rewarded", "fail"));
    ASSERT_TRUE(s.set("delay.load", "2"));
    // Each overridden entry is checked beside a neighbour that was not named, to show that an
    // override reaches only its own slot.
    EXPECT_EQ(s.fill(AdFormat::AppOpen), FillSetting::NoFill);
    EXPECT_EQ(s.fill(AdFormat::Banner), FillSetting::Ok);
    EXPECT_EQ(s.show(AdFormat::SecondRewarded), ShowSetting::Fail);
    EXPECT_EQ(s.show(AdFormat::SecondInterstitial), ShowSetting::Ok);
    EXPECT_FLOAT_EQ(s.delay(DelayStep::Load), 2);
    EXPECT_FLOAT_EQ(s.delay(DelayStep::Check), 0.5f);
    // Uses values that differ from both the default and the override, so a leftover nofill or 2 s
    // would show.
    ASSERT_TRUE(s.set("fill", "error"));
    ASSERT_TRUE(s.set("delay", "1"));
    EXPECT_EQ(s.fill(AdFormat::AppOpen), FillSetting::Error);
    EXPECT_FLOAT_EQ(s.delay(DelayStep::Load), 1);
}

// `why` in a case is only a piece of the expected reason, since the full text also lists the
// accepted words. "UnavailableMissing" is refused because the setting's word is "missing", not the
// enumerator's name.
TEST(ServiceSettings, BadNamesAndValuesChangeNothing) {
    struct Case {
        const char* name;
        const char* value;
        const char* why;
    } cases[] = {
        {"netwrok", "offline", "unknown setting 'netwrok'"},
        {"network", "sometimes", "is not a value of 'network'"},
        {"fill.popup", "ok", "unknown setting 'fill.popup'"},
        {"fill.banner", "maybe", "is not a value of 'fill.banner'"},
        {"delay.lunch", "1", "unknown setting 'delay.lunch'"},
        {"delay", "soon", "is not a value of 'delay'"},
        {"memory_mb", "0", "is not a value of 'memory_mb'"},
        {"memory_mb", "1.5", "is not a value of 'memory_mb'"},
        {"start", "", "is not a value of 'start'"},
        {"analytics", "UnavailableMissing", "is not a value of 'analytics'"},
    };
    for (const Case& c : cases) {
        ServiceSettings s;
        std::string why;
        EXPECT_FALSE(s.set(c.name, c.value, &why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(s.network(), NetworkSetting::Online);
        EXPECT_EQ(s.fill(AdFormat::Banner), FillSetting::Ok);
        EXPECT_FLOAT_EQ(s.delay(DelayStep::Load), 0.5f);
        EXPECT_FALSE(s.memoryMB());
    }
}

// Success and a reason come together here: set() returns true, stores 0 and says so. Both time
// settings are tried because one goes through the step overrides and the other straight into its
// member.
TEST(ServiceSettings, NegativeOrEndlessTimesCountAsZero) {
    for (const char* value : {"-1", "inf", "nan"}) {
        ServiceSettings s;
        std::string why;
        EXPECT_TRUE(s.set("delay.check", value, &why)) << value;
        EXPECT_EQ(s.delay(DelayStep::Check), 0) << value;
        EXPECT_NE(why.find("0 is used"), std::string::npos) << value;
        EXPECT_TRUE(s.set("close_seconds", value, &why));
        EXPECT_EQ(s.closeSeconds(), 0);
    }
}

TEST(ServiceSettings, ReadsLinesAndLogsEachBadOne) {
    Log log;
    log.setEcho(false);
    ServiceSettings s;
    s.read(
        "# stand-ins for a run offline\n"
        "network offline   # every load fails\n"
        "\n"
        "memory_mb 1199\r\n"
        "consent required extra\n"
        "analytics missing\n"
        "bogus 1\n",
        log);
    EXPECT_EQ(s.network(), NetworkSetting::Offline);
    // The value is followed by "\r" in the text, so this holds only if the carriage return is
    // trimmed.
    EXPECT_EQ(s.memoryMB(), 1199);
    EXPECT_EQ(s.analytics(), DependencyStatus::UnavailableMissing);
    // Still the default, because the line with the extra word is dropped whole.
    EXPECT_EQ(s.consent(), ConsentStatus::NotRequired);
    EXPECT_TRUE(log.contains("line 5: expected 'NAME VALUE'"));
    EXPECT_TRUE(log.contains("unknown setting 'bogus'"));
    // Two entries, one for each bad line, so the comment, the empty line and the three good
    // settings logged nothing.
    EXPECT_EQ(log.last(10).size(), 2u);
}

}  // namespace
}  // namespace engine::services
