#include "engine/render/ShaderSources.h"

namespace engine::shaders {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aNormal0;  // w: 1 for unlit
layout(location = 7) in vec4 aNormal1;
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out float vUnlit;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
  vColor = aColor;
  vUnlit = aNormal0.w;
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in float vUnlit;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;        // toward the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;           // start, end distance
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 toCamera = uCameraPos - vWorld;
  vec3 n = normalize(vNormal);
  // Faces are lit on the side the camera sees: quads and mirrored nodes need no winding rules.
  if (dot(n, toCamera) < 0.0) n = -n;
  vec3 color = vColor.rgb;
  if (vUnlit < 0.5) {
    float ndl = max(dot(n, uSunDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    color *= ambient + uSunColor * ndl;
  }
  float f = clamp((length(toCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  f = f * f * (3.0 - 2.0 * f);
  fragColor = vec4(mix(color, uFogColor, f), vColor.a);
}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle covering the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.55, dir.y));
  vec3 below = mix(uHorizon, uGround, smoothstep(0.0, -0.35, dir.y));
  fragColor = vec4(dir.y >= 0.0 ? sky : below, 1.0);
}
)";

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

const char* const kQuadFragment = R"(
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vColor;
flat in vec4 vShape;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform float uFogOn;
uniform vec3 uCameraPos;
uniform vec2 uFog;
layout(location = 0) out vec4 fragColor;

float sdBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdCapsule(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - r;
}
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
float sdRhombus(vec2 p, vec2 b) {
  p = abs(p);
  vec2 d = b - 2.0 * p;
  float h = clamp((d.x * b.x - d.y * b.y) / dot(b, b), -1.0, 1.0);
  float dist = length(p - 0.5 * b * vec2(1.0 - h, 1.0 + h));
  return dist * sign(p.x * b.y + p.y * b.x - b.x * b.y);
}
float sdHexagon(vec2 p, float r) {
  const vec3 k = vec3(-0.866025404, 0.5, 0.577350269);
  p = abs(p.yx);
  p -= 2.0 * min(dot(k.xy, p), 0.0) * k.xy;
  p -= vec2(clamp(p.x, -k.z * r, k.z * r), r);
  return length(p) * sign(p.y);
}
float sdTriangle(vec2 p, float r) {
  const float k = 1.732050808;
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}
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
float sdGear(vec2 p) {
  float r = length(p);
  float a = atan(p.y, p.x);
  float tooth = smoothstep(-0.25, 0.25, cos(a * 8.0));
  float d = (r - (0.7 + 0.24 * tooth)) * 0.8;
  return max(d, 0.26 - r);
}

void main() {
  int kind = int(vShape.x + 0.5);
  // Local units per screen pixel, for edges one pixel soft whatever the scale.
  vec2 fw = fwidth(vLocal);
  float px = max(length(fw) * 0.7071, 1e-5);
  if (vLocal.x > -vHalf.x + 2.0 * vHalf.x * vShape.y) discard;
  float m = min(vHalf.x, vHalf.y);
  vec2 q = vLocal / max(m, 1e-5);  // square shapes fitted into the quad, in [-1, 1]
  vec4 color = vColor;
  float d = -1.0;
  float shadow = 0.0;
  if (kind == 0) {
    d = -1.0;
  } else if (kind == 1) {
    float r = min(vShape.z, m);
    d = sdBox(vLocal, vHalf, r);
    // A light top and a darker bottom read as a raised panel.
    color.rgb *= mix(0.9, 1.07, vLocal.y / max(vHalf.y, 1e-5) * 0.5 + 0.5);
  } else if (kind == 2) {
    d = (length(vLocal / max(vHalf, vec2(1e-5))) - 1.0) * m;
  } else if (kind == 3) {
    d = sdHand(q) * m;
    float sd = sdHand(q - vec2(0.08, -0.08));
    shadow = 0.35 * (1.0 - smoothstep(-0.12, 0.16, sd));
    float outline = 1.0 - smoothstep(-0.07 * m - px, -0.07 * m, d);
    color.rgb = mix(vColor.rgb * 0.3, vColor.rgb, outline);
  } else if (kind == 4) {
    float r = length(q);
    d = (r - 0.95) * m;
    float rim = smoothstep(0.74, 0.76, r) - smoothstep(0.8, 0.82, r);
    color.rgb *= (r > 0.8 ? 0.8 : 1.0) * (1.0 - 0.25 * rim);
    color.rgb *= 1.0 - 0.25 * (1.0 - smoothstep(0.2, 0.22, sdBox(q, vec2(0.08, 0.36), 0.06)));
  } else if (kind == 5) {
    d = sdBolt(q) * m;
  } else if (kind == 6) {
    d = sdGear(q) * m;
  } else if (kind == 7) {
    const float c = 0.7071068;
    vec2 r = vec2(c * q.x - c * q.y, c * q.x + c * q.y);
    d = min(sdBox(r, vec2(0.95, 0.2), 0.18), sdBox(r, vec2(0.2, 0.95), 0.18)) * m;
  } else if (kind == 8) {
    d = sdStar5(q - vec2(0.0, -0.08), 0.98, 0.45) * m;
  } else if (kind == 9) {
    d = sdRhombus(vLocal, vHalf);
  } else if (kind == 10) {
    d = sdHexagon(q, 0.86) * m;
  } else if (kind == 11) {
    d = sdTriangle(q - vec2(0.0, -0.2), 0.95) * m;
  } else if (kind == 12) {
    color *= texture(uTexture, vUv);
  } else if (kind == 13) {
    float r = length(vLocal / max(vHalf, vec2(1e-5)));
    color.a *= 1.0 - smoothstep(0.35, 1.0, r);
  }
  float coverage = clamp(0.5 - d / px, 0.0, 1.0);
  float a = color.a * coverage;
  // The shape over its own shadow, in straight alpha.
  float outA = a + shadow * vColor.a * (1.0 - a);
  vec3 rgb = outA > 0.0 ? color.rgb * a / outA : color.rgb;
  if (uFogOn > 0.5) {
    float f = clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    outA *= 1.0 - f * f * (3.0 - 2.0 * f);
  }
  if (outA <= 0.002) discard;
  fragColor = vec4(rgb, outA);
}
)";

}  // namespace engine::shaders
