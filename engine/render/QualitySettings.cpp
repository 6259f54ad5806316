/*
 * Holds the fixed quality table and switches between its entries, keeping the chosen index inside
 * the table.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

const std::vector<QualitySettings::Level>& QualitySettings::levels() {
    static const std::vector<Level> kLevels = {
        {"Low", ShadowQuality::None, 0, 0, 0.75f, 1, false},
        {"Medium", ShadowQuality::Hard, 1024, 40, 1, 2, true},
        {"High", ShadowQuality::Soft, 2048, 60, 1, 4, true},
    };
    return kLevels;
}

void QualitySettings::setLevel(int level) {
    // With three levels, 7 becomes 2 and -1 becomes 0; the change is logged only when the clamped
    // level differs from the current one.
    int clamped = std::clamp(level, 0, levelCount() - 1);
    if (clamped != level)
        log_.warning("quality level {0} does not exist; using {1}", level, clamped);
    if (clamped != level_)
        log_.info("quality level {0} ({1})", clamped, levels()[size_t(clamped)].name);
    level_ = clamped;
}

}  // namespace engine
