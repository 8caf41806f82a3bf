// Deep copies share nothing with their source, and a pooled object comes back plain.

#include <gtest/gtest.h>

#include "core/data/game_task.h"
#include "core/data/ingame_item_data.h"
#include "core/time/tool_helper_copy.h"
#include "core/time/tool_helper_transform.h"
#include "platform/base/guid.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

TEST(DeepCopyTest, CopiesAreIndependentOfTheirSource) {
  platform::SequentialGuidSource guids;
  auto item = std::make_shared<IngameItemData>("2_2_1", std::make_shared<Point>(3, 4), guids);
  item->DropItemPoint = std::vector<KeyValue>{{"1_1_1", "3"}};

  // Both copies are made before the body runs, so the changes to the first cannot leak into the
  // second through the source.
  for (const ItemRef& copy : {ToolHelper::Clone(item), ToolHelper::CloneJson(item)}) {
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), item.get());
    EXPECT_NE(copy->Point.get(), item->Point.get()) << "a new cell object";
    EXPECT_EQ(*copy->Point, *item->Point);
    EXPECT_EQ(copy->InstanceID, item->InstanceID);
    // Writing through the copy exposes sharing: if the cell were shared, the source's X would turn
    // from 3 into 6. The drop list is tested in the same way.
    copy->Point->X = 6;
    (*copy->DropItemPoint)[0].Value = "0";
    EXPECT_EQ(item->Point->X, 3);
    EXPECT_EQ((*item->DropItemPoint)[0].Value, "3");
  }
  // A null reference is valid input to both functions and gives null back.
  EXPECT_EQ(ToolHelper::Clone(ItemRef{}), nullptr);
  EXPECT_EQ(ToolHelper::CloneJson(ItemRef{}), nullptr);

  GameTask task;
  task.TaskID = "0_1_1";
  task.CompleteCondition = {{"1_1_2,1_1_3", "2"}};
  // Here the task is copied by value rather than through a shared pointer. Replacing the copy's
  // condition must leave the source's key pair as it was, while TaskID shows that the content was
  // carried over.
  GameTask copy = ToolHelper::CloneJson(task);
  copy.CompleteCondition = {{"1_1_2", "2"}};
  EXPECT_EQ(task.CompleteCondition[0].Key, "1_1_2,1_1_3");
  EXPECT_EQ(copy.TaskID, "0_1_1");
}

TEST(DeepCopyTest, SetDefaultTransformResetsAPooledObject) {
  platform::ManualClock clock;
  platform::World world(clock);
  platform::GameObject& go = world.CreateGameObject("flyer");
  // Active flag, position and scale are all moved off their defaults first, so that each check
  // below can only pass if the reset really touched that property.
  go.SetActive(false);
  go.SetLocalPosition({4, 5, 6});
  go.SetLocalScale({2, 2, 2});
  ToolHelper::SetDefaultTransform(go);
  EXPECT_TRUE(go.activeSelf());
  EXPECT_EQ(go.localPosition(), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(go.localScale(), (platform::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace lumidell
