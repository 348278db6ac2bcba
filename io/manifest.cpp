// manifest.json written deterministically and read back by a small JSON reader.
#include "io/manifest.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A JSON value, as far as a manifest needs one.
struct Value {
    // kNull is the starting kind, and Parse relies on it: for the word null it returns without
    // setting anything.
    enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::map<std::string, Value> fields;
};

// A recursive-descent reader over one text. Each reading method starts at pos_ and leaves it just
// past what it took; false means failure, with the cause in problem. Eat and Word differ: their
// false only says that the text does not match, and the caller decides whether that is an error.
class Parser {
public:
    explicit Parser(const std::string& s) : s_(s) {}

    bool Document(Value& v) {
        if (!Parse(v, 0)) return false;
        Blank();
        return pos_ == s_.size() || Fail("text after the end");
    }
    std::string problem;

private:
    // A reference, not a copy: the text must outlive the parser.
    const std::string& s_;
    size_t pos_ = 0;

    bool Fail(const std::string& what) {
        // The first cause is kept because callers fail again on the way out. After a bad escape in
        // a name, Object also reports "expected a name", which would hide the real reason and
        // place.
        if (problem.empty()) problem = what + " at byte " + std::to_string(pos_);
        return false;
    }
    void Blank() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) {
            pos_++;
        }
    }
    bool Eat(char c) {
        Blank();
        if (pos_ < s_.size() && s_[pos_] == c) {
            pos_++;
            return true;
        }
        return false;
    }
    // Does not look at what follows the word. In "truex" the x stays unread, and the caller then
    // fails on it as a missing bracket or as text after the end.
    bool Word(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        if (s_.compare(pos_, n, w) != 0) return false;
        pos_ += n;
        return true;
    }
    // The value passed in must be fresh, since String appends to its text and null leaves its kind
    // alone. The depth limit bounds the recursion on hostile or broken nesting; a manifest needs
    // little of it: root 0, entries 1, an entry 2, its fields 3, the numbers of a cell 4.
    bool Parse(Value& v, int depth) {
        if (depth > 16) return Fail("nesting too deep");
        Blank();
        if (pos_ >= s_.size()) return Fail("unexpected end");
        char c = s_[pos_];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.kind = Value::kString;
            return String(v.text);
        }
        if (Word("true") || Word("false")) {
            // Which of the two words stood there is not stored; no manifest field is a bool.
            v.kind = Value::kBool;
            return true;
        }
        if (Word("null")) return true;
        return Number(v);
    }
    bool Object(Value& v, int depth) {
        v.kind = Value::kObject;
        pos_++;
        if (Eat('}')) return true;
        // After a comma the loop demands another name, so {"a":1,} is refused. Array does the same
        // with values.
        do {
            Blank();
            std::string key;
            // The quote is tested before the call because String steps over its first byte without
            // looking at it.
            if (pos_ >= s_.size() || s_[pos_] != '"' || !String(key))
                return Fail("expected a name");
            if (!Eat(':')) return Fail("expected ':'");
            // Read twice, a name would have its texts joined.
            if (v.fields.count(key) != 0) return Fail("a name given twice");
            if (!Parse(v.fields[key], depth + 1)) return false;
        } while (Eat(','));
        return Eat('}') || Fail("expected '}'");
    }
    bool Array(Value& v, int depth) {
        v.kind = Value::kArray;
        pos_++;
        if (Eat(']')) return true;
        do {
            // The element is added first and parsed in place. Deeper calls add to the lists of
            // their own values, so the reference to back() stays valid meanwhile.
            v.items.emplace_back();
            if (!Parse(v.items.back(), depth + 1)) return false;
        } while (Eat(','));
        return Eat(']') || Fail("expected ']'");
    }
    bool String(std::string& out) {
        pos_++;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a text");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the very last byte leaves the loop and is reported below as a text
            // without its end.
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            // The two strings run in parallel: the letter at one index of plain stands for the
            // byte at the same index of meant. For example n is at 5, where meant has the line
            // feed. A new escape goes into both, and the 8 below must grow with them.
            const char* plain = "\"\\/bfnrt";
            const char* meant = "\"\\/\b\f\n\r\t";
            const char* at = std::char_traits<char>::find(plain, 8, e);
            if (at != nullptr) {
                out += meant[at - plain];
                continue;
            }
            if (e != 'u' || pos_ + 4 > s_.size()) return Fail("a bad escape");
            // Exactly four hexadecimal digits: no sign, no space, no fewer.
            unsigned code = 0;
            for (int k = 0; k < 4; k++) {
                const char h = s_[pos_ + k];
                if (!std::isxdigit(static_cast<unsigned char>(h))) return Fail("a bad escape");
                // Setting bit 0x20 turns A..F into a..f. For 00E9 the code runs 0, 0, 14, 233,
                // which is then written as the two bytes C3 A9.
                code = code * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
            }
            pos_ += 4;
            // Names the tool writes are ASCII; other characters are kept as UTF-8.
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        if (pos_ >= s_.size()) return Fail("a text without its end");
        pos_++;
        return true;
    }
    // Gathers any run of number characters and lets strtod judge it: "1-2" is gathered whole, but
    // strtod stops after the 1, so it is refused. Parse also ends here for any unknown character;
    // the run is then empty. pos_ goes back to the start so that the message names the place where
    // the value begins.
    bool Number(Value& v) {
        size_t start = pos_;
        if (pos_ < s_.size() && s_[pos_] == '-') pos_++;
        while (pos_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.' ||
                s_[pos_] == 'e' || s_[pos_] == 'E' || s_[pos_] == '+' || s_[pos_] == '-')) {
            pos_++;
        }
        std::string digits = s_.substr(start, pos_ - start);
        char* end = nullptr;
        v.number = std::strtod(digits.c_str(), &end);
        if (digits.empty() || end != digits.c_str() + digits.size()) {
            pos_ = start;
            return Fail("expected a value");
        }
        v.kind = Value::kNumber;
        return true;
    }
};

// False when the name is absent, is not a number, lies outside lo..hi or has a fraction; out is
// then unchanged.
bool Integer(const Value& object, const char* name, double lo, double hi, int64_t& out) {
    auto it = object.fields.find(name);
    if (it == object.fields.end() || it->second.kind != Value::kNumber) return false;
    double d = it->second.number;
    // The range test comes first so that the cast is defined: 1e999 reads as infinity and already
    // fails against hi. A fraction shows after the cast, as 12.5 becomes 12 and differs.
    if (d < lo || d > hi || d != static_cast<double>(static_cast<int64_t>(d))) return false;
    out = static_cast<int64_t>(d);
    return true;
}

constexpr double kMaxCellPlace = 1 << 20;

// The cell of a frame of a sheet, when the entry has one.
IoResult TakeCell(const Value& v, const std::string& where, ManifestEntry& e) {
    auto cell = v.fields.find("cell");
    // No cell is no error: cellWidth stays 0 and the entry counts as a file of its own. A cell
    // that is read has a width of at least 1, so InSheet() is then true.
    if (cell == v.fields.end()) return {};
    if (cell->second.kind != Value::kObject)
        return Refuse(where + "has a \"cell\" that is no object");
    int64_t x = 0, y = 0, w = 0, h = 0;
    if (!Integer(cell->second, "x", 0, kMaxCellPlace, x) ||
        !Integer(cell->second, "y", 0, kMaxCellPlace, y) ||
        !Integer(cell->second, "width", 1, kMaxCellPlace, w) ||
        !Integer(cell->second, "height", 1, kMaxCellPlace, h)) {
        return Refuse(where + "has a \"cell\" without whole numbers x, y, width and height");
    }
    e.cellX = static_cast<int32_t>(x);
    e.cellY = static_cast<int32_t>(y);
    e.cellWidth = static_cast<int32_t>(w);
    e.cellHeight = static_cast<int32_t>(h);
    return {};
}

// Reasons start with the entry's index, counted from 0, and ParseManifest puts "the manifest's"
// before them. Names that are not looked up here are ignored.
IoResult TakeEntry(const Value& v, size_t index, ManifestEntry& e) {
    std::string where = "entry " + std::to_string(index) + " ";
    if (v.kind != Value::kObject) return Refuse(where + "is not an object");
    auto file = v.fields.find("file");
    if (file == v.fields.end() || file->second.kind != Value::kString ||
        file->second.text.empty()) {
        return Refuse(where + "has no \"file\"");
    }
    e.file = file->second.text;
    struct Field {
        const char* name;
        double lo, hi;
        // 64 bits, because crc32 goes up to 4294967295. The bounds in the table make the narrowing
        // casts below exact.
        int64_t value;
    } fields[] = {
        {"group", 0, 79, 0},          {"frame", 0, 499, 0},         {"offset", 0, 2147483647.0, 0},
        {"left", -32768, 32767, 0},   {"right", -32768, 32767, 0},  {"top", -32768, 32767, 0},
        {"bottom", -32768, 32767, 0}, {"crc32", 0, 4294967295.0, 0}};
    for (Field& f : fields) {
        if (!Integer(v, f.name, f.lo, f.hi, f.value)) {
            return Refuse(where + "has no whole number \"" + f.name + "\" in range");
        }
    }
    // Values are taken by position, so the table and these lines must keep the same order.
    e.group = static_cast<int32_t>(fields[0].value);
    e.frame = static_cast<int32_t>(fields[1].value);
    e.offset = static_cast<int32_t>(fields[2].value);
    e.left = static_cast<int32_t>(fields[3].value);
    e.right = static_cast<int32_t>(fields[4].value);
    e.top = static_cast<int32_t>(fields[5].value);
    e.bottom = static_cast<int32_t>(fields[6].value);
    e.crc32 = static_cast<uint32_t>(fields[7].value);
    return TakeCell(v, where, e);
}

}  // namespace

std::string ManifestToJson(const Manifest& m) {
    std::string out = "{\n  \"format\": " + Quoted(m.format) + ",\n  \"entries\": [";
    for (size_t i = 0; i < m.entries.size(); i++) {
        const ManifestEntry& e = m.entries[i];
        // The name goes in apart: it has no length limit.
        char head[64], tail[200];
        // With two numbers of eleven characters this text takes 59 characters and its end, so 64
        // is enough; snprintf would cut a longer one and spoil the JSON.
        std::snprintf(head, sizeof head,
                      "%s\n    {\"group\": %d, \"frame\": %d, \"file\": ", i == 0 ? "" : ",",
                      e.group, e.frame);
        std::snprintf(tail, sizeof tail,
                      ", \"offset\": %d, \"left\": %d, \"right\": %d, \"top\": %d, "
                      "\"bottom\": %d, \"crc32\": %u}",
                      e.offset, e.left, e.right, e.top, e.bottom, e.crc32);
        out += head + Quoted(e.file) + tail;
        if (e.InSheet()) {
            std::snprintf(tail, sizeof tail,
                          ", \"cell\": {\"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d}",
                          e.cellX, e.cellY, e.cellWidth, e.cellHeight);
            // Goes in before the closing brace just written, so that the cell becomes a field of
            // this entry: "crc32": 5} turns into "crc32": 5, "cell": {...}}.
            out.insert(out.size() - 1, tail);
        }
    }
    return out + (m.entries.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

IoResult ParseManifest(const std::string& json, Manifest& m) {
    Value root;
    Parser p(json);
    if (!p.Document(root)) return Refuse("not a manifest: " + p.problem);
    if (root.kind != Value::kObject) return Refuse("not a manifest: no object at the top");
    auto format = root.fields.find("format");
    auto entries = root.fields.find("entries");
    if (format == root.fields.end() || format->second.kind != Value::kString) {
        return Refuse("the manifest has no \"format\"");
    }
    if (entries == root.fields.end() || entries->second.kind != Value::kArray) {
        return Refuse("the manifest has no \"entries\" list");
    }
    // Entries are collected apart and handed over at the end, so a refusal at any entry leaves m
    // as it was. An empty list is accepted, and the format may be any text.
    Manifest read;
    read.format = format->second.text;
    for (size_t i = 0; i < entries->second.items.size(); i++) {
        ManifestEntry e;
        IoResult r = TakeEntry(entries->second.items[i], i, e);
        if (!r.ok) return Refuse("the manifest's " + r.reason);
        read.entries.push_back(e);
    }
    m = read;
    return {};
}
