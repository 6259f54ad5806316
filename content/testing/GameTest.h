// Test helper (not part of the library): the game world as a test fixture.
#pragma once

#include <gtest/gtest.h>

#include "content/testing/GameWorld.h"

namespace content::testing {

class GameTest : public ::testing::Test, public GameWorld {};

}  // namespace content::testing
