#pragma once

namespace ct::desktop {

// Keeps every shared library loaded so far (the OpenGL driver and what it pulled in) for
// the rest of the process. A later window or offscreen frame then finds the driver ready
// instead of loading it again, and what the driver keeps in its own globals stays
// reachable at exit, where a leak checker would otherwise report it as lost.
void keepDriverModulesLoaded();

}  // namespace ct::desktop
