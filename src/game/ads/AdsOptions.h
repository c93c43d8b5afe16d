#pragma once
#include <string>

namespace ct {

// What the command line says about adverts, handed to the scenes through the services.
struct AdsOptions {
  std::string serverUrl;  // --ads-url BASE; empty: the one in assets/ads.xml
};

}  // namespace ct
