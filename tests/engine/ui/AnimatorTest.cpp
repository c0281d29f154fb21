/*
 * Checks how Animator parameters drive the actions bound to them. Both tests share one GameObject
 * and switch it off and on: a trigger set while it is inactive is lost, whereas a boolean is
 * stored and its action runs on re-enabling. Triggers act on each set, booleans just on a change
 * of value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::testing::TestWorld;

class AnimatorTest : public TestWorld {
 protected:
  GameObject* go = GameObject::Create("badge");
  Animator* animator = go->AddComponent<Animator>();
};

TEST_F(AnimatorTest, TriggersRunTheirActionEachTimeWhileActive) {
  int received = 0;
  animator->BindTrigger("Receive", [&] { ++received; });
  animator->SetTrigger("Receive");
  animator->SetTrigger("Receive");
  EXPECT_EQ(received, 2);
  EXPECT_FALSE(animator->GetTrigger("Receive")) << "a bound trigger is consumed";

  go->SetActive(false);
  animator->SetTrigger("Receive");
  go->SetActive(true);
  EXPECT_EQ(received, 2) << "an inactive animator drops triggers";
  // Two sets reached the action; the one made while inactive is not counted either, so the count
  // stays at 2.
  EXPECT_EQ(animator->TriggerCount("Receive"), 2);

  animator->SetTrigger("Play");  // unbound: stays set until reset
  EXPECT_TRUE(animator->GetTrigger("Play"));
  animator->ResetTrigger("Play");
  EXPECT_FALSE(animator->GetTrigger("Play"));
}

TEST_F(AnimatorTest, BooleansActOnChangesAndResumeWhenReEnabled) {
  std::vector<bool> seen;
  animator->BindBool("Clickable", [&](bool v) { seen.push_back(v); });
  animator->SetBool("Clickable", true);
  animator->SetBool("Clickable", true);  // unchanged: a pulsing tween must not restart
  animator->SetBool("Clickable", false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  go->SetActive(false);
  animator->SetBool("Clickable", true);
  EXPECT_EQ(seen.size(), 2u) << "no action while inactive";
  EXPECT_TRUE(animator->GetBool("Clickable"));
  go->SetActive(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true})) << "the state resumes on enable";
  // A name never set reads as false instead of failing.
  EXPECT_FALSE(animator->GetBool("Unknown"));
}
