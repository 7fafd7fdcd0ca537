#pragma once
// The four languages and the one rule that picks a variant: the stored identifier compared,
// whole and case-sensitive, with "English", "French", "Japanese" and "Chinese" in that order.
// Anything else picks nothing, and the element keeps what it already has.
#include <array>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {
class Text;
}

namespace language {

inline constexpr std::array<const char*, 4> kIdentifiers{"English", "French", "Japanese",
                                                         "Chinese"};

// The position in rule order of the identifier equal to `id`, or -1 when none is.
int pick(const std::string& id);

// One element's four variants, in rule order.
template <class T>
struct Variants {
    T english{}, french{}, japanese{}, chinese{};

    // The variant `id` picks, or null when it picks none.
    const T* pick(const std::string& id) const {
        switch (language::pick(id)) {
            case 0: return &english;
            case 1: return &french;
            case 2: return &japanese;
            case 3: return &chinese;
            default: return nullptr;
        }
    }
};

// Puts the picked variant into `target`; leaves it alone (and returns false) when none is picked.
template <class T>
bool apply(const Variants<T>& variants, const std::string& id, T& target) {
    const T* v = variants.pick(id);
    if (!v) return false;
    target = *v;
    return true;
}

// The text of a label that a component writes, with the face for each language's glyphs.
struct LocalizedText {
    Variants<std::string> text;
    Variants<engine::FontFace> font{engine::FontFace::Latin, engine::FontFace::Latin,
                                    engine::FontFace::Japanese, engine::FontFace::Chinese};
    // A smaller size for words that run longer than the box drawn for the English; 0 keeps
    // the label's size.
    Variants<float> fontSize;

    // The picked language's text, then its font (and size, when set), on `label`; for a language
    // none of the four the label keeps what it has (false).
    bool applyTo(engine::Text* label, const std::string& id) const;
};

}  // namespace language
