/*
 * Shows the policy window according to the saved answer and handles its agree, link and exit
 * actions.
 */
#include "game/frontend/privacy.h"

#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"

namespace ct {

namespace {
constexpr int kNotAgreed = 1;
constexpr int kAgreed = 2;
}  // namespace

void privacy::Start() {
  // No saved value counts as not agreed. The window is hidden for every value but 1, not just for
  // 2.
  if (priv_Policy) priv_Policy->SetActive(engine().settings().GetInt(keys::Policy, kNotAgreed) == kNotAgreed);
}

void privacy::Remap(const CloneMap& map) { map(priv_Policy); }

void privacy::Agree() {
  engine().settings().SetInt(keys::Policy, kAgreed);
  if (priv_Policy) priv_Policy->SetActive(false);
}

void privacy::link() { engine().application().OpenURL(policyPage); }

void privacy::Exit() { engine().application().Quit(); }

}  // namespace ct
