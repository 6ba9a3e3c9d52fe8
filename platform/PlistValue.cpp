/*
 * Implements PlistValue, a tagged value whose type_ decides which fields are meaningful: bool_,
 * integer_, real_, text_ (for strings, dates and data), or items_ and keys_ for containers. In a
 * dictionary, keys_ and items_ stay parallel, and beyond kIndexThreshold keys a hash map from key
 * to position serves indexOf. set, remove and rebuildIndex keep that map in step with the vectors.
 * Lookups never fail outright: a missing entry gives a shared null value, nullptr or the caller's
 * fallback. The as* methods convert between scalar types by fixed rules.
 */
#include "PlistValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Beyond this many entries a dictionary keeps a hash index; small ones scan.
constexpr std::size_t kIndexThreshold = 16;

// Shared null returned by at and get for missing entries; it is const, so callers cannot alter it.
const PlistValue& nullValue() {
    static const PlistValue v;
    return v;
}

// What set and push hand back when the value cannot hold children: writes to it go nowhere.
PlistValue& discardedValue() {
    // thread_local so threads do not share it, and reset on every call so nothing written through
    // an earlier reference survives.
    static thread_local PlistValue v;
    v = PlistValue();
    return v;
}

const std::string& emptyString() {
    static const std::string s;
    return s;
}

// Used only for lenient string conversion: leading whitespace and one '+' are skipped, which
// from_chars alone would reject.
const char* skipSpaceAndPlus(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    if (p < end && *p == '+') ++p;
    return p;
}

// Unlike the XML reader, trailing text is allowed: " 12abc" gives 12, while "abc" or "" fail.
bool parseLeadingInteger(const std::string& s, std::int64_t& out) {
    const char* end = s.data() + s.size();
    const char* p = skipSpaceAndPlus(s.data(), end);
    return std::from_chars(p, end, out).ec == std::errc();
}

bool parseLeadingReal(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    const char* p = skipSpaceAndPlus(s.data(), end);
    return std::from_chars(p, end, out).ec == std::errc();
}

// The bounds are -2^63 and 2^63. The upper one is excluded because 2^63 does not fit in int64, and
// NaN and infinities fail.
bool realFitsInteger(double v) {
    return std::isfinite(v) && v >= -9.2233720368547758e18 && v < 9.2233720368547758e18;
}

}  // namespace

PlistValue::PlistValue(const PlistValue& other)
    : type_(other.type_),
      bool_(other.bool_),
      integer_(other.integer_),
      real_(other.real_),
      text_(other.text_),
      items_(other.items_),
      keys_(other.keys_) {
    // unique_ptr cannot be copied, so the index is cloned by hand; an absent index stays absent.
    if (other.index_) index_ = std::make_unique<KeyIndex>(*other.index_);
}

PlistValue& PlistValue::operator=(const PlistValue& other) {
    if (this != &other) {
        // Copy first, then move, so a throwing copy leaves *this unchanged.
        PlistValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PlistValue::~PlistValue() = default;

PlistValue PlistValue::string(std::string text) {
    PlistValue v;
    v.type_ = Type::String;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::integer(std::int64_t value) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.integer_ = value;
    return v;
}

PlistValue PlistValue::real(double value) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = value;
    return v;
}

PlistValue PlistValue::boolean(bool value) {
    PlistValue v;
    v.type_ = Type::Boolean;
    v.bool_ = value;
    return v;
}

PlistValue PlistValue::date(std::string isoText) {
    PlistValue v;
    v.type_ = Type::Date;
    v.text_ = std::move(isoText);
    return v;
}

PlistValue PlistValue::data(std::string bytes) {
    PlistValue v;
    v.type_ = Type::Data;
    v.text_ = std::move(bytes);
    return v;
}

PlistValue PlistValue::array() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

PlistValue PlistValue::dict() {
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}

const std::string& PlistValue::asString() const {
    return (type_ == Type::String || type_ == Type::Date) ? text_ : emptyString();
}

const std::string& PlistValue::asData() const {
    return type_ == Type::Data ? text_ : emptyString();
}

std::int64_t PlistValue::asInteger(std::int64_t fallback) const {
    switch (type_) {
        case Type::Integer: return integer_;
        // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3. Reals outside int64 give
        // fallback.
        case Type::Real: return realFitsInteger(real_) ? static_cast<std::int64_t>(real_) : fallback;
        case Type::Boolean: return bool_ ? 1 : 0;
        case Type::String: {
            std::int64_t v = 0;
            return parseLeadingInteger(text_, v) ? v : fallback;
        }
        default: return fallback;
    }
}

int PlistValue::asInt(int fallback) const {
    // The range check comes after the 64-bit conversion, so the string "5000000000" gives fallback
    // rather than a wrapped int.
    std::int64_t v = asInteger(fallback);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}

double PlistValue::asReal(double fallback) const {
    switch (type_) {
        case Type::Integer: return static_cast<double>(integer_);
        case Type::Real: return real_;
        case Type::Boolean: return bool_ ? 1.0 : 0.0;
        case Type::String: {
            double v = 0;
            return parseLeadingReal(text_, v) ? v : fallback;
        }
        default: return fallback;
    }
}

float PlistValue::asFloat(float fallback) const {
    return static_cast<float>(asReal(fallback));
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Boolean: return bool_;
        case Type::Integer: return integer_ != 0;
        case Type::Real: return real_ != 0.0;
        case Type::String: {
            const char* end = text_.data() + text_.size();
            const char* p = skipSpaceAndPlus(text_.data(), end);
            // Example: "yes" and "True" are true by their first letter, "0.0" is false and "2" is
            // true. Any other non-numeric text, such as "no", is false whatever the fallback.
            if (p < end && (*p == 'Y' || *p == 'y' || *p == 'T' || *p == 't')) return true;
            double v = 0;
            return parseLeadingReal(text_, v) ? v != 0.0 : false;
        }
        default: return fallback;
    }
}

std::string PlistValue::toText() const {
    switch (type_) {
        case Type::String:
        case Type::Date: return text_;
        case Type::Integer: return std::to_string(integer_);
        case Type::Boolean: return bool_ ? "1" : "0";
        case Type::Real: {
            // to_chars gives the shortest text that reads back to the same double, in the "C" locale.
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, real_);
            return std::string(buf, res.ptr);
        }
        default: return std::string();
    }
}

std::size_t PlistValue::size() const {
    // The type check makes scalars report 0 whatever items_ holds.
    return (type_ == Type::Array || type_ == Type::Dict) ? items_.size() : 0;
}

const PlistValue& PlistValue::at(std::size_t index) const {
    return index < size() ? items_[index] : nullValue();
}

PlistValue* PlistValue::mutableAt(std::size_t index) {
    return index < size() ? &items_[index] : nullptr;
}

const std::string& PlistValue::keyAt(std::size_t index) const {
    return (type_ == Type::Dict && index < keys_.size()) ? keys_[index] : emptyString();
}

// Not found is signalled by keys_.size(), which callers compare against. For arrays keys_ is
// empty, so every lookup misses.
std::size_t PlistValue::indexOf(const std::string& key) const {
    if (type_ != Type::Dict) return keys_.size();
    if (index_) {
        auto it = index_->find(key);
        return it == index_->end() ? keys_.size() : it->second;
    }
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return i;
    return keys_.size();
}

void PlistValue::rebuildIndex() {
    // A small dictionary drops its index and is searched linearly.
    if (keys_.size() <= kIndexThreshold) {
        index_.reset();
        return;
    }
    index_ = std::make_unique<KeyIndex>();
    index_->reserve(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) (*index_)[keys_[i]] = i;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    std::size_t i = indexOf(key);
    return i < keys_.size() ? &items_[i] : nullptr;
}

PlistValue* PlistValue::find(const std::string& key) {
    std::size_t i = indexOf(key);
    return i < keys_.size() ? &items_[i] : nullptr;
}

const PlistValue& PlistValue::get(const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? *v : nullValue();
}

std::string PlistValue::getString(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    // Unlike the numeric getters, a value of another type gives fallback rather than a conversion.
    return (v && (v->isString() || v->isDate())) ? v->text_ : fallback;
}

std::int64_t PlistValue::getInteger(const std::string& key, std::int64_t fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asInteger(fallback) : fallback;
}

int PlistValue::getInt(const std::string& key, int fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asInt(fallback) : fallback;
}

double PlistValue::getReal(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asReal(fallback) : fallback;
}

float PlistValue::getFloat(const std::string& key, float fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asFloat(fallback) : fallback;
}

bool PlistValue::getBool(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}

PlistValue& PlistValue::set(const std::string& key, PlistValue value) {
    // A null value becomes a dictionary on its first set. An existing key keeps its position, and
    // only its value changes.
    if (type_ == Type::Null) type_ = Type::Dict;
    if (type_ != Type::Dict) return discardedValue();
    std::size_t i = indexOf(key);
    if (i < keys_.size()) {
        items_[i] = std::move(value);
        return items_[i];
    }
    keys_.push_back(key);
    items_.push_back(std::move(value));
    // An existing index takes the new key directly; otherwise the 17th key (17 > 16) triggers a
    // full build. The returned reference points into items_, so a later set that grows the vector
    // invalidates it.
    if (index_)
        (*index_)[key] = keys_.size() - 1;
    else if (keys_.size() > kIndexThreshold)
        rebuildIndex();
    return items_.back();
}

PlistValue& PlistValue::push(PlistValue value) {
    if (type_ == Type::Null) type_ = Type::Array;
    if (type_ != Type::Array) return discardedValue();
    items_.push_back(std::move(value));
    return items_.back();
}

bool PlistValue::remove(const std::string& key) {
    std::size_t i = indexOf(key);
    if (i >= keys_.size()) return false;
    // Erasing shifts every later position down by one, so the index is rebuilt rather than
    // patched. It is dropped again once 16 or fewer keys remain.
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    rebuildIndex();
    return true;
}

bool PlistValue::operator==(const PlistValue& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Boolean: return bool_ == other.bool_;
        case Type::Integer: return integer_ == other.integer_;
        // Plain == alone would make NaN unequal to itself.
        case Type::Real: return real_ == other.real_ || (std::isnan(real_) && std::isnan(other.real_));
        case Type::String:
        case Type::Date:
        case Type::Data: return text_ == other.text_;
        case Type::Array: return items_ == other.items_;
        // Order counts: the same entries in another order compare unequal. The index is not
        // compared.
        case Type::Dict: return keys_ == other.keys_ && items_ == other.items_;
    }
    return false;
}

}  // namespace platform
