#pragma once
// One kind of weather: particle systems kept around the camera in the play layer's "P1" batch, a
// main emitter above the view and fillers at its sides so weather is already where the camera
// goes. The node itself is never in the scene; its visibility is the "shown" state.
#include <string>

#include "nodes/CCNode.h"

namespace glimward {

class CCParticleSystemQuadExtra;
class PlayLayer;

// Weather kind codes, as the level file's names map to them.
enum WeatherKind {
    kWeatherNone = 0,
    kWeatherSnow = 1,
    kWeatherGentleSnow = 2,
    kWeatherWindySnow = 3,
    kWeatherRain = 4,
    kWeatherEmberRain = 5,
};

class WeatherEffect : public CCNode {
public:
    // Autoreleased, idle and hidden; null for kind 0 or a code the table lacks.
    static WeatherEffect* weatherEffectWithType(int type);
    bool initWeatherWithType(int type);
    // The main and filler file names of the kind.
    void setupWeatherNames();

    virtual void setupSystem() {}
    virtual void updateSystem() {}
    // The weather fully developed at once.
    virtual void quickUpdateSystem() {}
    virtual void activateSystem() {}
    virtual void deactivateSystem() {}
    virtual void hideSystem() {}
    virtual bool isAlive() const { return false; }

    int weatherType() const { return weatherType_; }
    bool isActive() const { return isActive_; }
    const std::string& mainSystem() const { return mainSystem_; }
    const std::string& secondSystem() const { return secondSystem_; }

protected:
    // The measures every update uses: c = half width + zoom x 0.9, b = height + 20 + zoom x 1.8.
    struct View {
        CGPoint camera, lastCamera;
        float c = 0, b = 0;
    };
    View view() const;
    // A stopped system of the file in the level's "P1" batch, positions relative; null (logged).
    static CCParticleSystemQuadExtra* makeSystem(const std::string& file);
    static void showSystem(CCParticleSystemQuadExtra* system, bool shown);
    static void releaseSystem(CCParticleSystemQuadExtra** system);

    int weatherType_ = kWeatherNone;
    std::string mainSystem_, secondSystem_;
    float screenWidth = 0, screenHeight = 0, screenWidthHalf = 0, screenHeightHalf = 0;
    bool isActive_ = false;
};

}  // namespace glimward
