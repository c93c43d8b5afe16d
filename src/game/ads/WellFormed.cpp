/*
 * Runs a document through Expat purely as a check and turns the first problem into a message with
 * its position. No content handlers are set, so nothing of the document is kept.
 */
#include "game/ads/WellFormed.h"

#include <expat.h>

#include <limits>
#include <memory>

namespace ct::ads {
namespace {

struct Check {
  XML_Parser parser = nullptr;
  bool doctype = false;
};

// Stopping the parser makes XML_Parse fail with a general abort error; the flag lets the caller
// name the real cause.
void XMLCALL refuseDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto* check = static_cast<Check*>(data);
  check->doctype = true;
  XML_StopParser(check->parser, XML_FALSE);
}

}  // namespace

std::optional<std::string> notWellFormed(std::string_view body) {
  // XML_Parse takes the length as an int, so a larger size would not survive the cast below.
  if (body.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return "the document is too large";
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
  if (!parser) return "no memory to check the document";
  Check check{parser.get()};
  XML_SetUserData(parser.get(), &check);
  XML_SetStartDoctypeDeclHandler(parser.get(), refuseDoctype);
  if (XML_Parse(parser.get(), body.data(), static_cast<int>(body.size()), XML_TRUE) == XML_STATUS_OK)
    return std::nullopt;
  // Expat counts lines from 1 but columns from 0, so only the column is raised by one.
  const std::string where = "line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ", column " +
                            std::to_string(XML_GetCurrentColumnNumber(parser.get()) + 1);
  if (check.doctype) return where + ": a document type declaration is not accepted";
  return where + ": " + XML_ErrorString(XML_GetErrorCode(parser.get()));
}

}  // namespace ct::ads
