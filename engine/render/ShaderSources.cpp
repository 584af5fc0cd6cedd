#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// Each instance supplies its model matrix as four columns and a separate normal matrix whose spare
// w components carry the unlit and highlight values. Ambient light blends by how far the normal
// points up: n.y of 0.6 gives weight 0.8, so 80% sky and 20% ground, and the sun adds its share on
// top. The highlight is mixed in after lighting, so it shows equally on unlit instances; 0.5 goes
// halfway to pale yellow. As vColor is flat, one vertex decides the colour of the whole triangle,
// so the vertices of a face need the same normal. uSunDir must have unit length.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aNormal0;  // w: 1 for unlit
layout(location = 7) in vec4 aNormal1;  // w: highlight
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uSunDir;        // toward the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
flat out vec4 vColor;
out float vDepth;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 color = aColor.rgb;
  if (aNormal0.w < 0.5) {
    // Faces are flat, so the light is worked out once per face (here, for its provoking
    // vertex) rather than per pixel; a face is lit on the side the camera sees, so quads
    // and mirrored nodes need no winding rules.
    vec3 n = normalize(mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal);
    if (dot(n, uCameraPos - world.xyz) < 0.0) n = -n;
    float ndl = max(dot(n, uSunDir), 0.0);
    color *= mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * ndl;
  }
  color = mix(color, vec3(1.0, 0.95, 0.7), clamp(aNormal1.w, 0.0, 1.0));
  vColor = vec4(color, aColor.a);
  // Depth along the view is affine in the world, so it interpolates exactly across the
  // large faces of the road and the ground.
  vDepth = dot(world.xyz - uCameraPos, uCameraForward);
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
flat in vec4 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFog;           // start, end distance
layout(location = 0) out vec4 fragColor;
void main() {
  float f = clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  f = f * f * (3.0 - 2.0 * f);
  fragColor = vec4(mix(vColor.rgb, uFogColor, f), vColor.a);
}
)";

const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec3 aColor;
out vec3 vColor;
void main() {
  vColor = aColor;
  // Behind everything: drawn first, the world over it.
  gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

// vColor is interpolated here, unlike the flat mesh colour, which is what smooths the steps
// between rows. Alpha is fixed at 1 because the sky is drawn with blending off, and no fog is
// applied, so the colours given to the vertices reach the framebuffer unaltered.
const char* const kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Corners come in already placed in the space uViewProj expects, so quads of different size and
// orientation can share one draw call. Half size, colour and shape are flat and must be equal on
// all vertices of a quad, while the local position varies and tells each pixel where it lies. The
// fill in aShape.y cuts the quad from the right: with half width 40 and fill 0.25 the limit is -40
// + 80 * 0.25 = -20, so the left quarter remains. A fill of 1 keeps it all. vWorld serves the fog
// alone, and aUv matters just to the text body.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;   // position in the quad, from its centre, in its units
layout(location = 2) in vec2 aHalf;    // half size, same units
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;   // kind, fill, corner radius, unused
layout(location = 5) in vec2 aUv;
uniform mat4 uViewProj;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vColor;
flat out vec4 vShape;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vLocal = aLocal;
  vHalf = aHalf;
  vColor = aColor;
  vShape = aShape;
  vUv = aUv;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kQuadFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kQuadFlatFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Shared by the quad programs: inputs, the edge and fog handling, the output. Each program
// is built for one kind (KIND) and for quads with or without fog (FOG): a software
// rasteriser runs every branch of a shader for every pixel, so no pixel pays for a shape
// or a fog it does not have.
// The fragment stage runs at mediump but for what holds positions: a screen quad's local
// units are its pixels, up to half the screen (over 1,000, where mediump steps by whole
// pixels), a texture coordinate picks one of a thousand texels, the world's points are far
// from its origin. Those stay highp, and so do the sums that take a position to its distance
// from an edge (sdBox, the fill's cut); the distance itself, small where it matters (near
// the edge), and the colours are mediump.
const char* const kQuadFragmentHead = R"(
in highp vec2 vLocal;
flat in highp vec2 vHalf;
flat in vec4 vColor;
flat in highp vec4 vShape;
in highp vec2 vUv;
in highp vec3 vWorld;
uniform sampler2D uTexture;
uniform highp vec3 uCameraPos;
uniform highp vec2 uFog;
layout(location = 0) out vec4 fragColor;

highp float sdBox(highp vec2 p, highp vec2 b, highp float r) {
  highp vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// Local units per screen pixel, for edges one pixel soft whatever the scale.
highp float PixelSize() { return max(length(fwidth(vLocal)) * 0.7071, 1e-5); }
// Colour `color` inside the shape whose signed distance is `d` (local units, negative
// inside), over a dark shadow of strength `shadow`.
void Finish(vec4 color, highp float d, highp float px, float shadow) {
  float coverage = clamp(0.5 - d / px, 0.0, 1.0);
  float a = color.a * coverage;
  float outA = a + shadow * vColor.a * (1.0 - a);
  vec3 rgb = outA > 0.0 ? color.rgb * a / outA : color.rgb;
#if FOG
  float f = clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  outA *= 1.0 - f * f * (3.0 - 2.0 * f);
#endif
  if (outA <= 0.002) discard;
  fragColor = vec4(rgb, outA);
}
)";

// Plain rects, rounded rects, ellipses and soft discs: most of what is drawn, kept cheap.
const char* const kQuadShapeBody = R"(
void main() {
  if (vLocal.x > -vHalf.x + 2.0 * vHalf.x * vShape.y) discard;
  vec4 color = vColor;
  highp float px = PixelSize();
  float d = -1.0;
#if KIND == 1
  float m = min(vHalf.x, vHalf.y);
  d = sdBox(vLocal, vHalf, min(vShape.z, m));
  // A light top and a darker bottom read as a raised panel.
  color.rgb *= mix(0.9, 1.07, vLocal.y / max(vHalf.y, 1e-5) * 0.5 + 0.5);
#elif KIND == 2
  float m = min(vHalf.x, vHalf.y);
  d = (length(vLocal / max(vHalf, vec2(1e-5))) - 1.0) * m;
#elif KIND == 13
  float r = length(vLocal / max(vHalf, vec2(1e-5)));
  color.a *= 1.0 - smoothstep(0.35, 1.0, r);
#endif
  Finish(color, d, px, 0.0);
}
)";

// Text rasters: the texture's coverage times the label colour.
const char* const kQuadTextBody = R"(
void main() {
  if (vLocal.x > -vHalf.x + 2.0 * vHalf.x * vShape.y) discard;
  vec4 color = vColor * texture(uTexture, vUv);
  if (color.a <= 0.002) discard;
#if FOG
  float f = clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  color.a *= 1.0 - f * f * (3.0 - 2.0 * f);
#endif
  fragColor = color;
}
)";

// The icon shapes, one program per shape (KIND is defined at build): a software
// rasteriser would otherwise run every shape's code for every pixel. They stay highp: their
// angles (the gear's teeth), narrow rings (the coin's rim) and small cuts move by a pixel at
// mediump, and icons cover few pixels, so highp costs little there.
const char* const kQuadIconBody = R"(
precision highp float;
float sdCapsule(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - r;
}
#if KIND == 3
float sdHand(vec2 p) {
  // A fist with the index finger pointing up; the fingertip is near the top centre.
  float d = sdBox(p - vec2(0.1, -0.32), vec2(0.42, 0.36), 0.2);
  d = min(d, sdCapsule(p, vec2(-0.16, -0.1), vec2(-0.16, 0.78), 0.15));
  d = min(d, length(p - vec2(0.06, -0.02)) - 0.13);
  d = min(d, length(p - vec2(0.28, -0.04)) - 0.13);
  d = min(d, length(p - vec2(0.46, -0.1)) - 0.12);
  d = min(d, sdCapsule(p, vec2(-0.28, -0.5), vec2(-0.46, -0.18), 0.13));
  d = min(d, sdBox(p - vec2(0.1, -0.84), vec2(0.3, 0.1), 0.04));
  return d;
}
#endif
#if KIND == 5
const vec2 kBolt[6] = vec2[6](vec2(0.28, 0.95), vec2(-0.5, -0.08), vec2(-0.04, -0.08),
                               vec2(-0.26, -0.95), vec2(0.52, 0.12), vec2(0.06, 0.12));
float sdBolt(vec2 p) {
  float d = dot(p - kBolt[0], p - kBolt[0]);
  float s = 1.0;
  for (int i = 0, j = 5; i < 6; j = i, i++) {
    vec2 e = kBolt[j] - kBolt[i];
    vec2 w = p - kBolt[i];
    vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    d = min(d, dot(b, b));
    bvec3 c = bvec3(p.y >= kBolt[i].y, p.y < kBolt[j].y, e.x * w.y > e.y * w.x);
    if (all(c) || all(not(c))) s *= -1.0;
  }
  return s * sqrt(d);
}
#endif
#if KIND == 8
float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
#endif
#if KIND == 14
// A turret gun from the side: a round body on a base, a long barrel to the right.
float sdGun(vec2 p) {
  float d = sdBox(p - vec2(-0.28, -0.02), vec2(0.42, 0.3), 0.14);
  d = min(d, sdBox(p - vec2(0.45, 0.08), vec2(0.5, 0.09), 0.05));
  d = min(d, sdBox(p - vec2(0.9, 0.08), vec2(0.07, 0.14), 0.03));
  d = min(d, sdBox(p - vec2(-0.28, -0.5), vec2(0.5, 0.12), 0.05));
  d = min(d, sdBox(p - vec2(-0.3, -0.34), vec2(0.18, 0.1), 0.02));
  return d;
}
#endif
#if KIND == 15
// A car from the side: the body, the cabin with its window cut out, two wheels.
float sdCarBody(vec2 p) {
  float d = sdBox(p - vec2(0.0, -0.18), vec2(0.95, 0.24), 0.14);
  d = min(d, sdBox(p - vec2(-0.12, 0.2), vec2(0.5, 0.22), 0.16));
  return d;
}
#endif
void main() {
  if (vLocal.x > -vHalf.x + 2.0 * vHalf.x * vShape.y) discard;
  highp float px = PixelSize();
  float m = min(vHalf.x, vHalf.y);
  vec2 q = vLocal / max(m, 1e-5);  // square shapes fitted into the quad, in [-1, 1]
  vec4 color = vColor;
  float d = -1.0;
  float shadow = 0.0;
#if KIND == 3
  d = sdHand(q) * m;
  float sd = sdHand(q - vec2(0.08, -0.08));
  shadow = 0.35 * (1.0 - smoothstep(-0.12, 0.16, sd));
  float outline = 1.0 - smoothstep(-0.07 * m - px, -0.07 * m, d);
  color.rgb = mix(vColor.rgb * 0.3, vColor.rgb, outline);
#elif KIND == 4
  float r = length(q);
  d = (r - 0.95) * m;
  float rim = smoothstep(0.74, 0.76, r) - smoothstep(0.8, 0.82, r);
  color.rgb *= (r > 0.8 ? 0.8 : 1.0) * (1.0 - 0.25 * rim);
  color.rgb *= 1.0 - 0.25 * (1.0 - smoothstep(0.2, 0.22, sdBox(q, vec2(0.08, 0.36), 0.06)));
#elif KIND == 5
  d = sdBolt(q) * m;
#elif KIND == 6
  float r = length(q);
  float tooth = smoothstep(-0.25, 0.25, cos(atan(q.y, q.x) * 8.0));
  d = max((r - (0.7 + 0.24 * tooth)) * 0.8, 0.26 - r) * m;
#elif KIND == 7
  const float c = 0.7071068;
  vec2 rq = vec2(c * q.x - c * q.y, c * q.x + c * q.y);
  d = min(sdBox(rq, vec2(0.95, 0.2), 0.18), sdBox(rq, vec2(0.2, 0.95), 0.18)) * m;
#elif KIND == 8
  d = sdStar5(q - vec2(0.0, -0.08), 0.98, 0.45) * m;
#elif KIND == 9
  vec2 b = vHalf;
  vec2 p = abs(vLocal);
  vec2 dd = b - 2.0 * p;
  float h = clamp((dd.x * b.x - dd.y * b.y) / dot(b, b), -1.0, 1.0);
  d = length(p - 0.5 * b * vec2(1.0 - h, 1.0 + h)) * sign(p.x * b.y + p.y * b.x - b.x * b.y);
#elif KIND == 10
  const vec3 k = vec3(-0.866025404, 0.5, 0.577350269);
  vec2 p = abs(q.yx);
  p -= 2.0 * min(dot(k.xy, p), 0.0) * k.xy;
  p -= vec2(clamp(p.x, -k.z * 0.86, k.z * 0.86), 0.86);
  d = length(p) * sign(p.y) * m;
#elif KIND == 11
  const float k = 1.732050808;
  vec2 p = q - vec2(0.0, -0.2);
  p.x = abs(p.x) - 0.95;
  p.y = p.y + 0.95 / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -1.9, 0.0);
  d = -length(p) * sign(p.y) * m;
#elif KIND == 14
  d = sdGun(q) * m;
  // A darker barrel and base under the light body.
  float body = sdBox(q - vec2(-0.28, -0.02), vec2(0.42, 0.3), 0.14);
  color.rgb *= body < 0.0 ? 1.0 : 0.72;
#elif KIND == 15
  float wheels = min(length(q - vec2(-0.52, -0.42)) - 0.2, length(q - vec2(0.52, -0.42)) - 0.2);
  float window = sdBox(q - vec2(-0.1, 0.2), vec2(0.34, 0.12), 0.06);
  d = min(max(sdCarBody(q), -window), wheels) * m;
  color.rgb *= wheels < 0.0 ? 0.28 : 1.0;
  // The wheels' hubs.
  float hubs = min(length(q - vec2(-0.52, -0.42)), length(q - vec2(0.52, -0.42))) - 0.08;
  if (hubs < 0.0) color.rgb = vColor.rgb * 0.85;
#endif
  Finish(color, d, px, shadow);
}
)";

}  // namespace engine::shaders
