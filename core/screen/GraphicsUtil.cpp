/*
 * Supplies one shared shader program that draws images in grey. The first request builds it and
 * stores it in the engine's program cache under a fixed key; later requests find it there.
 */
#include "core/screen/GraphicsUtil.h"

namespace {

// Vertex colour times the texture sample, turned to its luminance; alpha is kept.
const char* const grayFragment = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// OpenGL applies attribute bindings only when a program is linked, so the three binds must come
// before link. Uniform locations exist only once linking is done, so updateUniforms has to follow
// it.
engine::GLProgram* buildGrayShader() {
    using engine::GLProgram;
    GLProgram* program = GLProgram::createWithByteArrays(engine::shaders::positionTextureColorNoMvpVert, grayFragment);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    program->updateUniforms();
    return program;
}

}  // namespace

const char* const GraphicsUtil::GRAY_SHADER_KEY = "BH_GRAY_SHADER";

engine::GLProgram* GraphicsUtil::getGrayShader() {
    auto* cache = engine::GLProgramCache::getInstance();
    engine::GLProgram* program = cache->getGLProgram(GRAY_SHADER_KEY);
    if (!program) {
        program = buildGrayShader();
        cache->addGLProgram(program, GRAY_SHADER_KEY);
    }
    return program;
}
