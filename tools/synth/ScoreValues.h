#pragma once

// Reading the single values a score is made of: numbers, decibels, lengths and note names.
// Each throws ScoreError naming the word and the line when the word is not what is expected.

#include <string>

#include "tools/synth/Score.h"

namespace synth {

// A plain decimal number within [low, high]; `what` names it in the message ("tempo").
double parseNumber(const std::string& word, int line, const char* what, double low, double high);

// A whole number within [low, high].
int parseInteger(const std::string& word, int line, const char* what, int low, int high);

// A length: note values "4" (quarter), "8." (dotted eighth), "16t" (sixteenth triplet), or
// times "120ms", "0.3s"; joined with '+' ("2+8", "4+20ms").
Duration parseLength(const std::string& word, int line, const char* what);

// A note name: letter A-G, optional '#' or 'b', octave 0-9 ("C4" = MIDI 60, "F#5", "Bb3").
// Returns the MIDI number.
double parsePitch(const std::string& word, int line);

// The word in quotes for a message: cut short and made printable, so a binary file still
// gives one readable line.
std::string quote(const std::string& word);

// True when the word looks like the start of a note name (so a typo gets a note message).
bool looksLikePitch(const std::string& word);

}  // namespace synth
