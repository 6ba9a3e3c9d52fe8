// Every drawing node holds its program through the node: it draws with the one it was given, a new
// one is retained and the old released, and the node's destruction lets it go.
#include <functional>
#include <optional>

#include "CCAutoreleasePool.h"
#include "CCGLProgram.h"
#include "CCLabelAtlas.h"
#include "CCLayerColor.h"
#include "CCParticleSystemQuad.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "SpriteGLSupport.h"

namespace spritetest {

namespace {

const Pixel kMagenta = {255, 0, 255, 255};

// Paints every fragment magenta, so a pixel tells which program drew it.
CCGLProgram* newMagentaProgram() {
    auto* program = new CCGLProgram();
    EXPECT_TRUE(program->initWithVertexShaderByteArray(
        "attribute vec4 a_position; uniform mat4 u_MVPMatrix;"
        "void main() { gl_Position = u_MVPMatrix * a_position; }",
        "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }"));
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    EXPECT_TRUE(program->link());
    program->updateUniforms();
    return program;
}

CCParticleSystemQuad* particles() {
    auto* system = new CCParticleSystemQuad();
    EXPECT_TRUE(system->initWithTotalParticles(4));
    system->autorelease();
    return system;
}

}  // namespace

TEST_F(GLSpriteTest, EachDrawingNodeDrawsWithTheProgramItHoldsAndLetsGoOfIt) {
    writeQuadrants("prog8.png", 8, kRed, kBlue, kGreen, kWhite);
    struct Case {
        const char* name;
        std::function<CCNode*()> make;
        std::optional<CCPoint> drawnAt;  // a pixel the node covers, where it draws anything
    };
    const Case cases[] = {
        {"sprite", [] { return CCSprite::create("prog8.png"); }, CCPoint(4, 4)},
        {"colour layer", [] { return CCLayerColor::create(ccColor4B{0, 255, 0, 255}, 8, 8); }, CCPoint(4, 4)},
        {"batch node",
         [] {
             CCSpriteBatchNode* batch = CCSpriteBatchNode::create("prog8.png");
             CCSprite* child = CCSprite::createWithTexture(batch->getTexture());
             child->setPosition(CCPoint(4, 4));
             batch->addChild(child);
             return batch;
         },
         CCPoint(4, 4)},
        {"atlas node", [] { return CCLabelAtlas::create("00", "prog8.png", 4, 4, '0'); }, CCPoint(2, 2)},
        {"particle system", [] { return particles(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCGLProgram* given = newMagentaProgram();
        CCGLProgram* next = newMagentaProgram();
        CCPoolManager::sharedPoolManager()->push();
        CCNode* node = c.make();
        ASSERT_NE(node, nullptr);
        node->setAnchorPoint(CCPoint(0, 0));
        node->setPosition(CCPoint(0, 0));

        node->setShaderProgram(given);
        EXPECT_EQ(node->getShaderProgram(), given);
        EXPECT_EQ(given->retainCount(), 2u);
        clear();
        ccGLUseProgram(0);
        node->visit();
        GLint bound = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), given->getProgram());
        if (c.drawnAt)
            EXPECT_TRUE(near(pixel(int(c.drawnAt->x), int(c.drawnAt->y)), kMagenta));

        node->setShaderProgram(next);
        EXPECT_EQ(given->retainCount(), 1u);
        EXPECT_EQ(next->retainCount(), 2u);
        node->setShaderProgram(next);  // the same program again changes nothing
        EXPECT_EQ(next->retainCount(), 2u);

        node->cleanup();  // as when taken out of a scene: the scheduler lets go of the particle system
        CCPoolManager::sharedPoolManager()->pop();  // the node goes
        EXPECT_EQ(next->retainCount(), 1u);
        given->release();
        next->release();
    }
}

}  // namespace spritetest
