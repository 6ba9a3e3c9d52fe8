#pragma once
// A rolling water or lava surface: key points at alternating crests and troughs scroll sideways,
// are added and dropped at the edges, optionally flip to their mirror height and back, and the
// area under the cosine-interpolated curve is drawn as one textured triangle strip.
#include <string>
#include <vector>

#include "sprites/CCSprite.h"

namespace glimward {

class CCArray;

// One key point; its flip animates yOffset.
class HillPoint : public CCNode {
public:
    // Autoreleased; the position is stored as given.
    static HillPoint* newHill(float x, float y);
    bool initHill(float x, float y);

    // (x, max(y + yOffset, 0)).
    CGPoint curvePosition() const;
    CGPoint truePosition() const { return position(); }
    // Keeps y >= 0.
    void setPosition(CGPoint position) override;
    float yOffset() const { return yOffset_; }
    void setYOffset(float offset) { yOffset_ = offset; }
    bool setValueForKey(const std::string& key, float value) override;

    void offsetX(float dx);
    void pausePointActions();
    void resumePointActions();
    void cleanupPoint();

private:
    float yOffset_ = 0;
};

class MVWaveSimulator : public CCSprite {
public:
    // Autoreleased; null when the texture file cannot be had.
    static MVWaveSimulator* createWaveSimulatorWithFile(const std::string& file, float waveLenMin, float waveLenMax,
                                                        float surfaceHeight, float waveHeightMin,
                                                        float waveHeightMax, float speed, float flipTime, float width);
    bool initWaveSimulatorWithFile(const std::string& file, float waveLenMin, float waveLenMax, float surfaceHeight,
                                   float waveHeightMin, float waveHeightMax, float speed, float flipTime, float width);
    ~MVWaveSimulator() override;

    void update(float dt) override { updateWaves(); }
    void updateWaves();
    // The surface height at x (simulator space); a key point's own x gives its height.
    float getCurveYPos(float x) const;
    void pauseSystem();
    void resumeSystem();
    // Nearest filtering and repeat wrap: the texture needs power-of-two sides.
    void setTexture(CCTexture2D* texture) override;
    void draw() override;

    float speedX() const { return speedX_; }
    void setSpeedX(float speed) { speedX_ = speed; }
    float surfaceHeight() const { return surfaceHeight_; }
    void setSurfaceHeight(float height);
    float waveHeightMin() const { return waveHeightMin_; }
    void setWaveHeightMin(float height) { waveHeightMin_ = height > 0 ? height : 0; }
    float waveHeightMax() const { return waveHeightMax_; }
    void setWaveHeightMax(float height) { waveHeightMax_ = height > waveHeightMin_ ? height : waveHeightMin_; }
    float waveLenMin() const { return waveLenMin_; }
    void setWaveLenMin(float length) { waveLenMin_ = length; }
    float waveLenMax() const { return waveLenMax_; }
    void setWaveLenMax(float length) { waveLenMax_ = length; }
    float waveFlipTime() const { return waveFlipTime_; }
    void setWaveFlipTime(float seconds) { waveFlipTime_ = seconds; }

    int hillSegmentWidth() const { return hillSegmentWidth_; }
    int maxHillKeyPoints() const { return maxHillKeyPoints_; }
    CCArray* hillKeyPoints() const { return hillKeyPoints_; }
    int nHillVertices() const { return nHillVertices_; }
    const std::vector<CGPoint>& hillVertices() const { return hillVertices_; }
    float texOffsetCounter() const { return texOffsetCounter_; }

private:
    void generateHillKeyPoints();
    void addNewHillKeyPoint(bool atFront);
    void resetHillVertices();
    void emitVertex(float x, float y);
    HillPoint* point(uint32_t i) const;

    CCArray* hillKeyPoints_ = nullptr;
    int maxHillKeyPoints_ = 0;
    int hillSegmentWidth_ = 8;
    std::vector<CGPoint> hillVertices_;
    std::vector<CGPoint> hillTexCoords_;
    int nHillVertices_ = 0;
    int fromKeyPointI_ = 0, toKeyPointI_ = 0;
    int textureSize_ = 1;
    float width_ = 0, surfaceHeight_ = 0;
    float waveLenMin_ = 0, waveLenMax_ = 0, waveHeightMin_ = 0, waveHeightMax_ = 0;
    float speedX_ = 0, texOffsetCounter_ = 0, waveFlipTime_ = 0;
    double angleCounter_ = 0;
};

}  // namespace glimward
