/*
 * Checks the grey shader helper in two steps: first that the program is built once, cached by name
 * and made of the expected sources, then that a sprite can be switched to it and back. Both tests
 * use the engine's shared program cache, so the comparisons are by pointer.
 */
#include "core/screen/GraphicsUtil.h"

#include <type_traits>

#include <gtest/gtest.h>

#include "platform/scene/Sprite.h"
#include "platform/testing/TreeDump.h"
#include "support/SceneFixture.h"

using engine::GLProgram;
using engine::GLProgramCache;

namespace {

using GraphicsUtilTest = lvtest::SceneFixture;

TEST_F(GraphicsUtilTest, GrayShaderIsBuiltOnceFromTheEnginesVertexProgramAndCached) {
    GLProgram* gray = GraphicsUtil::getGrayShader();
    ASSERT_NE(gray, nullptr);
    engine::testing::stepFrames(1);  // the cache keeps it past the frame's pool
    EXPECT_EQ(GraphicsUtil::getGrayShader(), gray);
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("BH_GRAY_SHADER"), gray);
    // A single reference means that the cache alone owns the program; callers get a borrowed
    // pointer.
    EXPECT_EQ(gray->getReferenceCount(), 1u);

    EXPECT_TRUE(gray->isLinked());
    EXPECT_EQ(gray->getVertexSource(), engine::shaders::positionTextureColorNoMvpVert);
    const std::string& fragment = gray->getFragmentSource();
    // The weights add up to 1, so white stays white while pure red becomes a grey of 0.299. Alpha
    // is passed through unchanged.
    for (const char* text : {"precision lowp float;", "v_fragmentColor * texture2D(u_texture, v_texCoord)",
                             "dot(c.rgb, vec3(0.299, 0.587, 0.114))", "vec4(grey, grey, grey, c.a)"}) {
        EXPECT_NE(fragment.find(text), std::string::npos) << text;
    }
    // The positions must match the order in which vertex data is bound, or colours and texture
    // coordinates would be mixed up.
    EXPECT_EQ(gray->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), 0);
    EXPECT_EQ(gray->getAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR), 1);
    EXPECT_EQ(gray->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD), 2);
}

TEST_F(GraphicsUtilTest, SpriteDrawsGreyUntilTheNormalProgramIsSetAgain) {
    auto* sprite = engine::Sprite::create("button_up.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);

    auto* same = GraphicsUtil::setGray(sprite);
    // The result keeps the argument's own type, so a call can be chained without a cast.
    static_assert(std::is_same_v<decltype(same), engine::Sprite*>);
    EXPECT_EQ(same, sprite);
    EXPECT_EQ(sprite->getGLProgram(), GraphicsUtil::getGrayShader());
    EXPECT_NE(engine::testing::describeNode(sprite).find("shader \"BH_GRAY_SHADER\""), std::string::npos);

    sprite->setGLProgram(
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    // The description names a shader only when it differs from the sprite's usual one, so its
    // absence shows that the normal program is back.
    EXPECT_EQ(engine::testing::describeNode(sprite).find("shader"), std::string::npos);

    // The cast gives the null pointer a node type; null is handed back instead of being
    // dereferenced.
    EXPECT_EQ(GraphicsUtil::setGray(static_cast<engine::Sprite*>(nullptr)), nullptr);
}

}  // namespace
