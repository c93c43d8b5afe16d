#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ct::ads {

// Why a body is not a well-formed XML document (a name given twice in one element, an entity
// never declared, "<" in an attribute value, bytes that are not in its encoding, text after
// the root element, ...), or nothing when it is one. A document type declaration is refused
// too: the reader expands no declared entities, so such a document could not be read as written.
std::optional<std::string> notWellFormed(std::string_view body);

}  // namespace ct::ads
