#pragma once
// OpenGL 3.3 core through the system's libGL dispatch, which serves contexts made by GLX
// (the window) and by EGL (off screen) alike.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
