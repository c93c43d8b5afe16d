/*
 * Reads an event file back as lines, then as JSON records, then as the names in those records, so
 * tests can compare what was stored.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/Json.h"

namespace ct::testing {

inline std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line of the event file, each of which must be one JSON object.
inline std::vector<Json> readRecords(const std::filesystem::path& path) {
  std::vector<Json> records;
  for (const auto& line : readLines(path)) {
    auto json = Json::parse(line);
    // The expectation does not stop the test: a line that fails to parse is reported and left out,
    // while a valid value that is not an object is reported but still kept.
    EXPECT_TRUE(json && std::holds_alternative<Json::Object>(json->value)) << line;
    if (json) records.push_back(*json);
  }
  return records;
}

inline std::vector<std::string> eventNames(const std::vector<Json>& records) {
  std::vector<std::string> names;
  for (const auto& record : records)
    if (record.has("name")) names.push_back(record["name"].text());
  return names;
}

}  // namespace ct::testing
