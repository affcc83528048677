#pragma once
// Render-folder internal: the OpenGL 3.3 core entry points, linked directly from the system GL
// library (its headers carry every core function).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
