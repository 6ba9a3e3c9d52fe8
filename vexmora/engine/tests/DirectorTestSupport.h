#pragma once
// Shared pieces of the director and harness tests: a window-backed director with a clock the
// test steps, scenes that record their lifecycle, and a node that fills part of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCGLProgram.h"
#include "CCScene.h"
#include "CCShaderCache.h"
#include "EAGLView.h"
#include "ccGLStateCache.h"
#include "platform/Clock.h"

namespace enginetest {

using namespace engine;
using platform::ManualClock;

// Logs "<name> enter", "<name> exit", "<name> cleanup", and counts its update ticks.
class RecordingScene : public CCScene {
public:
    RecordingScene(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    static RecordingScene* create(const std::string& name, std::vector<std::string>* log) {
        RecordingScene* scene = new RecordingScene(name, log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        CCScene::onEnter();
        scheduleUpdate();
        m_log->push_back(m_name + " enter");
    }
    void onExit() override {
        CCScene::onExit();
        m_log->push_back(m_name + " exit");
    }
    void cleanup() override {
        CCScene::cleanup();
        m_log->push_back(m_name + " cleanup");
    }
    void update(float dt) override {
        ++updates;
        deltas.push_back(dt);
    }
    int updates = 0;
    std::vector<float> deltas;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// Fills the lower-left quarter of the window (in GL coordinates) with one colour, at a depth (a
// larger z is nearer the eye).
class QuarterFill : public CCNode {
public:
    static QuarterFill* create(float r, float g, float b) {
        QuarterFill* node = new QuarterFill();
        node->m_colour[0] = r;
        node->m_colour[1] = g;
        node->m_colour[2] = b;
        node->autorelease();
        return node;
    }
    void setDepth(GLfloat z) { m_z = z; }
    void setColour(float r, float g, float b) {
        m_colour[0] = r;
        m_colour[1] = g;
        m_colour[2] = b;
    }
    void draw() override {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
        if (!program)
            return;
        const CCSize size = CCDirector::sharedDirector()->getWinSize();
        const GLfloat w = size.width / 2, h = size.height / 2;
        const GLfloat vertices[] = {0, 0, m_z, w, 0, m_z, 0, h, m_z, w, h, m_z};
        program->use();
        program->setUniformForModelViewProjectionMatrix();
        program->setUniformLocationWith4fv(glGetUniformLocation(program->getProgram(), "u_color"), m_colour, 1);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
        glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        CC_INCREMENT_GL_DRAWS(1);
    }

private:
    GLfloat m_colour[4] = {0, 0, 0, 1};
    GLfloat m_z = 0;
};

inline platform::WindowOptions testWindow(int widthPoints, int heightPoints, int scale = 1, bool pad = false) {
    platform::WindowOptions options;
    options.title = "director test";
    options.device = platform::DeviceProfile{"test", widthPoints, heightPoints, scale, pad};
    options.hidden = true;
    options.vsync = false;
    return options;
}

}  // namespace enginetest
