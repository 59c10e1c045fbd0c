// Rich-text parsing: tags are found first, then paired like brackets; only paired tags take effect.
#include "platform/ui/rich_text.h"

#include <string>

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Token {
    enum Type { Char, Open, Close } type = Char;
    uint32_t codepoint = 0;
    TagKind kind = TagKind::Bold;
    Color color{1.0f};
    float size = 0.0f;
    size_t from = 0, to = 0;  // the tag's characters, shown when it stays unpaired
    bool paired = false;
};

std::string Lower(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c > 0x7F) return {};  // tag names and values are ASCII
        out += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

bool TagName(const std::string& name, TagKind& kind) {
    if (name == "color")
        kind = TagKind::Color;
    else if (name == "b")
        kind = TagKind::Bold;
    else if (name == "i")
        kind = TagKind::Italic;
    else if (name == "size")
        kind = TagKind::Size;
    else
        return false;
    return true;
}

// The tag between '<' and '>' (exclusive), or false when it is not one of ours.
bool ParseTag(std::u32string_view body, Token& t) {
    std::string s = Lower(body);
    if (s.empty()) return false;
    if (s[0] == '/') {
        t.type = Token::Close;
        return TagName(s.substr(1), t.kind);
    }
    t.type = Token::Open;
    size_t eq = s.find('=');
    std::string name = s.substr(0, eq);
    if (!TagName(name, t.kind)) return false;
    std::string value = eq == std::string::npos ? std::string() : s.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    switch (t.kind) {
        case TagKind::Color:
            return ParseColor(value, t.color);
        case TagKind::Size: {
            if (value.empty() || value.size() > 4) return false;
            int n = 0;
            for (char c : value) {
                if (c < '0' || c > '9') return false;
                n = n * 10 + (c - '0');
            }
            t.size = float(n);
            return n > 0;
        }
        default:
            return eq == std::string::npos;  // <b> and <i> take no value
    }
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return false;
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            int hi = Hex(v[i + 1]), lo = Hex(v[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    struct Named {
        const char* name;
        uint32_t rgb;
    };
    static const Named kNames[] = {
        {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},    {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},   {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff},
        {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xffa500},
        {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0},  {"teal", 0x008080},
        {"white", 0xffffff},  {"yellow", 0xffff00},
    };
    for (const Named& n : kNames) {
        if (v == n.name) {
            out = {float((n.rgb >> 16) & 0xFF) / 255.0f, float((n.rgb >> 8) & 0xFF) / 255.0f,
                   float(n.rgb & 0xFF) / 255.0f, 1.0f};
            return true;
        }
    }
    return false;
}

std::vector<StyledChar> ParseRichText(std::u32string_view text, bool richText) {
    std::vector<StyledChar> out;
    out.reserve(text.size());
    if (!richText) {
        for (char32_t c : text) out.push_back({uint32_t(c)});
        return out;
    }

    std::vector<Token> tokens;
    tokens.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        Token t;
        t.codepoint = text[i];
        t.from = i;
        t.to = i + 1;
        if (text[i] == '<') {
            size_t end = text.find_first_of(U"<>", i + 1);
            if (end != std::u32string_view::npos && text[end] == '>' &&
                ParseTag(text.substr(i + 1, end - i - 1), t)) {
                t.to = end + 1;
                i = end;
            } else {
                t.type = Token::Char;
            }
        }
        tokens.push_back(t);
    }

    // Pair the tags like brackets; a close that does not match the innermost open tag stays text.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].type == Token::Open) {
            open.push_back(i);
        } else if (tokens[i].type == Token::Close && !open.empty() &&
                   tokens[open.back()].kind == tokens[i].kind) {
            tokens[open.back()].paired = true;
            tokens[i].paired = true;
            open.pop_back();
        }
    }

    std::vector<StyledChar> styles{StyledChar{}};
    for (const Token& t : tokens) {
        if (t.type != Token::Char && t.paired) {
            if (t.type == Token::Close) {
                styles.pop_back();
                continue;
            }
            StyledChar s = styles.back();
            switch (t.kind) {
                case TagKind::Color:
                    s.hasColor = true;
                    s.color = t.color;
                    break;
                case TagKind::Bold:
                    s.bold = true;
                    break;
                case TagKind::Italic:
                    s.italic = true;
                    break;
                case TagKind::Size:
                    s.size = t.size;
                    break;
            }
            styles.push_back(s);
            continue;
        }
        for (size_t k = t.from; k < t.to; ++k) {
            StyledChar c = styles.back();
            c.codepoint = text[k];
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace engine
