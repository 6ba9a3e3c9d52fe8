#pragma once
// Boxed signed integer, used for integer dictionary keys.
#include "CCObject.h"

namespace engine {

class CCInteger : public CCObject {
public:
    explicit CCInteger(int value) : m_nValue(value) {}

    static CCInteger* create(int value) {
        CCInteger* integer = new CCInteger(value);
        integer->autorelease();
        return integer;
    }

    int getValue() const { return m_nValue; }

private:
    int m_nValue;
};

}  // namespace engine
