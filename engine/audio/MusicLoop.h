// Renders a music loop into one buffer that plays around without a gap or a click: a note
// that rings past the end of the loop goes on at its start, exactly as it would if the loop
// were played twice, so the last sample runs into the first as any two neighbours do.
#pragma once

#include "engine/audio/MusicParams.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

// The loop's length in samples: its steps at the tempo, each step starting on the sample
// nearest its time.
size_t MusicLoopLength(const MusicParams& music, int sampleRate);

// Throws std::invalid_argument with CheckMusic's message for music that cannot be rendered.
std::vector<float> RenderMusicLoop(const MusicParams& music, int sampleRate);

// Music with sections, rendered once section by section: `body` samples of a section's own
// time, then the tail of its last notes, which the player mixes over the next section.
struct MusicSectionSound {
  std::string name;
  std::vector<float> samples;
  size_t body = 0;
};

struct MusicPieceOrder {
  std::string name;
  std::vector<size_t> sections;  // indices into RenderedMusic::sections
};

struct RenderedMusic {
  std::vector<MusicSectionSound> sections;
  std::vector<MusicPieceOrder> pieces;
  float peak = 0.f;  // no section is louder

  // Null when no piece has that name.
  const MusicPieceOrder* Piece(std::string_view name) const;
};

// Every section and piece of `music` (bare tracks: the piece "main"), scaled together so the
// loudest section peaks at `peak`. Throws std::invalid_argument as RenderMusicLoop does.
RenderedMusic RenderMusic(const MusicParams& music, int sampleRate);

}  // namespace engine::audio
