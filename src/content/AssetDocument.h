#pragma once

namespace pugi {
class xml_document;
}

namespace ct::assets {

// Loads assets/<file> into `doc`, reading at most 1 MiB of it (the documents are a few
// hundred bytes); a missing, unreadable, oversized or malformed file logs why and is false.
bool openAssetDocument(pugi::xml_document& doc, const char* file);

}  // namespace ct::assets
