#pragma once
// An object that writes itself into a keyed archive, as a dictionary marked with its class name.
// Reading it back is the class's own static objectWithCoder (see KeyedUnarchiver).

namespace glimward {

class KeyedArchiver;

class KeyedArchivable {
public:
    virtual ~KeyedArchivable() = default;
    virtual const char* archiveClassName() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

}  // namespace glimward
