#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace ct {

struct AudioClip;

// Plain PCM WAV (8 or 16 bits, mono or stereo; stereo is mixed down) into a clip of the
// audio model. Anything else, a damaged header or a chunk that overruns the bytes gives none
// and says why in `error`; only the data chunk may run short (a streamed or cut-off file),
// and then holds what is there.
std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error);
// Reads at most 16 MiB from `path`.
std::shared_ptr<AudioClip> readWav(const std::filesystem::path& path, std::string& error);

}  // namespace ct
