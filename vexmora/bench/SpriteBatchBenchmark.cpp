// CPU cost of one frame of 10,000 sprites in one batch node, beside a hand-written GLES 2.0 batch of
// the same quads (one buffer, one draw call, same texture, same offscreen context). Each pair runs
// still (nothing moves, so only drawing counts) and moving (every quad moves every frame).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <memory>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCMatrixStack.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCTexture2D.h"
#include "Mat4.h"
#include "ccGLStateCache.h"
#include "platform/Log.h"
#include "platform/OffscreenGL.h"

using namespace engine;

// Counts heap allocations, so a frame that allocates shows in the table.
namespace {
// Counts every call to the replaced operator new on any thread, so work outside the timed frames
// also adds to it; each benchmark reads it before and after its loop and reports the difference.
std::atomic<long> g_allocations{0};
}

// Kept out of line, as are the deletes: inlined, gcc pairs malloc with delete and reads a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    // Relaxed order is enough, as the count is only read after the frames it covers. A zero size
    // becomes 1 so each call still gets its own non-null block from malloc, and a failed malloc
    // throws as operator new must.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
// Both deletes hand the block back to free, matching the malloc in operator new; the sized form
// ignores its size.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// 10,000 quads make 40,000 vertices, below 65,536, so the hand-written batch's GLushort indices
// can address all of them.
constexpr int kSprites = 10000;
// The offscreen surface and the orthographic projection share this 480x320 size.
constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kTextureSize = 32;
// An 8-point quad cut from a 32-texel texture covers a quarter of it each way: 8 / 32 = 0.25 in
// texture coordinates.
constexpr float kQuadSize = 8;

// Everything both batches share: the context, the projection and the texture.
struct Stage {
    std::unique_ptr<platform::OffscreenGL> gl;
    CCTexture2D* texture = nullptr;
    Mat4 projection;

    // Built on the first call, by whichever benchmark runs first; every later run reuses the same
    // context, projection and texture.
    static Stage& get() {
        static Stage stage;
        return stage;
    }

    // Set again before each run: making textures and nodes may reset the engine's matrix stacks.
    void project() {
        matrixStackMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        matrixStackMultiply(&projection);
        matrixStackMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
    }

private:
    Stage() {
        platform::setLogToStderr(false);
        gl = platform::OffscreenGL::create(platform::GLVersion::ES2, kWidth, kHeight);
        // Without a context the texture is never made, and each benchmark skips when either is
        // missing.
        if (!gl)
            return;
        // Objects the engine creates during setup go into this pool; BM_EngineBatchNode clears it
        // before timing.
        CCPoolManager::sharedPoolManager()->push();
        CCDirector::sharedDirector();
        ccGLInvalidateStateCache();
        // Maps one unit to one pixel over the whole 480x320 surface.
        mat4Orthographic(&projection, 0, kWidth, 0, kHeight, -1024, 1024);
        std::vector<unsigned char> pixels(kTextureSize * kTextureSize * 4);
        // Each channel is the texel index times a small factor, wrapped to a byte: texel 10 gives
        // 70, 130 and 290 mod 256 = 34. Alpha stays 255, so every texel is opaque.
        for (int i = 0; i < kTextureSize * kTextureSize; ++i) {
            pixels[i * 4 + 0] = static_cast<unsigned char>(i * 7);
            pixels[i * 4 + 1] = static_cast<unsigned char>(i * 13);
            pixels[i * 4 + 2] = static_cast<unsigned char>(i * 29);
            pixels[i * 4 + 3] = 255;
        }
        texture = new CCTexture2D();
        if (!texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, kTextureSize, kTextureSize,
                                   CCSize(kTextureSize, kTextureSize))) {
            texture->release();
            texture = nullptr;
        }
    }
};

// Pixels that are not the clear colour: both batches must show the same picture.
double litPixels() {
    // Reads back the last frame drawn; a pixel counts when any of its red, green or blue bytes is
    // non-zero, alpha aside, so the most it can report is 480 x 320 = 153,600.
    std::vector<unsigned char> pixels(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] || pixels[i + 1] || pixels[i + 2];
    return lit;
}

// The same spot for sprite i in both batches; `shift` moves every quad.
CCPoint spot(int i, float shift) {
    // 100 columns 4.7 points apart and 100 rows 3.1 apart: sprite 9,999 sits at (469.3 + shift,
    // 310.9), and even with the largest shift of 7 it stays on the 480x320 surface. Neighbours
    // overlap, as the spacing is below the 8-point quad size.
    const int columns = 100;
    return CCPoint(4 + (i % columns) * 4.7f + shift, 4 + (i / columns) * 3.1f);
}

void BM_EngineBatchNode(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    Stage& stage = Stage::get();
    if (!stage.gl || !stage.texture) {
        state.SkipWithError("no GL context or texture");
        return;
    }
    // The hand-written batch may have run just before and changed GL state behind the engine's
    // cache.
    ccGLInvalidateStateCache();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(stage.texture, kSprites);
    // The batch comes back from create and would go with the pool clear below; this retain keeps
    // it until the release at the end. The sprite pointers stay usable only while the batch holds
    // its children.
    batch->retain();
    std::vector<CCSprite*> sprites;
    sprites.reserve(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        CCSprite* sprite = CCSprite::createWithTexture(stage.texture, CCRect(0, 0, kQuadSize, kQuadSize));
        sprite->setPosition(spot(i, 0));
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    // Clearing here keeps the release of setup objects out of the timed frames.
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    // Set after the texture and nodes exist, so nothing made above can undo it.
    stage.project();
    int frame = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        if (moving) {
            // The shift runs 1 to 7 then 0, so consecutive frames never share positions.
            const float shift = static_cast<float>(++frame % 8);
            for (int i = 0; i < kSprites; ++i)
                sprites[i]->setPosition(spot(i, shift));
        }
        glClear(GL_COLOR_BUFFER_BIT);
        batch->visit();
        // glFinish makes each iteration wait for the GPU, so a frame's time includes its drawing,
        // not only its submission.
        glFinish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["quads"] = kSprites;
    // Read after the last frame; the hand-written batch must report the same figure for the same
    // still or moving case.
    state.counters["lit_pixels"] = litPixels();
    batch->release();
}

// The least a GLES 2.0 program does for the same picture.
struct RawBatch {
    // 24 bytes per vertex: position at offset 0, colour at 12, texture coordinates at 16, the
    // offsets given in draw.
    struct Vertex {
        GLfloat x, y, z;
        GLubyte r, g, b, a;
        GLfloat u, v;
    };

    GLuint program = 0;
    // buffers[0] holds the vertices, buffers[1] the indices.
    GLuint buffers[2] = {0, 0};
    GLint mvp = -1;
    GLint sampler = -1;
    std::vector<Vertex> vertices;

    bool init() {
        static const char* vertexSource =
            "attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
            "uniform mat4 u_MVPMatrix; varying vec4 v_color; varying vec2 v_texCoord;\n"
            "void main() { gl_Position = u_MVPMatrix * a_position; v_color = a_color; v_texCoord = a_texCoord; }\n";
        static const char* fragmentSource =
            "precision mediump float; varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
            "void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }\n";
        const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
        if (!vs || !fs)
            return false;
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Attribute locations take effect only at link, so they are bound first; 0, 1 and 2 are
        // the slots draw enables.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        glLinkProgram(program);
        // The linked program keeps its own copy of the shaders.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
            return false;
        mvp = glGetUniformLocation(program, "u_MVPMatrix");
        sampler = glGetUniformLocation(program, "u_texture");

        vertices.resize(kSprites * 4);
        fill(0);
        std::vector<GLushort> indices(kSprites * 6);
        // Quad i uses vertices 4i to 4i+3 as two triangles sharing the 1-2 edge: for i = 2,
        // indices 8, 9, 10 and 11, 10, 9.
        for (int i = 0; i < kSprites; ++i) {
            const GLushort base = static_cast<GLushort>(i * 4);
            const GLushort quad[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                      static_cast<GLushort>(base + 3), static_cast<GLushort>(base + 2),
                                      static_cast<GLushort>(base + 1)};
            std::copy(quad, quad + 6, indices.begin() + i * 6);
        }
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // Dynamic, as the moving run rewrites every vertex each frame; the indices never change
        // after this.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        // Unbound so the engine does not find these buffers still bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        return true;
    }

    ~RawBatch() {
        glDeleteBuffers(2, buffers);
        if (program)
            glDeleteProgram(program);
    }

    static GLuint compile(GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        // A zero return is what init reads as a failed build.
        if (!compiled) {
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    // Corners bottom-left, bottom-right, top-left, top-right, as the engine's quads.
    void fill(float shift) {
        // Bottom corners take v = texel and top corners v = 0, so each quad shows the texture's
        // first 8x8 texels, as the engine sprites' rect (0, 0, 8, 8) does.
        const float texel = kQuadSize / kTextureSize;
        for (int i = 0; i < kSprites; ++i) {
            const CCPoint at = spot(i, shift);
            const float left = at.x - kQuadSize / 2, bottom = at.y - kQuadSize / 2;
            Vertex* v = &vertices[i * 4];
            // White, opaque vertex colour leaves the texture's colour unchanged in the fragment
            // shader.
            v[0] = {left, bottom, 0, 255, 255, 255, 255, 0, texel};
            v[1] = {left + kQuadSize, bottom, 0, 255, 255, 255, 255, texel, texel};
            v[2] = {left, bottom + kQuadSize, 0, 255, 255, 255, 255, 0, 0};
            v[3] = {left + kQuadSize, bottom + kQuadSize, 0, 255, 255, 255, 255, texel, 0};
        }
    }

    void draw(GLuint texture, const Mat4& projection, bool upload) {
        glUseProgram(program);
        glUniformMatrix4fv(mvp, 1, GL_FALSE, projection.mat);
        glUniform1i(sampler, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        // Premultiplied blending; with every texel opaque, each quad simply covers what lies below
        // it.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // The still run uploads nothing, drawing what init put in the buffer.
        if (upload)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                            vertices.data());
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(16));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        // 10,000 quads at six indices each: 60,000 indices, one draw call.
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
};

void BM_HandWrittenBatch(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    Stage& stage = Stage::get();
    if (!stage.gl || !stage.texture) {
        state.SkipWithError("no GL context or texture");
        return;
    }
    // Declared locally, so its destructor frees the program and buffers on every return, early
    // ones included.
    RawBatch raw;
    if (!raw.init()) {
        state.SkipWithError("the hand-written shader did not build");
        return;
    }
    int frame = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        if (moving)
            raw.fill(static_cast<float>(++frame % 8));
        glClear(GL_COLOR_BUFFER_BIT);
        raw.draw(stage.texture->getName(), stage.projection, moving);
        glFinish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["quads"] = kSprites;
    state.counters["lit_pixels"] = litPixels();
    // The engine caches GL state; this batch changed it behind the cache's back.
    ccGLInvalidateStateCache();
}

// Each registration gives two runs: moving/0 still, moving/1 with every quad moved each frame.
BENCHMARK(BM_EngineBatchNode)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HandWrittenBatch)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
