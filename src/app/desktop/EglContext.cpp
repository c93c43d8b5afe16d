/*
 * Creates an OpenGL context through EGL that needs no window. create() tries up to three kinds of
 * display in turn, keeps the first that initializes, then makes a context on it and binds it to
 * the calling thread. The display and context handles are kept as untyped pointers, which
 * makeCurrent(), release() and the destructor cast back.
 */
#include "app/desktop/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "app/desktop/DriverModules.h"

namespace ct::desktop {
namespace {

// Looks for a whole word in a space-separated list. A plain substring search would find
// "EGL_EXT_platform" inside "EGL_EXT_platform_device"; here the character after the match is "_",
// so the search moves on. A null list holds nothing.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name))
    if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
  return false;
}

// Must come straight after the failed call, because eglGetError reports the most recent EGL call
// on the thread and clears the code.
std::string eglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

EglContext::~EglContext() {
  auto display = static_cast<EGLDisplay>(display_);
  if (!display) return;
  // A context that is current is not destroyed until it is let go, so it is unbound first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  // The display is not terminated: every context of the process shares it, and terminating
  // it would end the others too.
}

bool EglContext::create(std::string& error) {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  // Sets display and platform_ only on success, so display staying EGL_NO_DISPLAY means that the
  // next kind should be tried.
  auto tryDisplay = [&](EGLDisplay candidate, const char* name) {
    if (candidate == EGL_NO_DISPLAY) return false;
    if (!eglInitialize(candidate, &major, &minor)) return false;
    display = candidate;
    platform_ = name;
    return true;
  };
  if (getPlatformDisplay && hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    tryDisplay(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), "surfaceless");
  if (display == EGL_NO_DISPLAY && getPlatformDisplay && hasExtension(clientExtensions, "EGL_EXT_platform_device")) {
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT device = nullptr;
    EGLint count = 0;
    if (queryDevices && queryDevices(1, &device, &count) && count > 0)
      tryDisplay(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr), "device");
  }
  if (display == EGL_NO_DISPLAY) tryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), "default");
  if (display == EGL_NO_DISPLAY) {
    error = eglError("no EGL display could be opened: eglInitialize");
    return false;
  }
  display_ = display;
  // The bound API decides what kind of context eglCreateContext makes, and EGL starts out with
  // OpenGL ES, so this has to precede it.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = eglError("eglBindAPI(OpenGL)");
    return false;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
  // With the extension no config is chosen, configs stays 0 and the context is created with
  // EGL_NO_CONFIG_KHR.
  if (!hasExtension(displayExtensions, "EGL_KHR_no_config_context")) eglChooseConfig(display, wanted, &config, 1, &configs);
  EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    error = eglError("eglCreateContext(OpenGL 3.3 core)");
    return false;
  }
  // Stored before makeCurrent(), which reads the member; if that fails, the destructor still frees
  // the context.
  context_ = context;
  if (!makeCurrent()) {
    error = eglError("eglMakeCurrent without a surface");
    return false;
  }
  keepDriverModulesLoaded();
  return true;
}

bool EglContext::makeCurrent() {
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

void EglContext::release() {
  if (display_) eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace ct::desktop
