#pragma once
#include "game/ads/AdsTypes.h"

namespace ct {

class SavedSettings;

namespace ads {
// "ID_0" to "ID_19", an absent slot as the empty text, in one commit.
void saveIdentifiers(SavedSettings& settings, const AdIdSlots& ids);
}  // namespace ads

}  // namespace ct
