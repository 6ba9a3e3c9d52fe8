/*
 * Builds and searches object groups: objectNamed scans the objects in stored order and matches
 * only a "name" value that is a string, and propertyNamed is a plain key lookup in the group's
 * property dictionary.
 */
#include "tilemaps/CCTMXObjectGroup.h"

#include "base/ccCreate.h"

namespace glimward {

CCTMXObjectGroup* CCTMXObjectGroup::objectGroup() {
    auto* group = new CCTMXObjectGroup();
    // Room for ten objects up front; the vector still grows past that.
    group->objects_.reserve(10);
    return ccAutoreleased(group, group->init());
}

const platform::PlistValue* CCTMXObjectGroup::objectNamed(const std::string& name) const {
    for (const platform::PlistValue& object : objects_) {
        const platform::PlistValue* value = object.find("name");
        if (value && value->isString() && value->asString() == name) return &object;
    }
    return nullptr;
}

const platform::PlistValue* CCTMXObjectGroup::propertyNamed(const std::string& name) const {
    return properties_.find(name);
}

}  // namespace glimward
