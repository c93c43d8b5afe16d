#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/render/Matrix.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderIndex.h"

namespace ct {

// Shapes drawn together as one mesh that this object places: a single draw however many
// there are. For a look made once that then only moves as a whole (the best run's ghost):
// each part keeps its place in this object's units and its plain colour; setting the parts
// again makes a new mesh.
class MergedShapes : public Behaviour<MergedShapes> {
 public:
  struct Part {
    PrimitiveShape shape = PrimitiveShape::Box;
    Mat4 local;
    Color color{1, 1, 1, 1};
  };

  MergedShapes();
  MergedShapes(const MergedShapes& other);
  ~MergedShapes() override;
  void OnEnable() override;
  void OnDisable() override;
  RenderIndexSlot& indexSlot() { return slot_; }

  // How many steps coarser than a single shape of the group's size at its distance its round
  // parts are drawn (a see-through copy needs fewer sides round its curves). Three steps or
  // more draw stand-ins with fewer sides still than the coarsest detail, at any distance.
  int coarser = 0;

  const std::vector<Part>& parts() const { return parts_; }
  void setParts(std::vector<Part> parts);
  // Changes whenever the parts or `coarser` do and differs between any two groups of the
  // process, so a mesh made for one revision can be kept under it.
  static constexpr int kCoarserSteps = 8;  // more than there are details
  std::uint64_t revision() const {
    return revision_ * kCoarserSteps + static_cast<std::uint64_t>(std::clamp(coarser, 0, kCoarserSteps - 1));
  }
  // Drawn with the see-through shapes, back to front, when any part is.
  bool seeThrough() const;

 private:
  std::vector<Part> parts_;
  std::uint64_t revision_;
  RenderIndexSlot slot_;
};

}  // namespace ct
