// The consent request: the time scale while a required form is up, and its errors.
#include "ads/GDPRscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsTest.h"

namespace game::testing {
namespace {

struct ConsentCase {
    const char* status;
    const char* error;
    float scaleWhileUp;  ///< the time scale once the flow has settled; 0: a form is up
    bool formShown;
};

class Consent : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(Consent, HoldsTheGameOnlyWhileARequiredFormIsUp) {
    const ConsentCase& c = GetParam();
    set({{"consent", c.status}, {"consent_error", c.error}});
    GDPRscript* gdpr = nullptr;
    scene([&gdpr](engine::Scene& s) { gdpr = &s.create("GDPR").addComponent<GDPRscript>(); });
    engine.time().setTimeScale(0.5f);  // the game's own pace, which the form gives back
    seconds(2);
    EXPECT_EQ(screen().consentShown(), c.formShown);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), c.scaleWhileUp);
    if (!c.formShown) return;
    ASSERT_TRUE(screen().answerConsent(true));
    frames(3);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1);
    EXPECT_TRUE(gdpr->Trigger);
    EXPECT_FLOAT_EQ(GDPRscript::timedelay, GDPRscript::kTimeDelay);
    EXPECT_FALSE(screen().consentShown()) << "obtained: no second form";
    engine.time().setTimeScale(0.25f);
    frames(3);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.25f) << "no second restore";
}

INSTANTIATE_TEST_SUITE_P(
    StatusAndErrors, Consent,
    ::testing::Values(ConsentCase{"notrequired", "none", 0.5f, false},
                      ConsentCase{"required", "none", 0, true},
                      ConsentCase{"required", "update", 0.5f, false},
                      ConsentCase{"required", "load", 0.5f, false},
                      // The show fails after the game was stopped: it gets its pace back.
                      ConsentCase{"required", "show", 0.5f, false}));

TEST_F(AdsTest, ConsentErrorsAreWrittenToTheErrorLog) {
    set({{"consent", "required"}, {"consent_error", "show"}});
    scene([](engine::Scene& s) { s.create("GDPR").addComponent<GDPRscript>(); });
    seconds(3);
    EXPECT_TRUE(logged("Consent aa gya !!!"));
    EXPECT_TRUE(logged("Consent form show failed"));
}

}  // namespace
}  // namespace game::testing
