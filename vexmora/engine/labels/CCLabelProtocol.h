#pragma once
// What every label offers besides its node operations: its text.

namespace engine {

class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;
    virtual void setString(const char* text) = 0;
    virtual const char* getString() = 0;
};

}  // namespace engine
