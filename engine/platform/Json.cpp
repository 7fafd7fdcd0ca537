#include "engine/platform/Json.h"

#include <deque>
#include <unordered_set>

namespace engine {
namespace {

constexpr std::size_t kMaxNumberTexts = 4096;

std::string pointerSegment(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Builds the value from the parser's events. nlohmann's own parser keeps its nesting in a
// flat stack, so only the value it builds could be deep; this builder refuses the depth, keeps
// the first of repeated members (its own builder keeps the last, silently) and appends members
// without searching the object for each key.
class BoundedBuilder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    BoundedBuilder(JsonParse& out, int maxDepth)
        : out_(out), maxDepth_(maxDepth < 1 ? 1 : std::size_t(maxDepth)) {}

    bool null() { return scalar(Json(nullptr)); }
    bool boolean(bool v) { return scalar(Json(v)); }
    bool number_integer(number_integer_t v) { return scalar(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return scalar(Json(v)); }
    bool number_float(number_float_t v, const string_t& text) {
        if (skipping_ == 0 && !nextIsDropped() && out_.numberTexts.size() < kMaxNumberTexts)
            out_.numberTexts.emplace(pathOfNext(), text);
        return scalar(Json(v));
    }
    bool string(string_t& v) { return scalar(Json(std::move(v))); }
    bool binary(binary_t& v) { return scalar(Json(std::move(v))); }

    bool start_object(std::size_t) { return open(Json::object(), false); }
    bool start_array(std::size_t) { return open(Json::array(), true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& name) {
        if (skipping_ > 0) return true;
        Frame& top = open_.back();
        top.dropNext = !top.keys.insert(name).second;
        top.segment = pointerSegment(name);
        if (top.dropNext && !top.dropped) out_.repeated.push_back(pathOfNext());
        top.key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        out_.error = e.what();
        out_.errorByte = position;
        return false;
    }

    void finish() { out_.value = std::move(root_); }

  private:
    struct Frame {
        Json* value;
        bool isArray;
        bool dropped;         // inside a repeated member's value, which is thrown away
        std::string key;      // objects: the member being read
        std::string segment;  // this frame's part of the path to its open child
        bool dropNext = false;
        std::unordered_set<std::string> keys;
    };

    // Whether the value about to be placed is thrown away: what it holds is reported nowhere,
    // as its path is that of the member kept.
    bool nextIsDropped() const {
        if (open_.empty()) return false;
        const Frame& top = open_.back();
        return top.dropped || (!top.isArray && top.dropNext);
    }

    // The path of the value about to be placed.
    std::string pathOfNext() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) path += "/" + open_[i].segment;
        if (!open_.empty()) {
            const Frame& top = open_.back();
            path += "/" + (top.isArray ? std::to_string(top.value->size()) : top.segment);
        }
        return path;
    }

    Json* place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& top = open_.back();
        if (top.isArray) {
            auto& items = top.value->get_ref<Json::array_t&>();
            top.segment = std::to_string(items.size());
            items.push_back(std::move(v));
            return &items.back();
        }
        if (top.dropNext) {
            dropped_.push_back(std::move(v));
            return &dropped_.back();
        }
        auto& members =
            static_cast<Json::object_t::Container&>(top.value->get_ref<Json::object_t&>());
        members.emplace_back(top.key, std::move(v));
        return &members.back().second;
    }

    bool scalar(Json&& v) {
        if (skipping_ == 0) place(std::move(v));
        return true;
    }

    bool open(Json&& empty, bool isArray) {
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        const bool dropped = nextIsDropped();
        if (open_.size() >= maxDepth_) {
            if (!dropped) out_.cut.push_back(pathOfNext());
            skipping_ = 1;
            return true;
        }
        Json* v = place(std::move(empty));
        open_.push_back(Frame{v, isArray, dropped});
        return true;
    }

    bool close() {
        if (skipping_ > 0) --skipping_;
        else if (!open_.empty()) open_.pop_back();
        return true;
    }

    JsonParse& out_;
    std::size_t maxDepth_;
    std::vector<Frame> open_;
    std::size_t skipping_ = 0;  // > 0 inside a cut container: how deep
    Json root_;
    std::deque<Json> dropped_;  // values of repeated members, thrown away at the end
};

// The length of the well-formed UTF-8 sequence at text[i], 0 if there is none.
std::size_t utf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned b0 = byte(i);
    // byte() past the end is 0, never a continuation byte.
    const auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return byte(k) >= lo && byte(k) <= hi;
    };
    if (b0 < 0x80) return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;  // no surrogates
        return cont(i + 1, lo, hi) && cont(i + 2) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
        return cont(i + 1, lo, hi) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

JsonParse parseJsonBounded(std::string_view text, int maxDepth) {
    JsonParse out;
    BoundedBuilder builder(out, maxDepth);
    try {
        Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {  // the parser reports through parse_error; to be sure
        if (out.error.empty()) out.error = e.what();
    }
    builder.finish();
    return out;
}

std::size_t replaceInvalidUtf8(std::string& text) {
    std::size_t replaced = 0;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8Length(text, i);
        if (n == 0) {
            if (replaced++ == 0) out.assign(text, 0, i);
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (replaced > 0) out.append(text, i, n);
        i += n;
    }
    if (replaced > 0) text = std::move(out);
    return replaced;
}

std::string readablePath(std::string_view pointer) {
    std::string out;
    std::size_t i = 0;
    while (i < pointer.size() && pointer[i] == '/') {
        const std::size_t end = std::min(pointer.find('/', i + 1), pointer.size());
        std::string segment;
        for (std::size_t k = i + 1; k < end; ++k) {
            if (pointer[k] == '~' && k + 1 < end) {
                segment += pointer[k + 1] == '1' ? '/' : '~';
                ++k;
            } else {
                segment += pointer[k];
            }
        }
        const bool index =
            !segment.empty() && segment.find_first_not_of("0123456789") == std::string::npos;
        if (index) out += "[" + segment + "]";
        else out += (out.empty() ? "" : ".") + segment;
        i = end;
    }
    return out;
}

}  // namespace engine
