// What a text field of the model can take as the user types it: its UTF-8
// bytes against the field's size, and the characters an ANSI field's code
// page holds. The edits refuse what does not fit instead of storing a cut
// or a "?" without a word.
#pragma once

#include "model/text_codec.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace formwick {

// Bytes of the text in UTF-8 (a lone surrogate counts as its "?").
std::size_t utf8_size(std::u16string_view text);

// Removes whole characters just before `cursor` (where typed or pasted text
// ends) until the text fits `maxBytes` of UTF-8. Returns true when anything
// was removed; `cursor` follows.
bool fit_utf8_before(std::u16string& text, std::size_t& cursor, std::size_t maxBytes);

// The characters of the text the code page cannot hold, each once, in the
// order they first appear.
std::u16string unholdable_chars(std::u16string_view text, const AnsiCodePage& codePage);

// Removes every character the code page cannot hold; `cursor` follows.
// Returns the removed characters as unholdable_chars names them.
std::u16string remove_unholdable(std::u16string& text, std::size_t& cursor, const AnsiCodePage& codePage);

} // namespace formwick
