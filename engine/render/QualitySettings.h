// Graphics quality levels 0..N: lower levels drop shadows, draw the 3D view at a lower
// resolution and light fewer pixels. The preference store keeps the player's choice.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Log;

enum class ShadowQuality { None, Hard, Soft };

class QualitySettings {
public:
    struct Level {
        std::string name;
        ShadowQuality shadows = ShadowQuality::None;
        int shadowMapSize = 0;      ///< pixels per side
        float shadowDistance = 0;   ///< scene units from the camera that get shadows
        float renderScale = 1;      ///< 3D view resolution over the screen's, 0.25..1
        int maxPixelLights = 1;     ///< point and spot lights per camera, besides the sun
        bool imageEffects = false;  ///< depth of field and bloom
    };

    explicit QualitySettings(Log& log) : log_(log) {}

    /// The fixed table of levels, lowest first.
    static const std::vector<Level>& levels();
    static int levelCount() { return int(levels().size()); }
    int level() const { return level_; }
    /// Levels outside 0..levelCount()-1 are clamped with a log line.
    void setLevel(int level);
    const Level& current() const { return levels()[size_t(level_)]; }

private:
    Log& log_;
    int level_ = 2;
};

}  // namespace engine
