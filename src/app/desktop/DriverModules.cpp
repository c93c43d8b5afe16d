#include "app/desktop/DriverModules.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

namespace ct::desktop {

void keepDriverModulesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // RTLD_NOLOAD only marks a library that is already there; nothing new is loaded.
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace ct::desktop
