#pragma once

#include "support/String.hpp"

namespace Mivra {

// JSON has two string escapes that the language lacks: a backslash and a slash, and a backslash,
// the letter u and four hexadecimal digits (a UTF-16 code unit). Inside the strings of the text,
// this writes each as what the language's tokenizer reads to the same character: the character
// itself in UTF-8, or the language's own escape for a double quote, a backslash, NUL and the two
// line ends. A high surrogate followed by a low one stands for one character above U+FFFF; a
// surrogate outside such a pair becomes U+FFFD, the replacement character, so that the text
// stays UTF-8. A u without four hexadecimal digits after it is left for the tokenizer to refuse.
// The language's escapes and everything outside strings are left as they are; a text with
// nothing to rewrite comes back as it is.
Vorn::String RewriteJsonEscapes(const Vorn::String& text);

}  // namespace Mivra
