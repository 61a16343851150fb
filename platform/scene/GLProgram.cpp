/*
 * Stores shader texts with their attribute locations, and keeps a process-wide cache of such
 * programs by key. A program is created from two texts, given its locations and then linked, which
 * here only checks that both texts are present. The cache constructor builds the built-in programs
 * through that same path. Each cached entry holds one reference, taken when it is added and given
 * back when it is replaced or the cache is reset.
 */
#include "platform/scene/GLProgram.h"

namespace engine {

namespace shaders {
const char* const positionTextureColorVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Differs from the text above only in its matrix: positions are multiplied by u_PMatrix alone, so
// any model and view transform must already be in the vertices.
const char* const positionTextureColorNoMvpVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_PMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The varying names must match those written by both vertex texts, since both built-in programs
// share this fragment text.
const char* const positionTextureColorFrag = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";
}  // namespace shaders

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "position_texture_color";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "position_texture_color_no_mvp";
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* program = new GLProgram();
    // A null text is stored as an empty one, which later makes link() return false.
    program->vertex_ = vertexSource ? vertexSource : "";
    program->fragment_ = fragmentSource ? fragmentSource : "";
    program->autorelease();
    return program;
}

void GLProgram::bindAttribLocation(const std::string& attributeName, unsigned int index) {
    attributes_[attributeName] = index;
}

bool GLProgram::link() {
    linked_ = !vertex_.empty() && !fragment_.empty();
    return linked_;
}

int GLProgram::getAttribLocation(const std::string& attributeName) const {
    auto it = attributes_.find(attributeName);
    // Locations are stored unsigned, so the cast leaves -1 free to mean an unknown name.
    return it == attributes_.end() ? -1 : static_cast<int>(it->second);
}

GLProgramCache* GLProgramCache::getInstance() {
    static GLProgramCache* instance = new GLProgramCache();
    return instance;
}

GLProgramCache::GLProgramCache() { addBuiltIns(); }

void GLProgramCache::addBuiltIns() {
    const std::pair<const char*, const char*> builtIns[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, shaders::positionTextureColorVert},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, shaders::positionTextureColorNoMvpVert},
    };
    // The attribute names bound here must be spelled as in the shader texts.
    for (const auto& [key, vertex] : builtIns) {
        GLProgram* program = GLProgram::createWithByteArrays(vertex, shaders::positionTextureColorFrag);
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
        program->link();
        addGLProgram(program, key);
    }
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Retaining before the old entry is released keeps the program alive when it is added again
    // under its own key.
    program->retain();
    program->setName(key);
    auto it = programs_.find(key);
    if (it != programs_.end()) it->second->release();
    programs_[key] = program;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second;
}

// The built-in programs are released too and then made anew, so a pointer fetched earlier is no
// longer the one in the cache.
void GLProgramCache::reset() {
    for (auto& [key, program] : programs_) program->release();
    programs_.clear();
    addBuiltIns();
}

}  // namespace engine
