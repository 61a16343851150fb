/*
 * Exercises the scene node tree under a fixture that supplies a running scene. Nodes that write
 * their life-cycle calls into a shared journal show when they enter, leave, are cleaned up and are
 * freed; reference counts and stepped frames show who owns them in between. Other tests compare
 * child order, coordinate transforms, and displayed colour and opacity with values worked out by
 * hand. The last ones cover placeholder sprites, shader programs and clipping stencils, mostly
 * through the text that describes a node.
 */
#include <cctype>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/GLProgram.h"
#include "platform/testing/TreeDump.h"
#include "platform/textures/AssetPolicy.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::testing::stepFrames;

namespace {

class NodeTest : public lvtest::EngineFixture {
protected:
    // Journal nodes are given a pointer to this list and write to it as late as their own
    // destruction, so it has to outlive them.
    std::vector<std::string> journal;
    bool destroyed(const std::string& name) const {
        return std::find(journal.begin(), journal.end(), name + ":destroyed") != journal.end();
    }
};

TEST_F(NodeTest, UnownedNodeIsFreedAtTheEndOfTheFrame) {
    auto* node = lvtest::JournalNode::create("loose", &journal);
    // The one reference belongs to the autorelease pool. When the frame ends the pool lets go, and
    // the node is freed.
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance()->contains(node));
    stepFrames(1);
    EXPECT_TRUE(destroyed("loose"));
}

TEST_F(NodeTest, ChildLivesWhileAttachedAndGoesWithItsRemoval) {
    auto* child = lvtest::JournalNode::create("child", &journal);
    scene->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and the parent's
    stepFrames(3);
    EXPECT_FALSE(destroyed("child"));
    // The pool's reference went with the first frame, so the parent is now the sole owner. That is
    // why the removal below frees the child at once, without another frame.
    EXPECT_EQ(child->getReferenceCount(), 1u);

    child->removeFromParent();
    EXPECT_TRUE(destroyed("child"));
}

TEST_F(NodeTest, RetainedNodeOutlivesItsParentAndRefPtrOwnsIt) {
    engine::RefPtr<lvtest::JournalNode> kept = lvtest::JournalNode::create("kept", &journal);
    auto* parent = Node::create();
    parent->addChild(kept.get());
    scene->addChild(parent);
    stepFrames(1);
    // After the frame the RefPtr and the parent are left as owners.
    EXPECT_EQ(kept->getReferenceCount(), 2u);

    parent->removeFromParent();  // frees the parent, which lets go of the child
    EXPECT_FALSE(destroyed("kept"));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getParent(), nullptr);

    kept.reset();
    EXPECT_TRUE(destroyed("kept"));
}

TEST_F(NodeTest, ChildrenKeepZOrderAndTiesKeepArrival) {
    struct Add {
        const char* name;
        int z;
    };
    // Sorted by z-order, with ties in order of arrival, this gives b and e at -1, then a, c and f
    // at 0, then d at 2.
    const Add adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}, {"f", 0}};
    for (const Add& add : adds) {
        scene->addChild(Node::create(), add.z, add.name);
    }
    auto names = [this] {
        std::string order;
        for (Node* child : scene->getChildren()) order += child->getName();
        return order;
    };
    EXPECT_EQ(names(), "beacfd");

    // Re-ordering makes the child the newest arrival of its z-order.
    scene->getChildByName("a")->setLocalZOrder(0);  // same value: nothing moves
    EXPECT_EQ(names(), "beacfd");
    // Unlike setting the same z-order again, this call moves the node even though the value does
    // not change: "a" goes behind "c" and "f".
    scene->reorderChild(scene->getChildByName("a"), 0);
    EXPECT_EQ(names(), "becfad");
    scene->getChildByName("d")->setLocalZOrder(-5);
    EXPECT_EQ(names(), "dbecfa");

    std::string drawn;
    // The scene itself has no name and appears as "S". With d at -5 and b and e at -1, three
    // children are drawn before it.
    scene->visitInDrawOrder([&drawn](Node* n) { drawn += n->getName().empty() ? "S" : n->getName(); });
    EXPECT_EQ(drawn, "dbeScfa");  // below-zero children first, then the parent, then the rest
}

TEST_F(NodeTest, LookupByNameAndTag) {
    auto* a = Node::create();
    scene->addChild(a, 0, 7);
    auto* b = Node::create();
    scene->addChild(b, 0, "b");
    EXPECT_EQ(scene->getChildByTag(7), a);
    EXPECT_EQ(scene->getChildByName("b"), b);
    EXPECT_EQ(scene->getChildByName("missing"), nullptr);
    EXPECT_EQ(scene->getChildByTag(8), nullptr);

    // Children added with a tag and with a name share one list, so both removals are needed to
    // empty it.
    scene->removeChildByTag(7);
    scene->removeChildByName("b");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AChildCannotHaveTwoParents) {
    auto* child = Node::create();
    auto* first = Node::create();
    auto* second = Node::create();
    first->addChild(child);
    second->addChild(child);
    // The second addChild is refused. It does not move the child away from its first parent.
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

// One row of the transform table. The tested node is 100 by 50, so an anchor of (0.5, 0.5) is its
// point (50, 25). Rotation is in degrees and turns clockwise with y pointing up.
struct TransformCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    float scale;
    float rotation;
    Vec2 local;     // a point in the node
    Vec2 expected;  // where it lands in the parent
};

// NodeTest is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base class.
class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, PlacesNodePointsInTheParent) {
    const TransformCase& c = GetParam();
    auto* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setScale(c.scale);
    node->setRotation(c.rotation);
    auto* parent = Node::create();
    // The parent is moved but neither turned nor scaled, so a world position is the expected one
    // plus (10, 20).
    parent->setPosition(Vec2(10, 20));
    parent->addChild(node);
    scene->addChild(parent);

    const Vec2 inParent = node->getNodeToParentTransform().apply(c.local);
    EXPECT_NEAR(inParent.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(inParent.y, c.expected.y, 1e-3) << c.what;
    const Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.expected.x + 10, 1e-3) << c.what;
    EXPECT_NEAR(world.y, c.expected.y + 20, 1e-3) << c.what;
    // Going back through the inverse must give the starting point. The tolerance absorbs rounding
    // from the rotations.
    const Vec2 back = node->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.what;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.what;
}

// For "anchor middle" the node's corner lies (50, 25) before its position: 30 - 50 = -20 and 40 -
// 25 = 15. In the scaled case the far corner is (50, 25) from the anchor, doubled to (100, 50),
// and added to (30, 40) that makes (130, 90). Ignoring the anchor puts the bottom-left corner at
// the position itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(TransformCase{"anchor bottom-left", {30, 40}, {0, 0}, false, 1, 0, {0, 0}, {30, 40}},
                      TransformCase{"anchor middle", {30, 40}, {0.5f, 0.5f}, false, 1, 0, {0, 0}, {-20, 15}},
                      TransformCase{"ignored anchor", {30, 40}, {0.5f, 0.5f}, true, 1, 0, {0, 0}, {30, 40}},
                      TransformCase{"scaled about the anchor", {30, 40}, {0.5f, 0.5f}, false, 2, 0, {100, 50}, {130, 90}},
                      TransformCase{"clockwise turn", {0, 0}, {0, 0}, false, 1, 90, {10, 0}, {0, -10}},
                      TransformCase{"turn about the middle", {50, 25}, {0.5f, 0.5f}, false, 1, 180, {0, 0}, {100, 50}}),
    [](const ::testing::TestParamInfo<TransformCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            // Test names may hold letters, digits and underscores, so "anchor bottom-left" becomes
            // "anchor_bottom_left". The cast is needed because isalnum is undefined for negative
            // char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(NodeTest, BoundingBoxIsTheBoxInTheParent) {
    auto* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(Vec2(200, 100));
    node->setScale(2);
    // Doubled, the box is 200 by 100 around (200, 100), so it starts at (100, 50). A quarter turn
    // swaps the sides, and the same centre then gives a start of (150, 0).
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 50, 200, 100));
    node->setRotation(90);
    const Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.origin.x, 150, 1e-3);
    EXPECT_NEAR(turned.origin.y, 0, 1e-3);
    EXPECT_NEAR(turned.size.width, 100, 1e-3);
    EXPECT_NEAR(turned.size.height, 200, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenTheParentSaysSo) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(engine::Color3B(255, 0, 0));
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::WHITE);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // 128 * 128 / 255 is about 64. Switching cascading on also has to update children that were
    // attached earlier, since nothing is set on the child afterwards.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 0));
}

TEST_F(NodeTest, EnterAndExitFollowTheTreeAndCleanupStaysWithRemoval) {
    auto* parent = lvtest::JournalNode::create("p", &journal);
    auto* child = lvtest::JournalNode::create("c", &journal);
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());

    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"c:enter", "p:enter", "c:entered", "p:entered"}));

    journal.clear();
    // Keeps the parent alive through the removal, so it can be added a second time.
    parent->retain();
    // Removal without cleanup still runs the leaving and exit calls, but no "cleanup" may appear
    // in the journal.
    parent->removeFromParentAndCleanup(false);
    // The journal notes each call after the base has passed it to the children.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:leaving", "p:leaving", "c:exit", "p:exit"}));
    EXPECT_FALSE(child->isRunning());

    journal.clear();
    scene->addChild(parent);
    // Gives back the extra reference, so that the scene and the pool are the remaining owners. The
    // removal then drops the scene's, and the end of the frame the pool's.
    parent->release();
    parent->removeFromParent();
    stepFrames(1);  // the pool still had the parent from its creation
    // The parent is noted as destroyed before its child, because it lets go of its children while
    // it is being destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:enter", "p:enter", "c:entered", "p:entered", "c:leaving",
                                                 "p:leaving", "c:exit", "p:exit", "c:cleanup", "p:cleanup",
                                                 "p:destroyed", "c:destroyed"}));
}

TEST_F(NodeTest, SpriteOfAMissingFileIsAPlaceholderOrNull) {
    auto* sprite = engine::Sprite::create("nowhere/missing.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    EXPECT_EQ(sprite->describe(), "file \"nowhere/missing.png\" (missing)");

    // In strict mode a missing file or frame gives null instead of a placeholder, so the caller
    // has to check.
    engine::AssetPolicy::getInstance()->setMode(engine::AssetPolicy::Mode::Strict);
    EXPECT_EQ(engine::Sprite::create("nowhere/other.png"), nullptr);
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("no_frame.png"), nullptr);
}

}  // namespace

namespace {

TEST_F(NodeTest, NodeKeepsItsShaderProgramAndTheDumpNamesIt) {
    auto* cache = engine::GLProgramCache::getInstance();
    engine::GLProgram* normal = cache->getGLProgram(engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(normal, nullptr);
    auto* grey = engine::GLProgram::createWithByteArrays(engine::shaders::positionTextureColorNoMvpVert, "void main() {}");
    // In OpenGL an attribute binding takes effect at the next link, so this has to come before
    // link(). The location checked below is the slot chosen here.
    grey->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR, engine::GLProgram::VERTEX_ATTRIB_COLOR);
    EXPECT_TRUE(grey->link());
    cache->addGLProgram(grey, "GREY");

    auto* node = Node::create();
    node->setGLProgram(cache->getGLProgram("GREY"));
    EXPECT_EQ(engine::testing::describeNode(node), "Node at (0, 0) shader \"GREY\"");
    EXPECT_EQ(grey->getAttribLocation("a_color"), 1);
    node->setGLProgram(normal);
    // The standard program is not named in the description. A shader is shown when it differs from
    // the usual one.
    EXPECT_EQ(engine::testing::describeNode(node), "Node at (0, 0)");
}

}  // namespace

namespace {

TEST_F(NodeTest, ClippingStencilRunsWithItsNodeAndShowsInTheDump) {
    auto* stencil = engine::Sprite::create("mask.png");
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(true);
    // Creating the clipping node does not start the stencil. It starts and stops together with the
    // node it belongs to.
    EXPECT_FALSE(stencil->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());  // so its actions play
    // "outside" comes from the inverted setting. The mask file does not exist, so the stencil is a
    // 64 by 64 placeholder.
    EXPECT_EQ(clip->describe(), "outside Sprite at (0, 0) size 64x64 file \"mask.png\" (missing)");
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

}  // namespace
