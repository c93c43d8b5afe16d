/*
 * Holds the rewarded networks' load states as shared text that the adapters write, and polls it on
 * every update to switch the button on its own game object. When neither condition holds, the
 * button keeps its previous setting.
 */
#include "game/ads/adAvailable.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct {

std::string adAvailable::UnityRewardLoaded = "Failed";
std::string adAvailable::AdmobRewardLoaded = "Failed";
std::string adAvailable::FbRewardLoaded = "Failed";
std::string adAvailable::VungleRewardLoaded = "Failed";

void adAvailable::reset() { UnityRewardLoaded = AdmobRewardLoaded = FbRewardLoaded = VungleRewardLoaded = "Failed"; }

void adAvailable::Update() {
  auto* button = gameObject().GetComponent<Button>();
  if (!button) return;
  auto failedOrCalled = [](const std::string& s) { return s == "Failed" || s == "called"; };
  if (UnityRewardLoaded == "Loaded" || AdmobRewardLoaded == "Loaded" || FbRewardLoaded == "Loaded")
    button->interactable = true;
  // Unity is compared with "Failed" alone because its adapter writes just "Loaded" or "Failed";
  // "called" marks a request made to one of the others.
  if (UnityRewardLoaded == "Failed" && failedOrCalled(AdmobRewardLoaded) && failedOrCalled(FbRewardLoaded) &&
      failedOrCalled(VungleRewardLoaded))
    button->interactable = false;
}

}  // namespace ct
