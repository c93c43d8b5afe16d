#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Component.h"

namespace ct::test {

// Hook calls in the order they happened, as "label.Hook".
class Journal {
 public:
  void note(std::string line) { lines_.push_back(std::move(line)); }
  // Everything noted since the last take.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> lines_;
};

// Notes every lifecycle and per-frame hook it gets; `then` runs after each note, so a test
// can act from inside a given hook.
class Probe : public Behaviour<Probe> {
 public:
  Probe(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }

  std::function<void(std::string_view hook)> then;

 private:
  void note(std::string_view hook) {
    journal_->note(label_ + "." + std::string(hook));
    if (then) then(hook);
  }

  Journal* journal_;
  std::string label_;
};

}  // namespace ct::test
