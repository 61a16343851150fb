/*
 * Checks the cache that hands out shader programs by key. It covers the built-in programs the
 * cache provides by itself, then programs added by a caller, followed through replacement and
 * reset by their reference counts, and last a program that cannot link.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/scene/GLProgram.h"

using engine::GLProgram;
using engine::GLProgramCache;

namespace {

class GLProgramCacheTest : public lvtest::EngineFixture {
protected:
    // Base classes are constructed before members, so the engine fixture's constructor has run
    // when the cache is fetched.
    GLProgramCache* cache = GLProgramCache::getInstance();
};

TEST_F(GLProgramCacheTest, BuiltInProgramsAreLinkedWithTheEnginesTextsAndAttributes) {
    // The two programs differ only in their vertex text; the loop expects the same fragment text
    // and attribute slots 0, 1 and 2 from both.
    const struct { const char* key; const char* vertex; } builtIns[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, engine::shaders::positionTextureColorVert},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, engine::shaders::positionTextureColorNoMvpVert},
    };
    for (const auto& b : builtIns) {
        GLProgram* program = cache->getGLProgram(b.key);
        ASSERT_NE(program, nullptr) << b.key;
        // A second request must give the same object, not a newly built one.
        EXPECT_EQ(cache->getGLProgram(b.key), program) << b.key;
        EXPECT_TRUE(program->isLinked()) << b.key;
        EXPECT_EQ(program->getName(), b.key);
        EXPECT_EQ(program->getVertexSource(), b.vertex) << b.key;
        EXPECT_EQ(program->getFragmentSource(), engine::shaders::positionTextureColorFrag) << b.key;
        EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), 0) << b.key;
        EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR), 1) << b.key;
        EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD), 2) << b.key;
    }
    EXPECT_EQ(cache->getGLProgram("missing"), nullptr);
}

TEST_F(GLProgramCacheTest, AddedProgramOutlivesTheFrameIsReplacedByKeyAndGoesWithReset) {
    GLProgram* first = GLProgram::createWithByteArrays("void main() {}", "void main() {}");
    first->retain();  // held here to watch the cache let go of it
    cache->addGLProgram(first, "extra");
    // After a frame only the cache's reference and the one retained above remain, hence a count of
    // 2.
    engine::testing::stepFrames(1);
    EXPECT_EQ(cache->getGLProgram("extra"), first);
    EXPECT_EQ(first->getReferenceCount(), 2u);

    GLProgram* second = GLProgram::createWithByteArrays("void main() {}", "void main() {}");
    cache->addGLProgram(second, "extra");
    // A null program is ignored and does not clear the key.
    cache->addGLProgram(nullptr, "extra");
    EXPECT_EQ(cache->getGLProgram("extra"), second);
    EXPECT_EQ(second->getName(), "extra");
    // Replacement dropped the cache's reference, so 2 becomes 1 and the release below gives up the
    // last one.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();

    cache->reset();
    EXPECT_EQ(cache->getGLProgram("extra"), nullptr);
    // Reset discards added programs, but the built-in ones are available again at once.
    EXPECT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), nullptr);
}

TEST_F(GLProgramCacheTest, EmptyTextsDoNotLinkAndUnboundAttributesHaveNoLocation) {
    // A null text is accepted at creation and only makes linking fail.
    GLProgram* program = GLProgram::createWithByteArrays(nullptr, "void main() {}");
    EXPECT_FALSE(program->link());
    EXPECT_FALSE(program->isLinked());
    EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), -1);
}

}  // namespace
