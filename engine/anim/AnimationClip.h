// A clip of curves that move child transforms and component fields over time, with events
// that call methods by name; plain data that content builds in code and players share.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/math/Curve.h"

namespace engine {

/// How playback continues past the end of a clip. Default defers to the clip, and a clip
/// whose mode is Default plays once.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

/// A method called by name on the animated object when playback passes `time`.
struct AnimationEvent {
    float time = 0;        ///< s from the start of the clip, in [0, length]
    std::string function;  ///< method name, delivered with GameObject::sendMessage
    Arg argument;
};

/// One animated property along a path of child names from the animated object.
/// With no `component` it is a transform channel: "localPosition.x|y|z",
/// "localEulerAngles.x|y|z" (degrees), "localRotation.x|y|z|w" (quaternion) or
/// "localScale.x|y|z". Otherwise it is a registered field (ClassInfo::findField) of the first
/// component of that class: "alpha" for a float, int or bool field, "color.a" or "offset.x"
/// for a part of a Vec2, Vec3, Quat or Color field.
struct ClipCurve {
    std::string path;       ///< child names joined by '/'; "" is the animated object itself
    std::string component;  ///< class name, "" for the transform
    std::string property;
    Curve curve;
};

class AnimationClip {
public:
    static constexpr float kDefaultFrameRate = 30;  ///< frames per second
    /// Playback that crosses more loops than this in one step fires each event this often.
    static constexpr int kMaxEventLoopsPerStep = 8;

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, float clipLength = 0,
                           WrapMode wrap = WrapMode::Default)
        : name(std::move(clipName)), length(clipLength), wrapMode(wrap) {}

    std::string name;
    float length = 0;  ///< s; adding a curve or event extends it to their last time
    float frameRate = kDefaultFrameRate;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;

    /// A transform channel of the object at `path` (see ClipCurve).
    AnimationClip& addCurve(std::string path, std::string property, Curve curve);
    /// A registered field of the first `component` on the object at `path`.
    AnimationClip& addFieldCurve(std::string path, std::string component, std::string field,
                                 Curve curve);
    AnimationClip& addEvent(float time, std::string function, Arg argument = {});

    /// The mode this clip plays with when a player asks for `requested` (Default: the clip's).
    WrapMode resolve(WrapMode requested) const;
    bool isLooping() const;  ///< Loop or PingPong
    /// Seconds from the start for a frame number at this clip's frame rate.
    float frameTime(int frame) const;
    /// The time within the clip for `playTime` seconds of unbounded playback.
    float localTime(double playTime, WrapMode wrap) const;
    /// Appends (in the order playback meets them) the events that playback from `from` to
    /// `to` (s of unbounded playback, either direction) passes: once per loop, and including
    /// an event at `from` itself when `includeStart` is set (a state that has just begun).
    void eventsBetween(double from, double to, bool includeStart, WrapMode wrap,
                       std::vector<const AnimationEvent*>& out) const;

private:
    void extend(float time);
};

}  // namespace engine
