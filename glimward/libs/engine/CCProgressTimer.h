#pragma once
// A node that shows a percentage (0 to 100) of its sprite. The least the progress actions need;
// the rendering side replaces it with the timer that builds its radial and bar shapes.
#include <string>

#include "CCNode.h"

namespace glimward {

class CCProgressTimer : public CCNode {
public:
    static CCProgressTimer* node();
    bool init() override;
    // Answers "percentage" besides the node's names.
    bool setValueForKey(const std::string& key, float value) override;

    float percentage() const { return percentage_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    int type() const { return type_; }
    void setType(int type) { type_ = type; }

private:
    float percentage_ = 0;
    int type_ = 0;
};

}  // namespace glimward
