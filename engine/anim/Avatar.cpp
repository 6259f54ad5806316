/*
 * Keeps one object name per human bone in an array indexed by the enum value; the setters, the
 * completeness test and the ready-made avatar all work on that array without looking up any
 * object.
 */
#include "engine/anim/Avatar.h"

namespace engine {

namespace {
// Must stay in HumanBone order, because the enum value is the index: LeftUpperArm is 7 and picks
// the eighth entry.
constexpr std::array<std::string_view, kHumanBoneCount> kLabels = {
    "Hips",          "Spine",         "Chest",        "Neck",          "Head",
    "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand",      "RightHand",    "LeftUpperLeg",  "RightUpperLeg",
    "LeftLowerLeg",  "RightLowerLeg", "LeftFoot",     "RightFoot",
};
}  // namespace

Avatar& Avatar::setBone(HumanBone bone, std::string objectName) {
    // `bone` must be a real enumerator, as the index is not range-checked.
    bones_[size_t(bone)] = std::move(objectName);
    return *this;
}

const std::string& Avatar::boneName(HumanBone bone) const {
    return bones_[size_t(bone)];
}

bool Avatar::isHuman() const {
    // Spine, chest, neck, shoulders, legs and feet may stay unmapped without failing this.
    for (HumanBone b : {HumanBone::Head, HumanBone::Hips, HumanBone::LeftUpperArm,
                        HumanBone::RightUpperArm, HumanBone::LeftLowerArm, HumanBone::RightLowerArm,
                        HumanBone::LeftHand, HumanBone::RightHand})
        if (boneName(b).empty()) return false;
    return true;
}

Avatar Avatar::standard(std::string avatarName) {
    Avatar a(std::move(avatarName));
    // Each label is copied into an owned string, so setBone can later rename single bones.
    for (size_t i = 0; i < kHumanBoneCount; ++i)
        a.bones_[i] = std::string(kLabels[i]);
    return a;
}

std::string_view Avatar::boneLabel(HumanBone bone) {
    return kLabels[size_t(bone)];
}

}  // namespace engine
