#pragma once
// One object group of a TMX map: a name, an offset in pixels, its properties and its objects.
// An object is a dictionary with "name" and "type" (strings, when the file gives them), "x" and
// "y" (integers, pixels, y upwards from the map's bottom to the object's bottom edge) and
// "width" and "height" (the file's strings).
#include <string>
#include <vector>

#include "base/CGGeometry.h"
#include "base/NSObject.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCTMXObjectGroup : public NSObject {
public:
    // Autoreleased.
    static CCTMXObjectGroup* objectGroup();

    const std::string& groupName() const { return groupName_; }
    void setGroupName(const std::string& name) { groupName_ = name; }
    CGPoint positionOffset() const { return positionOffset_; }
    void setPositionOffset(CGPoint offset) { positionOffset_ = offset; }
    std::vector<platform::PlistValue>& objects() { return objects_; }
    const std::vector<platform::PlistValue>& objects() const { return objects_; }
    platform::PlistValue& properties() { return properties_; }
    const platform::PlistValue& properties() const { return properties_; }

    // The first object whose "name" is the given one, or null.
    const platform::PlistValue* objectNamed(const std::string& name) const;
    // The group's property, or null.
    const platform::PlistValue* propertyNamed(const std::string& name) const;

private:
    std::string groupName_;
    CGPoint positionOffset_;
    std::vector<platform::PlistValue> objects_;
    platform::PlistValue properties_ = platform::PlistValue::dict();
};

}  // namespace glimward
