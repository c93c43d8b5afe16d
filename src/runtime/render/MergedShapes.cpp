/*
 * Keeps a group of coloured shapes listed for drawing while it is enabled, and gives each new set
 * of parts a number that no other group holds.
 */
#include "runtime/render/MergedShapes.h"

#include <algorithm>
#include <atomic>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {
namespace {

std::uint64_t nextRevision() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

MergedShapes::MergedShapes() : revision_(nextRevision()) {}
// A copy takes a number of its own, as its parts can change apart from the original's, and its
// slot starts in no index.
MergedShapes::MergedShapes(const MergedShapes& other)
    : Behaviour<MergedShapes>(other), coarser(other.coarser), parts_(other.parts_), revision_(nextRevision()) {}
MergedShapes::~MergedShapes() { RenderIndex::leave(*this, slot_); }
void MergedShapes::OnEnable() { RenderIndex::of(engine()).join(*this, slot_); }
void MergedShapes::OnDisable() { RenderIndex::leave(*this, slot_); }

void MergedShapes::setParts(std::vector<Part> parts) {
  parts_ = std::move(parts);
  revision_ = nextRevision();
}

bool MergedShapes::seeThrough() const {
  return std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.color.a < 1.0f; });
}

}  // namespace ct
