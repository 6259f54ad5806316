/*
 * Plays named clips on an object by keeping an AnimationState for each and moving its time and
 * weight at every tick. Play, fade and queue calls edit those states; tick() then starts a due
 * queued copy, steps fades and times, gathers events, writes the blended pose through binding_ and
 * mixer_, stops finished states and sends the events, in that order. The states are built once, on
 * first use, from clips, clip and added_. While ticking_ is set, a nested tick is ignored and play
 * and stop leave finished queued copies in states_.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"

namespace engine {

Animation::Animation() = default;

// States, binding and system are left at their defaults because they belong to the other object;
// the copy builds its own on first use and may auto-play again.
Animation::Animation(const Animation& other)
    : Behaviour<Animation>(other),
      clip(other.clip),
      clips(other.clips),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode),
      added_(other.added_) {}

Animation::~Animation() {
    if (system_) system_->delist(*this);
}

void Animation::reflect(Reflector<Animation>& r) {
    r.field("playAutomatically", &Animation::playAutomatically);
}

void Animation::awake() {
    ensureStates();
    // autoPlayed_ limits the automatic start to one, even if awake() runs again.
    if (playAutomatically && clip && !autoPlayed_) {
        autoPlayed_ = true;
        play();
    }
}

void Animation::onEnable() {
    if (!system_) system_ = engine().system<AnimationSystem>();
    if (!system_) {
        log().warning("no AnimationSystem: the clips of '{0}' will not play", gameObject().name());
        return;
    }
    system_->enlist(*this);
}

void Animation::onDisable() {
    if (system_) system_->delist(*this);
}

void Animation::warnOnce(const std::string& text) {
    // A warning can come before onEnable has set system_, so the system is looked up here too.
    // Without one the text goes to the log unfiltered, and without an engine it is dropped.
    if (!system_)
        if (Engine* e = gameObject().engine()) system_ = e->system<AnimationSystem>();
    if (system_)
        system_->warnOnce(text);
    else if (Engine* e = gameObject().engine())
        e->log().warning(text);
}

// ---------------------------------------------------------------- clips and states

void Animation::ensureStates() {
    if (statesBuilt_) return;
    // Set for good: editing `clips` or `clip` directly after this makes no new state, while
    // addClip and removeClip keep states_ in step.
    statesBuilt_ = true;
    auto add = [&](const std::shared_ptr<const AnimationClip>& c, const std::string& name) {
        if (!c) return;
        const std::string& n = name.empty() ? c->name : name;
        if (AnimationState* s = find(n)) {
            if (s->clip() != c) *s = AnimationState(n, c, wrapMode);
            return;
        }
        states_.push_back(std::make_unique<AnimationState>(n, c, wrapMode));
    };
    // Later sources win a shared name: the list, then the default clip, then added clips. A clip
    // added as "walk" thus takes over the state of a listed "walk".
    for (const auto& c : clips)
        add(c, {});
    add(clip, {});
    for (const auto& [name, c] : added_)
        add(c, name);
}

AnimationState* Animation::find(std::string_view name) {
    // Queued copies carry the name of their original, so they are passed over to find the original
    // itself.
    for (auto& s : states_)
        if (!s->queued_ && s->name_ == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::find(std::string_view name) const {
    for (const auto& s : states_)
        if (!s->queued_ && s->name_ == name) return s.get();
    return nullptr;
}

void Animation::addClip(std::shared_ptr<const AnimationClip> newClip, std::string name) {
    if (!newClip) {
        warnOnce("animation on '" + gameObject().name() + "': null clip not added");
        return;
    }
    ensureStates();
    std::string n = name.empty() ? newClip->name : std::move(name);
    std::erase_if(added_, [&](const auto& a) { return a.first == n; });
    added_.emplace_back(n, newClip);
    // Assigning into the existing state keeps its address, so pointers handed out by state() still
    // hold after a replacement.
    if (AnimationState* s = find(n)) {
        *s = AnimationState(n, newClip, wrapMode);
        return;
    }
    states_.push_back(std::make_unique<AnimationState>(n, std::move(newClip), wrapMode));
}

void Animation::removeClip(std::string_view name) {
    ensureStates();
    // The clip leaves added_ and clips as well, since a copied component rebuilds its states from
    // them. Queued copies of the name go with the state.
    std::erase_if(added_, [&](const auto& a) { return a.first == name; });
    std::erase_if(clips, [&](const auto& c) { return c && c->name == name; });
    std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
}

size_t Animation::clipCount() {
    ensureStates();
    return size_t(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->queued_; }));
}

AnimationState* Animation::state(std::string_view name) {
    ensureStates();
    AnimationState* s = find(name);
    if (!s)
        warnOnce("animation on '" + gameObject().name() + "': no clip '" + std::string(name) + "'");
    return s;
}

AnimationState* Animation::currentState() {
    AnimationState* best = nullptr;
    // The comparison is strict, so of two equal weights the state listed first is returned.
    for (auto& s : states_)
        if (s->enabled && !s->waiting_ && (!best || s->weight > best->weight)) best = s.get();
    return best;
}

// ---------------------------------------------------------------- playing

void Animation::startState(AnimationState& s) {
    // A state already playing keeps its time, which is why play() does not rewind it.
    if (s.enabled) return;
    s.enabled = true;
    s.finished_ = false;
    s.fresh_ = true;
    // A reversed clip at time 0 would be at its end at once. With speed -1 and length 2 it starts
    // at 2 and runs down to 0.
    if (s.speed < 0 && s.time <= 0) s.time = s.length();
}

// Clears a waiting copy's place in the queue too. Speed and wrapMode are kept for the next play.
void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.waiting_ = false;
    s.time = 0;
    s.weight = 0;
    s.fading_ = false;
    s.finished_ = false;
    s.fresh_ = true;
}

void Animation::fadeTo(AnimationState& s, float target, float seconds, bool stopAtZero) {
    target = std::isfinite(target) ? mathf::clamp01(target) : 0;
    // Written as a negation so that NaN, like zero or a negative length, takes the immediate path.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        s.weight = target;
        s.fading_ = false;
        if (target <= 0 && stopAtZero) stopState(s);
        return;
    }
    s.fading_ = true;
    s.fadeTarget_ = target;
    // The rate is measured from the present weight: from 0.25 to 1 in 0.5 s gives 1.5 a second, so
    // an interrupted fade carries on without a jump.
    s.fadeRate_ = std::fabs(target - s.weight) / seconds;
    s.stopWhenFaded_ = stopAtZero;
}

void Animation::pruneQueued() {
    // A copy that neither waits nor plays has had its turn; ordinary states stay for reuse.
    std::erase_if(states_, [](const auto& s) { return s->queued_ && !s->enabled && !s->waiting_; });
}

bool Animation::play() {
    if (!clip) {
        warnOnce("animation on '" + gameObject().name() + "' has no default clip");
        return false;
    }
    ensureStates();
    return play(clip->name);
}

bool Animation::play(std::string_view name) {
    AnimationState* s = state(name);
    if (!s) return false;
    // Waiting copies are stopped as well, so play() also empties the queue.
    for (auto& other : states_)
        if (other.get() != s) stopState(*other);
    startState(*s);
    s->weight = 1;
    s->fading_ = false;
    if (!ticking_) pruneQueued();
    return true;
}

void Animation::crossFade(std::string_view name, float fadeLength) {
    AnimationState* s = state(name);
    if (!s) return;
    if (!(fadeLength > 0) || !std::isfinite(fadeLength)) {
        play(name);
        return;
    }
    // Waiting copies are dropped at once, while playing states fade out and stop at zero.
    for (auto& other : states_) {
        if (other.get() == s) continue;
        if (other->waiting_)
            stopState(*other);
        else if (other->enabled)
            fadeTo(*other, 0, fadeLength, true);
    }
    // Read before startState() sets enabled. A clip that was playing fades up from its present
    // weight, a new one from 0.
    const bool wasPlaying = s->enabled;
    startState(*s);
    if (!wasPlaying) s->weight = 0;
    fadeTo(*s, 1, fadeLength, false);
}

void Animation::blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = state(name);
    if (!s) return;
    if (!s->enabled) {
        startState(*s);
        s->weight = 0;
    }
    // A target of 0 leaves the state enabled with no weight, so its time runs on and a later blend
    // picks it up there.
    fadeTo(*s, targetWeight, fadeLength, false);
}

bool Animation::enqueue(std::string_view name, QueueMode mode, float fade) {
    AnimationState* original = state(name);
    if (!original) return false;
    size_t waiting = size_t(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return s->waiting_; }));
    if (waiting >= kMaxQueued) {
        warnOnce("animation on '" + gameObject().name() + "': queue full; '" + std::string(name) +
                 "' not queued");
        return false;
    }
    // A separate state with its own time lets the same clip be queued while the original is still
    // playing, even to follow itself.
    auto copy =
        std::make_unique<AnimationState>(original->name_, original->clip_, original->wrapMode);
    copy->speed = original->speed;
    copy->queued_ = true;
    copy->bound_ = original->bound_;
    copy->queueFade_ = std::isfinite(fade) ? std::max(0.0f, fade) : 0;
    // Refers to the heap object and not to the pointer, so it stays valid when states_ grows.
    AnimationState& c = *copy;
    states_.push_back(std::move(copy));
    if (mode == QueueMode::PlayNow)
        beginQueued(c);
    else
        c.waiting_ = true;
    return true;
}

void Animation::beginQueued(AnimationState& c) {
    c.waiting_ = false;
    for (auto& other : states_) {
        // Other waiting copies keep their place in the queue, unlike in play().
        if (other.get() == &c || other->waiting_ || !other->enabled) continue;
        if (c.queueFade_ > 0)
            fadeTo(*other, 0, c.queueFade_, true);
        else
            stopState(*other);
    }
    startState(c);
    if (c.queueFade_ > 0) {
        c.weight = 0;
        fadeTo(c, 1, c.queueFade_, false);
    } else {
        c.weight = 1;
    }
}

bool Animation::playQueued(std::string_view name, QueueMode mode) {
    return enqueue(name, mode, 0);
}

bool Animation::crossFadeQueued(std::string_view name, float fadeLength, QueueMode mode) {
    return enqueue(name, mode, fadeLength);
}

void Animation::startQueued() {
    AnimationState* next = nullptr;
    // Copies are appended, so the first one waiting is the oldest; at most one starts per tick.
    for (auto& s : states_)
        if (s->waiting_) {
            next = s.get();
            break;
        }
    if (!next) return;
    // It starts once no other clip has more than its fade left to play.
    for (auto& s : states_) {
        if (s.get() == next || !s->enabled || s->waiting_) continue;
        WrapMode m = s->clip_->resolve(s->wrapMode);
        // Stays infinite for looping and ClampForever states and for speed 0, so these hold the
        // queue until they are stopped.
        float remaining = std::numeric_limits<float>::infinity();
        if (m == WrapMode::Once) {
            if (s->speed > 0)
                remaining = (s->length() - s->time) / s->speed;
            else if (s->speed < 0)
                remaining = s->time / -s->speed;
        }
        // With length 2, time 1.5 and speed 2, 0.25 s remain: a copy with a fade of 0.3 starts
        // now, one with no fade waits until that state has ended.
        if (remaining > next->queueFade_) return;
    }
    beginQueued(*next);
}

void Animation::stop() {
    for (auto& s : states_)
        stopState(*s);
    if (!ticking_) pruneQueued();
}

void Animation::stop(std::string_view name) {
    // Matches queued copies as well, whether playing or waiting.
    for (auto& s : states_)
        if (s->name_ == name) stopState(*s);
    if (!ticking_) pruneQueued();
}

void Animation::rewind() {
    for (auto& s : states_)
        s->time = 0;
}

void Animation::rewind(std::string_view name) {
    for (auto& s : states_)
        if (s->name_ == name) s->time = 0;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const auto& s) { return s->enabled && !s->waiting_; });
}

bool Animation::isPlaying(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const auto& s) {
        return s->enabled && !s->waiting_ && s->name_ == name;
    });
}

// ---------------------------------------------------------------- the tick

void Animation::bindStates() {
    if (!bindingReady_) {
        // Done once, at the first pose: a reset would drop the clip indices held in bound_ and
        // take rest values from an already animated object.
        binding_.reset(&gameObject(), [this](const std::string& text) { warnOnce(text); });
        bindingReady_ = true;
    }
    for (auto& s : states_)
        if (s->bound_ < 0) s->bound_ = binding_.bind(s->clip_);
}

void Animation::applyPose() {
    bindStates();
    mixer_.begin(binding_);
    mixer_.beginLayer();
    for (auto& s : states_) {
        // A state without weight adds nothing to the pose, though tick() still moves its time.
        if (!s->enabled || s->waiting_ || !(s->weight > 0) || s->bound_ < 0) continue;
        mixer_.sample(binding_.clip(s->bound_), s->clip_->localTime(s->time, s->wrapMode),
                      s->weight);
    }
    mixer_.endLayer(1, LayerBlending::Override);
    mixer_.write(binding_, false, false);
}

void Animation::sample() {
    ensureStates();
    applyPose();
}

void Animation::advance(float seconds) {
    tick(seconds);
}

void Animation::tick(float seconds) {
    if (ticking_) return;
    ensureStates();
    if (!std::isfinite(seconds)) seconds = 0;
    ticking_ = true;
    // Comes before the loop so that a copy started now also gets this tick's time.
    startQueued();
    events_.clear();
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled || s.waiting_) continue;
        // Callers can write these fields through state(), and one NaN would spread to the blended
        // pose.
        if (!std::isfinite(s.time) || !std::isfinite(s.speed) || !std::isfinite(s.weight)) {
            warnOnce("animation on '" + gameObject().name() + "': clip '" + s.name_ +
                     "' has a non-finite time, speed or weight; reset");
            s.time = 0;
            s.speed = std::isfinite(s.speed) ? s.speed : 1;
            s.weight = std::isfinite(s.weight) ? s.weight : 0;
        }
        if (s.fading_) {
            // The magnitude of the step is used, so a fade moves on even when time is advanced
            // backwards.
            s.weight =
                mathf::moveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * std::fabs(seconds));
            if (s.weight == s.fadeTarget_) {
                s.fading_ = false;
                if (s.fadeTarget_ <= 0 && s.stopWhenFaded_) {
                    stopState(s);
                    // A state that has faded out takes no time step and sends no events in this
                    // tick.
                    continue;
                }
            }
        }
        const float len = s.length();
        const float prev = s.time;
        s.time += seconds * s.speed;
        const WrapMode m = s.clip_->resolve(s.wrapMode);
        if (m == WrapMode::Once || m == WrapMode::ClampForever) {
            // The end depends on direction: the length when playing forwards, 0 in reverse. At
            // length 1, a step of 0.1 from 0.95 reaches 1.05, is clamped to 1 and marks a Once
            // state finished; a step of 0 never finishes one.
            bool atEnd = (s.speed > 0 && s.time >= len) || (s.speed < 0 && s.time <= 0);
            s.time = mathf::clamp(s.time, 0.0f, std::max(0.0f, len));
            if (atEnd && m == WrapMode::Once && seconds != 0) s.finished_ = true;
        }
        // Events are gathered just for states with weight whose time has moved.
        if (s.weight > 0 && s.time != prev)
            s.clip_->eventsBetween(prev, s.time, s.fresh_, m, events_);
        if (s.time != prev) s.fresh_ = false;
    }
    applyPose();
    // Stopping waits until the pose is written, because stopState() zeroes time and weight and the
    // last frame would be lost.
    for (auto& s : states_)
        if (s->finished_) stopState(*s);
    // Copies of the events first: a receiver may remove the clip they belong to.
    firing_.clear();
    for (const AnimationEvent* e : events_)
        firing_.push_back(*e);
    events_.clear();
    pruneQueued();
    GameObject& g = gameObject();
    // ticking_ is still set, so an advance() from a receiver returns at once and cannot refill
    // firing_ during this loop. A receiver may play or stop clips; copies left over are erased
    // later.
    for (size_t k = 0; k < firing_.size(); ++k)
        // A missing receiver would be met every loop: it is logged once.
        if (!g.sendMessage(firing_[k].function, firing_[k].argument, Receiver::Optional) &&
            g.activeInHierarchy())
            warnOnce("animation event '" + firing_[k].function + "' has no receiver on '" +
                     g.name() + "'");
    ticking_ = false;
}

}  // namespace engine
