// Renders a music loop into one buffer that plays around without a gap or a click: a note
// that rings past the end of the loop goes on at its start, exactly as it would if the loop
// were played twice, so the last sample runs into the first as any two neighbours do.
#pragma once

#include "engine/audio/MusicParams.h"

#include <vector>

namespace engine::audio {

// The loop's length in samples: its steps at the tempo, each step starting on the sample
// nearest its time.
size_t MusicLoopLength(const MusicParams& music, int sampleRate);

// Throws std::invalid_argument with CheckMusic's message for music that cannot be rendered.
std::vector<float> RenderMusicLoop(const MusicParams& music, int sampleRate);

}  // namespace engine::audio
