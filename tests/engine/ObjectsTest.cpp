#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

class ObjectsTest : public TestWorld {};

TEST_F(ObjectsTest, Compiles) {
  auto* go = GameObject::Create("a");
  EXPECT_EQ(go->name(), "a");
}
