#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/progress/LevelData.h"

namespace ct {

// Written into the library record of every progress file; readers ignore it.
inline constexpr std::string_view kProgressLibraryName =
    "CourierTown, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// A progress file is a few hundred bytes; anything near this is not ours.
inline constexpr std::size_t kMaxProgressFileBytes = 1 << 20;

// A progress file holds one LevelData object graph in the [MS-NRBF] binary format.
// The writer always emits: header (root 1), library 2, the LevelData record 1, then the
// Stars array as object 3 and the Levels array as object 4 (each left out when absent,
// its member then holding an object-null), then the message end. An array too long for an
// int32 count throws std::length_error.
std::string encodeLevelData(const LevelData& data);

// Exactly one of the two is set: the record, or a text saying why the bytes were refused.
struct ProgressDecodeResult {
  std::optional<LevelData> data;
  std::string error;
};

// Accepts any conforming graph of one LevelData: any object and library numbering,
// arrays before or after the record, members in any order, extra library records (also in
// front of an array member's value), long-form string length prefixes, any header id and
// library name, and an array member given as ObjectNull or as a null run
// (ObjectNullMultiple/256) of exactly one.
// Refuses, among others: bool bytes other than 0 and 1 (the writer only writes those),
// null runs longer than one (the member after an array member is never a reference),
// arrays nobody refers to, a library record after the record naming it, duplicate library
// or object ids, object id 0, records LevelData has no use for, and any byte after the
// message end. Nothing is allocated beyond what the input bytes themselves can fill.
ProgressDecodeResult decodeLevelData(std::string_view bytes);

}  // namespace ct
