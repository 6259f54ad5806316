// The sensors' pairs of a step worked out from the last step's. A step mostly finds the touches
// the last one did, in the same order, with a handful found or lost here and there (a sight
// sphere's edge passing a body part): the two lists are walked side by side, and only the
// touches that differ change the pairs, which are otherwise copied as they stood. Internal to
// engine/physics.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// `Touch` and `Pair` have a `key` (uint64_t) and `stays` (> 0: the pair takes stays); two
/// touches are the same where both are equal, and touches of one key name the same two
/// colliders. Kept by its user from step to step, so that a step allocates nothing.
template <class Touch, class Pair>
class SensedPairRenewal {
public:
    /// How far a touch is looked for ahead, in either list, where the two part.
    static constexpr size_t kLookAhead = 64;

    /// This step's pairs from `now`, its touches, given `last`, the last step's, whose keys
    /// are all different and whose pairs (one a touch, in key order) are `lastPairs`, those
    /// taking stays at `lastStays`; the first `from` touches of both lists are the same. The
    /// results are what a sort of `now` by key would give, each key's pair made by `makePair`
    /// from its touch. False, the results undefined, where more than `limit` touches differ or
    /// `now` meets a key twice: the caller then sorts.
    template <class MakePair>
    bool renew(const std::vector<Touch>& last, const std::vector<Touch>& now, size_t from,
               const std::vector<Pair>& lastPairs, const std::vector<uint32_t>& lastStays,
               MakePair makePair, size_t limit);

    std::vector<Pair> pairs;        ///< this step's pairs, in key order
    std::vector<uint32_t> stays;    ///< the places in `pairs` of those that take stays
    std::vector<uint32_t> entered;  ///< the places in `pairs` of those the last step had not
    std::vector<Pair> ended;        ///< the last step's pairs not met again, in key order

private:
    static bool same(const Touch& x, const Touch& y) {
        return x.key == y.key && x.stays == y.stays;
    }
    /// Pairs the touches of both lists that are the same, in order: the others go to `lost_`
    /// and `found_`. False past `limit` of them.
    bool differences(const std::vector<Touch>& last, const std::vector<Touch>& now, size_t from,
                     size_t limit);

    std::vector<uint64_t> lost_;   ///< keys of the last step's touches not met again
    std::vector<uint32_t> found_;  ///< places in `now` of the touches new to this step
};

template <class Touch, class Pair>
bool SensedPairRenewal<Touch, Pair>::differences(const std::vector<Touch>& last,
                                                 const std::vector<Touch>& now, size_t from,
                                                 size_t limit) {
    lost_.clear();
    found_.clear();
    size_t i = from, j = from;
    const size_t nLast = last.size(), nNow = now.size();
    while (i < nLast && j < nNow) {
        if (same(last[i], now[j])) {
            ++i;
            ++j;
            continue;
        }
        // The nearest place either list takes up the other again: what lies before it was
        // found or lost. Any pairing of equal touches gives the same pairs; this one is cheap.
        size_t ahead = 1;
        bool inNow = false, inLast = false;
        for (; ahead <= kLookAhead; ++ahead) {
            inNow = j + ahead < nNow && same(last[i], now[j + ahead]);
            inLast = i + ahead < nLast && same(last[i + ahead], now[j]);
            if (inNow || inLast) break;
        }
        if (inNow) {
            for (size_t k = 0; k < ahead; ++k)
                found_.push_back(uint32_t(j + k));
            j += ahead;
        } else if (inLast) {
            for (size_t k = 0; k < ahead; ++k)
                lost_.push_back(last[i + k].key);
            i += ahead;
        } else {
            lost_.push_back(last[i++].key);
            found_.push_back(uint32_t(j++));
        }
        if (lost_.size() + found_.size() > limit) return false;
    }
    if (lost_.size() + found_.size() + (nLast - i) + (nNow - j) > limit) return false;
    for (; i < nLast; ++i)
        lost_.push_back(last[i].key);
    for (; j < nNow; ++j)
        found_.push_back(uint32_t(j));
    return true;
}

template <class Touch, class Pair>
template <class MakePair>
bool SensedPairRenewal<Touch, Pair>::renew(const std::vector<Touch>& last,
                                           const std::vector<Touch>& now, size_t from,
                                           const std::vector<Pair>& lastPairs,
                                           const std::vector<uint32_t>& lastStays,
                                           MakePair makePair, size_t limit) {
    if (!differences(last, now, from, limit)) return false;
    std::sort(lost_.begin(), lost_.end());
    std::sort(found_.begin(), found_.end(), [&now](uint32_t x, uint32_t y) {
        return now[x].key != now[y].key ? now[x].key < now[y].key : x < y;
    });
    pairs.clear();
    stays.clear();
    entered.clear();
    ended.clear();
    // The last step's pairs [copied, k) go over as they stood, with their stays.
    size_t copied = 0, stay = 0;
    auto copyUpTo = [&](size_t k) {
        const size_t base = pairs.size();
        pairs.insert(pairs.end(), lastPairs.begin() + ptrdiff_t(copied),
                     lastPairs.begin() + ptrdiff_t(k));
        for (; stay < lastStays.size() && lastStays[stay] < k; ++stay)
            stays.push_back(uint32_t(base + (lastStays[stay] - copied)));
        copied = k;
    };
    size_t l = 0, f = 0;
    while (l < lost_.size() || f < found_.size()) {
        const uint64_t key =
            f == found_.size() || (l < lost_.size() && lost_[l] < now[found_[f]].key)
                ? lost_[l]
                : now[found_[f]].key;
        size_t lostHere = 0, foundHere = 0;
        for (; l < lost_.size() && lost_[l] == key; ++l)
            ++lostHere;
        const size_t firstFound = f;
        for (; f < found_.size() && now[found_[f]].key == key; ++f)
            ++foundHere;
        const auto at = std::lower_bound(lastPairs.begin() + ptrdiff_t(copied), lastPairs.end(),
                                         key, [](const Pair& p, uint64_t k) { return p.key < k; });
        const size_t k = size_t(at - lastPairs.begin());
        const bool before = at != lastPairs.end() && at->key == key;
        // The last step met each key once: a key lost is one of its pairs, and a key found
        // beside a touch kept would be met twice now.
        if (lostHere > 1 || foundHere > 1 || (lostHere == 1 && !before) ||
            (lostHere == 0 && before))
            return false;
        copyUpTo(k);
        if (before) {
            copied = k + 1;
            if (stay < lastStays.size() && lastStays[stay] == k) ++stay;
        }
        if (foundHere) {
            const Pair p = makePair(now[found_[firstFound]]);
            if (!before) entered.push_back(uint32_t(pairs.size()));
            if (p.stays > 0) stays.push_back(uint32_t(pairs.size()));
            pairs.push_back(p);
        } else {
            ended.push_back(*at);
        }
    }
    copyUpTo(lastPairs.size());
    return true;
}

}  // namespace engine
