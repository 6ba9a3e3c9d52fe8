/*
 * Reads XML property lists into PlistValue trees and writes them back out. Plist::readData parses
 * the buffer with pugixml, checks for a <plist> root and hands its first element child to a
 * Reader. The Reader descends recursively, counts depth against kMaxDepth and stops at the first
 * bad element, leaving a message in its error field; readData logs that message once. Writing runs
 * the other way: writeText lays down the fixed header, and a Writer appends the value with one tab
 * per level of depth. writeFile then passes the finished text to an atomic file write.
 */
#include "Plist.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/Base64.h"
#include "platform/Log.h"
#include "platform/FileIO.h"
#include "platform/ResourceMisses.h"

namespace platform {
namespace {

// writeText starts every output with this prologue and appends the matching closing tag after the
// value.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Only space, tab, newline and carriage return are stripped; an all-space string becomes empty.
std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Outside text in a log line, cut short so a hostile file cannot flood the log.
std::string quoted(const std::string& text) {
    constexpr std::size_t kMax = 40;
    // Example: a 50-character text logs its first 40 characters followed by "...", all inside
    // quotes.
    return "\"" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "\"";
}

// Text and CDATA children joined, so a comment inside a string does not cut it short.
std::string elementText(pugi::xml_node node) {
    // Only direct children are read, so markup nested inside the element adds nothing to the text.
    std::string text;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

// Skips comments, processing instructions and text between elements, and gives a null node when no
// element is left.
pugi::xml_node nextElement(pugi::xml_node node) {
    node = node.next_sibling();
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
}

pugi::xml_node firstElement(pugi::xml_node node) {
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element) child = child.next_sibling();
    return child;
}

class Reader {
public:
    std::string error;

    // depth counts the containers above node, and the root is read at 0. A container at depth
    // kMaxDepth can still be read, but any child of it fails before recursing further.
    bool value(pugi::xml_node node, int depth, PlistValue& out) {
        if (depth > Plist::kMaxDepth) return fail("nesting deeper than " + std::to_string(Plist::kMaxDepth));
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return dict(node, depth, out);
        if (std::strcmp(name, "array") == 0) return array(node, depth, out);
        if (std::strcmp(name, "string") == 0) {
            out = PlistValue::string(elementText(node));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) return integer(node, out);
        if (std::strcmp(name, "real") == 0) return real(node, out);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Only <true> starts with 't', so the first letter decides.
            out = PlistValue::boolean(name[0] == 't');
            return true;
        }
        if (std::strcmp(name, "date") == 0) {
            out = PlistValue::date(trimmed(elementText(node)));
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            std::string bytes;
            // Any text the decoder refuses in Strict mode fails the whole read.
            if (!base64Decode(elementText(node), Base64Mode::Strict, bytes)) return fail("bad base64 in <data>");
            out = PlistValue::data(std::move(bytes));
            return true;
        }
        // The name is cut to 40 characters, like the limit in quoted.
        return fail("unknown element <" + std::string(name).substr(0, 40) + ">");
    }

private:
    bool fail(const std::string& why) {
        error = why;
        return false;
    }

    bool integer(pugi::xml_node node, PlistValue& out) {
        std::string text = trimmed(elementText(node));
        const char* b = text.data();
        const char* e = b + text.size();
        // One leading '+' is skipped because from_chars accepts only '-'. The whole trimmed text
        // must be consumed, so "12abc", "" and "+" all fail, and so do values outside int64.
        if (b < e && *b == '+') ++b;
        std::int64_t v = 0;
        auto res = std::from_chars(b, e, v);
        if (text.empty() || res.ec != std::errc() || res.ptr != e) return fail("bad integer " + quoted(text));
        out = PlistValue::integer(v);
        return true;
    }

    bool real(pugi::xml_node node, PlistValue& out) {
        std::string text = trimmed(elementText(node));
        const char* b = text.data();
        const char* e = b + text.size();
        if (b < e && *b == '+') ++b;
        double v = 0;
        // Same acceptance rules as integer; from_chars also reads exponent forms such as "1e3".
        auto res = std::from_chars(b, e, v);
        if (text.empty() || res.ec != std::errc() || res.ptr != e) return fail("bad real " + quoted(text));
        out = PlistValue::real(v);
        return true;
    }

    bool array(pugi::xml_node node, int depth, PlistValue& out) {
        out = PlistValue::array();
        for (pugi::xml_node child = firstElement(node); child; child = nextElement(child)) {
            PlistValue item;
            // A failing child ends the array at once, and error already holds the reason.
            if (!value(child, depth + 1, item)) return false;
            out.push(std::move(item));
        }
        return true;
    }

    bool dict(pugi::xml_node node, int depth, PlistValue& out) {
        out = PlistValue::dict();
        // Elements are consumed in key/value pairs, resuming after each value. Example:
        // <key>a</key><integer>1</integer><key>b</key> fails with key "b" has no value.
        for (pugi::xml_node key = firstElement(node); key; key = nextElement(key)) {
            if (std::strcmp(key.name(), "key") != 0)
                return fail("expected <key> in <dict>, found <" + std::string(key.name()).substr(0, 40) + ">");
            pugi::xml_node valueNode = nextElement(key);
            // The key text is not trimmed. A repeated key replaces the earlier value at its first
            // position, through PlistValue::set.
            std::string keyText = elementText(key);
            if (!valueNode) return fail("key " + quoted(keyText) + " has no value");
            PlistValue item;
            if (!value(valueNode, depth + 1, item)) return false;
            out.set(keyText, std::move(item));
            key = valueNode;
        }
        return true;
    }
};

// Escapes &, < and >, drops NUL bytes and turns other control characters except tab and newline
// into numeric references, so carriage return becomes &#13;. Quotes need no escaping because
// Writer emits text only as element content.
void appendEscaped(const std::string& text, std::string& out) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\0': break;  // XML cannot carry it
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                    out += "&#" + std::to_string(static_cast<int>(c)) + ";";
                } else {
                    out += c;
                }
        }
    }
}

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // Indents by depth tabs; containers write their own closing tag. Null falls through to dict,
    // where empty() is true, so it comes out as <dict/>. The result is false only past kMaxDepth,
    // and writeText then discards the partial text.
    bool value(const PlistValue& v, int depth) {
        if (depth > Plist::kMaxDepth) return false;
        indent(depth);
        switch (v.type()) {
            case PlistValue::Type::Null:
            case PlistValue::Type::Dict: return dict(v, depth);
            case PlistValue::Type::Array: return array(v, depth);
            case PlistValue::Type::String: element("string", v.asString()); break;
            case PlistValue::Type::Date: element("date", v.asString()); break;
            case PlistValue::Type::Integer: element("integer", v.toText()); break;
            case PlistValue::Type::Real: element("real", v.toText()); break;
            case PlistValue::Type::Boolean: out_ += v.asBool() ? "<true/>\n" : "<false/>\n"; break;
            case PlistValue::Type::Data: {
                out_ += "<data>";
                out_ += base64Encode(v.asData());
                out_ += "</data>\n";
                break;
            }
        }
        return true;
    }

private:
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    void element(const char* name, const std::string& text) {
        out_ += '<';
        out_ += name;
        out_ += '>';
        appendEscaped(text, out_);
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // A null entry is skipped together with its key, so a dictionary whose values are all null is
    // written as an opening and closing tag with nothing between.
    bool dict(const PlistValue& v, int depth) {
        if (v.empty()) {
            out_ += "<dict/>\n";
            return true;
        }
        out_ += "<dict>\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v.at(i).isNull()) continue;
            indent(depth + 1);
            element("key", v.keyAt(i));
            if (!value(v.at(i), depth + 1)) return false;
        }
        indent(depth);
        out_ += "</dict>\n";
        return true;
    }

    bool array(const PlistValue& v, int depth) {
        if (v.empty()) {
            out_ += "<array/>\n";
            return true;
        }
        out_ += "<array>\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v.at(i).isNull()) continue;
            if (!value(v.at(i), depth + 1)) return false;
        }
        indent(depth);
        out_ += "</array>\n";
        return true;
    }

    std::string& out_;
};

}  // namespace

// out is reset before parsing, so every failure leaves an empty dictionary. The parsed root
// replaces it only after the whole read succeeds.
bool Plist::readData(const char* data, std::size_t size, PlistValue& out, const std::string& name) {
    out = PlistValue::dict();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    std::string error;
    PlistValue root;
    if (!parsed) {
        error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    } else if (!doc.document_element() || std::strcmp(doc.document_element().name(), "plist") != 0) {
        error = "root element is not <plist>";
    } else if (!firstElement(doc.document_element())) {
        error = "<plist> holds no value";
    } else {
        Reader reader;
        // Only the first element child of <plist> is read; any after it are ignored.
        if (!reader.value(firstElement(doc.document_element()), 0, root)) error = reader.error;
    }
    if (!error.empty()) {
        logLine("Plist: cannot read " + name + ": " + error);
        return false;
    }
    out = std::move(root);
    return true;
}

bool Plist::readData(const std::string& text, PlistValue& out, const std::string& name) {
    return readData(text.data(), text.size(), out, name);
}

bool Plist::readFile(const std::string& path, PlistValue& out) {
    std::string bytes;
    if (!platform::readFile(path, bytes, kMaxPlistFileBytes)) {
        out = PlistValue::dict();
        // Other failures were logged by the read itself.
        if (errno == ENOENT) {
            // A missing file is logged here and reported as a resource miss.
            logLine("Plist: cannot read " + path + ": " + std::strerror(errno));
            reportResourceMiss(ResourceKind::kFile, path);
        }
        return false;
    }
    return readData(bytes, out, path);
}

// The success flag is dropped; on failure v is the empty dictionary readFile leaves.
PlistValue Plist::loadFile(const std::string& path) {
    PlistValue v;
    readFile(path, v);
    return v;
}

bool Plist::writeText(const PlistValue& value, std::string& out) {
    out = kHeader;
    Writer writer(out);
    // The header is already in out, so it is cleared to leave nothing half-written.
    if (!writer.value(value, 0)) {
        out.clear();
        logLine("Plist: cannot write a value nested deeper than " + std::to_string(kMaxDepth));
        return false;
    }
    out += "</plist>\n";
    return true;
}

bool Plist::writeFile(const std::string& path, const PlistValue& value, mode_t mode) {
    std::string text;
    // Short-circuit: the file is not touched when writeText fails.
    return writeText(value, text) && writeFileAtomically(path, text, mode);
}

}  // namespace platform
