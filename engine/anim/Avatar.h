// The humanoid skeleton of a placeholder body: which child object (by name) plays each human
// bone. Plain data shared by animators; an animator finds the named objects among its own
// descendants, so handing an avatar to another animator re-targets it to that hierarchy.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
};
inline constexpr size_t kHumanBoneCount = size_t(HumanBone::RightFoot) + 1;

/// Hand goals of the IK pass (Animator::setIKPosition ...).
enum class AvatarIKGoal { LeftHand, RightHand };
/// Elbow hints of the IK pass: the arm bends towards them.
enum class AvatarIKHint { LeftElbow, RightElbow };

class Avatar {
public:
    Avatar() = default;
    explicit Avatar(std::string avatarName) : name(std::move(avatarName)) {}

    std::string name;

    /// The object named `objectName` plays `bone`; "" unmaps it.
    Avatar& setBone(HumanBone bone, std::string objectName);
    /// The object name of `bone`; "" when unmapped.
    const std::string& boneName(HumanBone bone) const;
    /// Head, hips, both upper and lower arms and hands are mapped.
    bool isHuman() const;

    /// Every bone mapped to the object named like the bone ("Hips", "LeftUpperArm", ...), the
    /// naming the placeholder bodies of content use.
    static Avatar standard(std::string avatarName);
    static std::string_view boneLabel(HumanBone bone);

private:
    std::array<std::string, kHumanBoneCount> bones_;
};

}  // namespace engine
