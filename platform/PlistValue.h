#pragma once
// One value of a property list, as both games' data files hold them. A dictionary keeps
// its keys in document order; setting an existing key replaces its value in place.
// Bytes (data values) are held in a std::string, like every other byte string here.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Boolean, Date, Data, Array, Dict };

    PlistValue() = default;
    PlistValue(const PlistValue& other);
    PlistValue(PlistValue&& other) noexcept = default;
    PlistValue& operator=(const PlistValue& other);
    PlistValue& operator=(PlistValue&& other) noexcept = default;
    ~PlistValue();

    static PlistValue string(std::string text);
    static PlistValue integer(std::int64_t value);
    static PlistValue real(double value);
    static PlistValue boolean(bool value);
    static PlistValue date(std::string isoText);
    static PlistValue data(std::string bytes);
    static PlistValue array();
    static PlistValue dict();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isReal() const { return type_ == Type::Real; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isBool() const { return type_ == Type::Boolean; }
    bool isDate() const { return type_ == Type::Date; }
    bool isData() const { return type_ == Type::Data; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }

    // Text of a string or date, bytes of a data value; empty for anything else.
    const std::string& asString() const;
    const std::string& asData() const;
    // Numbers, booleans and numeric strings convert (strings in the "C" locale); anything else gives the default.
    std::int64_t asInteger(std::int64_t fallback = 0) const;
    int asInt(int fallback = 0) const;
    double asReal(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const;
    bool asBool(bool fallback = false) const;

    // The text the first engine stores for a scalar: 2 -> "2", 1.5 -> "1.5" (shortest round trip,
    // "C" locale), true -> "1", false -> "0"; strings and dates as they are; "" for containers and data.
    std::string toText() const;

    // Elements of an array or entries of a dictionary; 0 for scalars.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Array element or dictionary value by position; a shared null value when out of range.
    const PlistValue& at(std::size_t index) const;
    PlistValue* mutableAt(std::size_t index);
    // Dictionary key by position; "" when out of range or not a dictionary.
    const std::string& keyAt(std::size_t index) const;

    // Dictionary lookup; find gives nullptr and get a shared null value when the key is absent.
    const PlistValue* find(const std::string& key) const;
    PlistValue* find(const std::string& key);
    const PlistValue& get(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }

    std::string getString(const std::string& key, const std::string& fallback = "") const;
    std::int64_t getInteger(const std::string& key, std::int64_t fallback = 0) const;
    int getInt(const std::string& key, int fallback = 0) const;
    double getReal(const std::string& key, double fallback = 0.0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    bool getBool(const std::string& key, bool fallback = false) const;

    // Builders. set turns a null value into a dictionary and push into an array; on any other
    // type they do nothing. Both return the stored value.
    PlistValue& set(const std::string& key, PlistValue value);
    PlistValue& push(PlistValue value);
    bool remove(const std::string& key);

    // Deep equality; reals compare by value (two NaNs are equal), dictionaries in order.
    bool operator==(const PlistValue& other) const;
    bool operator!=(const PlistValue& other) const { return !(*this == other); }

private:
    using KeyIndex = std::unordered_map<std::string, std::size_t>;

    std::size_t indexOf(const std::string& key) const;
    void rebuildIndex();

    Type type_ = Type::Null;
    bool bool_ = false;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;                  // string, date or data bytes
    std::vector<PlistValue> items_;     // array elements or dictionary values
    std::vector<std::string> keys_;     // dictionary keys, parallel to items_
    std::unique_ptr<KeyIndex> index_;   // only for large dictionaries
};

}  // namespace platform
