#pragma once

#include "platform/scene/GLProgram.h"
#include "platform/scene/Node.h"

// Grey rendering of disabled images.
class GraphicsUtil {
public:
    // Key of the grey program in the engine's program cache.
    static const char* const GRAY_SHADER_KEY;

    // The shared grey program, built and cached on first use.
    static engine::GLProgram* getGrayShader();

    // Draws the node grey and hands it back; the caller sets the normal program again to undo it.
    template <typename T>
    static T* setGray(T* node) {
        if (node) node->setGLProgram(getGrayShader());
        return node;
    }
};
