/*
 * Passes a placeholder's button presses on to the screen; a panel with no screen set ignores them.
 */
#include "engine/services/AdStandInPanel.h"

#include "engine/services/StandInScreen.h"

namespace engine::services {

void AdStandInPanel::Close() {
    if (screen) screen->close(format);
}

void AdStandInPanel::Accept() {
    if (screen) screen->answerConsent(true);
}

void AdStandInPanel::Decline() {
    if (screen) screen->answerConsent(false);
}

}  // namespace engine::services
