// GLSL bodies of the renderer's programs, without the version line (GlProgram adds the one
// the context speaks). Only the common subset of GLSL 3.30 and GLSL ES 3.00 is used.
#pragma once

namespace engine::shaders {

// Lit, flat-shaded, fogged instanced meshes.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient behind everything: a strip of rows whose colours the renderer works out
// from the view direction at each row.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Batched quads: UI images with procedural sprite shapes, text textures, sprites, particles.
// One vertex shader; the fragment shader is the head followed by one of the bodies, built
// with KIND (the kind it draws) and FOG (0 or 1) defined.
extern const char* const kQuadVertex;
extern const char* const kQuadFragmentHead;
extern const char* const kQuadShapeBody;  // rect, rounded rect, ellipse, soft disc
extern const char* const kQuadTextBody;   // text rasters
extern const char* const kQuadIconBody;   // one icon shape
// The flat-colour program (kQuadFlat): its own vertex stage, the colour interpolated.
extern const char* const kQuadFlatVertex;
extern const char* const kQuadFlatFragment;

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
  kQuadGun = 14,
  kQuadCar = 15,
  // A flat colour from the vertices (the inside of a large screen rect or panel, whose
  // edges are drawn apart): no distance, no discard, nothing per pixel but the colour.
  kQuadFlat = 16,
  kQuadKinds = 17,
};

// Kinds drawn by the shape body.
inline bool IsShapeKind(int kind) {
  return kind == kQuadRect || kind == kQuadRoundedRect || kind == kQuadEllipse || kind == kQuadSoftDisc;
}

// Kinds drawn by the icon body.
inline bool IsIconKind(int kind) {
  return (kind >= kQuadHand && kind <= kQuadTriangle) || kind == kQuadGun || kind == kQuadCar;
}

}  // namespace engine::shaders
