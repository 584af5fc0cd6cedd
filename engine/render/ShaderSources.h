// GLSL bodies of the renderer's programs, without the version line (GlProgram adds the one
// the context speaks). Only the common subset of GLSL 3.30 and GLSL ES 3.00 is used.
#pragma once

namespace engine::shaders {

// Lit, flat-shaded, fogged instanced meshes.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient behind everything, from the view direction of each pixel.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Batched quads: UI images with procedural sprite shapes, text textures, sprites, particles.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

// Shape codes of the quad program (the `kind` vertex attribute).
enum QuadKind : int {
  kQuadRect = 0,
  kQuadRoundedRect = 1,
  kQuadEllipse = 2,
  kQuadHand = 3,
  kQuadCoin = 4,
  kQuadBolt = 5,
  kQuadGear = 6,
  kQuadCross = 7,
  kQuadStar = 8,
  kQuadDiamond = 9,
  kQuadHexagon = 10,
  kQuadTriangle = 11,
  kQuadText = 12,
  kQuadSoftDisc = 13,
};

}  // namespace engine::shaders
