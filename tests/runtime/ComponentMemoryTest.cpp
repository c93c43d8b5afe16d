/*
 * Checks that components of many sizes and alignments get memory of their own. Each payload fills
 * its body with one byte value and later compares every byte with it, so a write by a neighbour
 * shows up. The same sizes are added again after a destroyed object has been freed, which
 * exercises reused memory as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/GameObject.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A component whose whole body is a byte pattern, so an overlap with a neighbour shows.
class Patterned : public Component {
 public:
  virtual bool intact() const = 0;
};

template <std::size_t N>
class Payload : public Patterned {
 public:
  explicit Payload(unsigned char fill) : fill_(fill) { std::memset(bytes_, fill, N); }
  // The fill value determines the whole body, so it is enough to rebuild an equal copy.
  std::unique_ptr<Component> clone() const override { return std::make_unique<Payload>(fill_); }
  bool intact() const override {
    for (unsigned char b : bytes_)
      if (b != fill_) return false;
    return true;
  }

 private:
  unsigned char fill_;
  unsigned char bytes_[N];
};

struct alignas(128) Wide : Behaviour<Wide> {
  double lanes[4] = {1, 2, 3, 4};
};

// Adds one payload per index, in order, of N * 7 + 1 bytes: index 2 gives 15. The fill wraps after
// 255, but payloads added one after another still differ.
template <std::size_t... N>
void addEach(GameObject& object, unsigned char& fill, std::index_sequence<N...>) {
  (object.AddComponent<Payload<N * 7 + 1>>(++fill), ...);
}

TEST(ComponentMemory, ComponentsOfEverySizeKeepTheirOwnBytes) {
  TempDir dir;
  Engine engine(EngineOptions{dir.path()});
  auto& object = engine.CreateObject("Pile");
  unsigned char fill = 0;
  for (int round = 0; round < 3; ++round) addEach(object, fill, std::make_index_sequence<160>{});  // 1 to 1114 bytes
  for (const auto& c : object.components()) ASSERT_TRUE(static_cast<const Patterned&>(*c).intact());

  // Freed slots are handed out again without spoiling the survivors.
  engine.DestroyImmediate(object);
  engine.Step(0.25f);
  auto& again = engine.CreateObject("Again");
  addEach(again, fill, std::make_index_sequence<160>{});
  for (const auto& c : again.components()) ASSERT_TRUE(static_cast<const Patterned&>(*c).intact());
}

TEST(ComponentMemory, OverAlignedComponentsAndCopiesAreAligned) {
  TempDir dir;
  Engine engine(EngineOptions{dir.path()});
  auto& object = engine.CreateObject("Wide");
  std::vector<Wide*> all;
  for (int i = 0; i < 20; ++i) all.push_back(&object.AddComponent<Wide>());
  // The copy's component is checked too, since it is made by cloning and not by AddComponent.
  all.push_back(engine.Instantiate(object).GetComponent<Wide>());
  for (Wide* w : all) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % alignof(Wide), 0u);
    EXPECT_EQ(w->lanes[3], 4.0);
  }
}

}  // namespace
}  // namespace ct::test
