// In the browser the renderer's OpenGL is WebGL 2, through the GLES 3 headers: the desktop's
// GL 3.3 core calls it uses all exist there.
#pragma once
#include <GLES3/gl3.h>
