// The one place that includes the OpenGL ES 2 headers, plus the context
// generation that tells GL object names of a live context from stale ones.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace eng {
namespace gl {

// A number that changes whenever the current GL context is created,
// destroyed or replaced; 0 while no context is current. An object that stores
// the generation with its GL name knows whether the name is still valid.
unsigned currentGeneration();
// Used by GLContext only: a fresh number for a new context, and the number of
// the context made current (0 for none).
unsigned newGeneration();
void setCurrentGeneration(unsigned generation);

// True when the current context lists `name` among its extensions.
bool hasExtension(const char* name);

}  // namespace gl
}  // namespace eng
