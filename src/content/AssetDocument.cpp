/*
 * Reads an asset file into memory under a size limit and then parses it, so an oversized file
 * never reaches the parser.
 */
#include "content/AssetDocument.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>

#include "content/Assets.h"
#include "runtime/AtomicFile.h"
#include "runtime/Log.h"

namespace ct::assets {
namespace {

constexpr std::size_t kMaxAssetFile = 1 << 20;

}  // namespace

bool openAssetDocument(pugi::xml_document& doc, const char* file) {
  const auto path = folder() / file;
  auto bytes = readFileBounded(path, kMaxAssetFile);
  if (!bytes) {
    Log::warning("Asset " + path.string() + " not read: missing, unreadable or over " +
                 std::to_string(kMaxAssetFile) + " bytes");
    return false;
  }
  // load_buffer parses its own copy of the bytes, so the document stays valid after the buffer is
  // gone.
  auto result = doc.load_buffer(bytes->data(), bytes->size());
  if (!result) Log::warning("Asset " + path.string() + " not read: " + result.description());
  return static_cast<bool>(result);
}

}  // namespace ct::assets
