#pragma once
#include <functional>

namespace ct {

class Button;

// A button that pays through a rewarded video: with the advert mediator running, a click asks
// it for a video (placement 3) and `pay` runs when that video is watched to the end; without
// one, `pay` runs at once.
void bindRewarded(Button& button, std::function<void()> pay);

}  // namespace ct
