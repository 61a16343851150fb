#pragma once

#include <map>
#include <string>

#include "platform/base/Ref.h"

namespace engine {

// The engine's own shader texts, for programs that reuse them.
namespace shaders {
extern const char* const positionTextureColorVert;
extern const char* const positionTextureColorNoMvpVert;
extern const char* const positionTextureColorFrag;
}  // namespace shaders

// A shader program: its vertex and fragment texts and the attribute locations bound before linking.
// Headless nothing is compiled; a node keeps the program it draws with, and the tree dump shows it.
class GLProgram : public Ref {
public:
    // Keys of the built-in programs in the program cache.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const ATTRIBUTE_NAME_POSITION;
    static const char* const ATTRIBUTE_NAME_COLOR;
    static const char* const ATTRIBUTE_NAME_TEX_COORD;
    enum VertexAttrib { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };

    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);

    void bindAttribLocation(const std::string& attributeName, unsigned int index);
    // Empty texts do not link.
    bool link();
    void updateUniforms() {}
    void use() {}

    bool isLinked() const { return linked_; }
    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }
    // -1 when the attribute was not bound.
    int getAttribLocation(const std::string& attributeName) const;
    // The key it is cached under ("" when it is not cached).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    GLProgram() = default;

    std::string vertex_;
    std::string fragment_;
    std::map<std::string, unsigned int> attributes_;
    std::string name_;
    bool linked_ = false;
};

// Shader programs by key, with the built-in ones always present. Engine thread only.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();

    void addGLProgram(GLProgram* program, const std::string& key);
    GLProgram* getGLProgram(const std::string& key) const;
    // Drops the added programs; the built-in ones stay.
    void reset();

private:
    GLProgramCache();
    void addBuiltIns();

    std::map<std::string, GLProgram*> programs_;  // retained
};

}  // namespace engine
