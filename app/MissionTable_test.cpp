// The README's mission table is the one the scene builders read: a row a story mission, the
// same scene, rig kind, start entry and win and loss texts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/world/MissionTable.h"

namespace {

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
        const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? std::string() : cell.substr(a, b - a + 1));
    }
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

TEST(MissionTable, TheReadmeListsEveryStoryMissionAsTheBuildersDo) {
    std::ifstream readme(KESTREL_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme) << "README.md beside the sources";
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("| ", 0) == 0 && line.find("| \"Env-") != std::string::npos)
            rows.push_back(cells(line));
    ASSERT_EQ(rows.size(), content::world::kMissions.size());
    for (const content::world::MissionRow& m : content::world::kMissions) {
        const auto& r = rows[size_t(m.level - 1)];
        ASSERT_EQ(r.size(), 6u) << "mission " << m.level;
        EXPECT_EQ(r[0], std::to_string(m.level));
        EXPECT_EQ(r[1], "\"" + std::string(m.scene) + "\"") << m.level;
        EXPECT_EQ(r[2], content::world::rigKindName(m.rig)) << m.level;
        EXPECT_EQ(r[3], std::to_string(m.start)) << m.level;
        EXPECT_EQ(r[4], m.win) << m.level;
        EXPECT_EQ(r[5], m.loss) << m.level;
    }
}

}  // namespace
