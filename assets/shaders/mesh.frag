// Directional sun, ambient sky light, the flashes and flames that light what is near them,
// distance fog and the material patterns (read from the game's own noise texture).
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in float vTextureScale;
in vec3 vShadowPos;
in vec4 vRim;
in float vBelowTop;

uniform vec3 uSunDirection;  // the direction the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbientColor;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
// 0 plain, 1 snow, 2 ice, 3 bark, 4 wrapping paper, 5 checker, 6 stone blocks, 7 ice blocks, 8 wood
uniform int uPattern;
uniform sampler2D uNoise;  // r drifts, g grain, b soft noise, a distance to cell edges; tiles
// Point lights: xyz and the radius they reach; their colour at full strength.
uniform vec4 uLightPosition[4];
uniform vec4 uLightColor[4];
uniform int uLightCount;
// SHADOWS is defined in the program of high quality, which binds the sun's shadow map, takes a
// second look at the material noise and adds the effects' point lights.
uniform int uShadows;  // 1: the map holds this frame's shadows
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the map, in texture units

out vec4 fragColor;

const vec3 kSnow = vec3(0.93, 0.95, 1.0);

float hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

// The world position laid flat on the face's main plane: one look-up, no blending of three.
vec2 planar(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.y > a.x && a.y > a.z) return p.xz;
  return a.x > a.z ? vec2(p.z, p.y) : vec2(p.x, p.y);
}

// The two looks at the material noise every pattern shares, taken once before any pattern
// chooses (a software rasterizer runs a look-up inside a branch for every pixel regardless):
// coarse, 20 m a repeat (drifts, patches); fine, 3.3 m a repeat (grain, cracks, veins).
struct Noise {
  vec4 coarse;
  vec4 fine;
};

// Snow: wide soft drifts with blue hollows and a fine grain; `sparkle` the glints of single
// crystals, which twinkle as the eye moves and fade out with distance (they would only shimmer).
vec3 snow(vec3 base, vec3 p, Noise t, vec3 toEye, float dist, out float sparkle) {
  vec3 c = base * mix(vec3(0.86, 0.91, 1.0), vec3(1.0), t.coarse.r) * (0.96 + 0.08 * t.fine.g);
  // A crystal is a point in one cell of a hundred, seen from some directions only.
  vec3 cellPos = p * 40.0;
  vec3 cell = floor(cellPos);
  vec3 inCell = fract(cellPos) - 0.5;
  float crystal = step(0.985, hash(cell)) * step(dot(inCell, inCell), 0.09);
  float facing = step(0.5, hash(cell + floor(toEye * 5.0)));
  sparkle = crystal * facing * (1.0 - smoothstep(6.0, 20.0, dist));
  return c;
}

// Ice: blue depth that changes across it, pale cracks along the edges of frozen cells.
vec3 ice(vec3 base, vec4 t) {
  float crack = 1.0 - smoothstep(0.03, 0.12, t.a);
  vec3 deep = base * mix(vec3(0.74, 0.87, 1.0), vec3(1.0), t.b);
  return mix(deep, vec3(0.94, 0.98, 1.0), crack * 0.65 + 0.1 + t.g * 0.1);
}

// Blocks laid in courses, every other course shifted by half: the block's cell, where in it
// the point lies (0..1), and how near its seam is, in metres.
vec3 blocks(vec3 p, vec3 n, vec2 size, out vec2 id) {
  vec3 a = abs(n);
  float along = a.x > a.z ? p.z : p.x;
  vec2 q = vec2(along, p.y) / size;
  q.x += 0.5 * mod(floor(q.y), 2.0);
  id = floor(q);
  vec2 f = fract(q);
  vec2 e = min(f, 1.0 - f) * size;
  return vec3(f, min(e.x, e.y));
}

// A wall's snow cap: the top face and a ragged band down its sides.
float capOf(vec3 n, Noise t) {
  if (n.y > 0.5) return 1.0;
  float ragged = 0.10 + 0.12 * t.fine.b;
  return 1.0 - smoothstep(ragged - 0.02, ragged + 0.02, vBelowTop);
}

// Planks: along one world axis on top faces, in rows on the sides; grain runs along them.
vec3 wood(vec3 base, vec3 p, vec3 n, Noise t) {
  vec3 a = abs(n);
  bool top = a.y > a.x && a.y > a.z;
  float across = (top ? p.z : p.y) / 0.26;
  float plank = floor(across);
  float f = fract(across);
  float seam = 1.0 - smoothstep(0.0, 0.07, min(f, 1.0 - f));
  float shade = 0.88 + 0.22 * hash(vec3(plank, 3.0, 7.0));
  // Grain lines along the plank, wavering with the noise.
  float grain = 0.5 + 0.5 * sin(f * 19.0 + t.fine.b * 9.0 + plank * 2.3);
  vec3 c = base * shade * (0.72 + 0.4 * grain * (0.6 + 0.4 * t.fine.g)) * (1.0 - 0.6 * seam);
  // Snow lies in patches on the boards (not in the seams).
  if (top) c = mix(c, kSnow, smoothstep(0.68, 0.78, t.coarse.r) * (1.0 - seam) * 0.85);
  return c;
}

// The surface colour; `shine` the strength of the sun's glint, `sparkle` snow crystals' glints.
vec3 patterned(vec3 base, vec3 p, vec3 n, Noise t, vec3 toEye, float dist, out float shine, out float sparkle) {
  shine = 0.0;
  sparkle = 0.0;
  if (uPattern == 1) {
    shine = 0.2;
    return snow(base, p, t, toEye, dist, sparkle);
  }
  if (uPattern == 2) {
    shine = 0.8;
    return ice(base, t.fine);
  }
  if (uPattern == 3) {  // bark: vertical grooves
    float grooves = 0.5 + 0.5 * sin(atan(n.x, n.z) * 9.0 + t.fine.b * 5.0);
    return base * (0.55 + 0.45 * smoothstep(0.2, 0.8, grooves * (0.6 + 0.4 * t.fine.g)));
  }
  if (uPattern == 4) {  // wrapping paper: diagonal stripes with dots
    vec2 q = vUv * 6.0;
    float stripe = step(0.5, fract((q.x + q.y) * 0.5));
    float spot = step(length(fract(q * 2.0) - 0.5), 0.18);
    vec3 second = vec3(1.0) - base * 0.35;
    return mix(mix(base, second, stripe * 0.8), vec3(1.0, 0.9, 0.4), spot);
  }
  if (uPattern == 5) {  // checker
    vec3 c = floor(p * 0.5);
    return base * (mod(c.x + c.y + c.z, 2.0) < 1.0 ? 1.0 : 0.82);
  }
  if (uPattern == 6) {  // stone blocks with dark mortar, under a cap of snow
    vec2 id;
    vec3 b = blocks(p, n, vec2(1.1, 0.5), id);
    float tone = 0.82 + 0.3 * hash(vec3(id, 1.0));
    vec3 stone = base * tone * (0.82 + 0.3 * t.fine.g) * (1.0 - 0.25 * (1.0 - smoothstep(0.0, 0.1, t.fine.a)));
    stone = mix(stone, base * 0.35, 1.0 - smoothstep(0.015, 0.04, b.z));
    float cap = capOf(n, t);
    if (cap > 0.0) {
      vec3 s = snow(kSnow, p, t, toEye, dist, sparkle);
      sparkle *= cap;
      shine = 0.2 * cap;
      return mix(stone, s, cap);
    }
    return stone;
  }
  if (uPattern == 7) {  // blocks of ice with frosted seams, under a cap of snow
    vec2 id;
    vec3 b = blocks(p, n, vec2(1.5, 0.75), id);
    vec3 c = ice(base * (0.9 + 0.2 * hash(vec3(id, 5.0))), t.fine);
    c = mix(c, vec3(0.90, 0.95, 1.0), 1.0 - smoothstep(0.02, 0.06, b.z));
    float cap = capOf(n, t);
    shine = 0.8 * (1.0 - cap) + 0.2 * cap;
    if (cap > 0.0) {
      vec3 s = snow(kSnow, p, t, toEye, dist, sparkle);
      sparkle *= cap;
      return mix(c, s, cap);
    }
    return c;
  }
  if (uPattern == 8) return wood(base, p, n, t);
  return base;
}

// What one flash or flame gives the point: falling off to nothing at its reach, lighting a face
// by a quarter even when turned from it (the flash fills the air).
vec3 pointLight(vec4 at, vec4 color, vec3 n) {
  vec3 d = at.xyz - vWorldPos;
  float dd = dot(d, d);
  float reach = max(1.0 - dd / (at.w * at.w), 0.0);
  float facing = max(dot(n, d * inversesqrt(dd + 0.0001)), 0.0);
  return color.rgb * (reach * reach * (0.25 + 0.75 * facing));
}

// The frame's flashes and flames: written out one by one with fixed indices (a loop over a
// uniform array indexed by its counter is slow on a software rasterizer), each skipped whole
// when the frame has fewer.
vec3 pointLights(vec3 n) {
  vec3 sum = pointLight(uLightPosition[0], uLightColor[0], n);
  if (uLightCount > 1) sum += pointLight(uLightPosition[1], uLightColor[1], n);
  if (uLightCount > 2) sum += pointLight(uLightPosition[2], uLightColor[2], n);
  if (uLightCount > 3) sum += pointLight(uLightPosition[3], uLightColor[3], n);
  return sum;
}

#ifdef SHADOWS
// How much of the sun reaches the point: four filtered taps of the shadow map (each a 2 x 2
// comparison blended by the hardware), so shadow edges are soft. Outside the map: lit.
float sunlight() {
  vec3 s = vShadowPos;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float o = uShadowTexel * 1.2;
  float lit = texture(uShadowMap, s + vec3(-o, -o, 0.0));
  lit += texture(uShadowMap, s + vec3(o, -o, 0.0));
  lit += texture(uShadowMap, s + vec3(-o, o, 0.0));
  lit += texture(uShadowMap, s + vec3(o, o, 0.0));
  // Fades out towards the map's far edge instead of ending in a line.
  vec2 edge = min(s.xy, 1.0 - s.xy);
  float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
  return mix(1.0, lit * 0.25, fade);
}
#endif

void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uCameraPosition - vWorldPos;
  float dist = length(toEye);
  toEye /= max(dist, 0.0001);
  float shine, sparkle;
  vec3 p = vWorldPos * vTextureScale;
  vec2 q = planar(p, n);
#ifdef SHADOWS
  Noise t = Noise(texture(uNoise, q * 0.05), texture(uNoise, q * 0.3));
#else
  // Low quality looks once: the fine detail is the coarse noise seen six times closer.
  vec4 once = texture(uNoise, q * 0.3);
  Noise t = Noise(once, once);
#endif
  vec3 base = patterned(vColor.rgb, p, n, t, toEye, dist, shine, sparkle);
  vec3 toSun = normalize(-uSunDirection);
  float diffuse = max(dot(n, toSun), 0.0);
#ifdef SHADOWS
  // A face turned from the sun is in its own shade: the map is not asked.
  float sun = (uShadows == 1 && diffuse > 0.0) ? sunlight() : 1.0;
#else
  float sun = 1.0;
#endif
  diffuse *= sun;
  float specular = pow(max(dot(reflect(-toSun, n), toEye), 0.0), 24.0) * shine * sun;
  // The sky fills shadows from above, the snow bounces a little light from below.
  float hemi = 0.75 + 0.25 * n.y;
  vec3 light = uAmbientColor * hemi + uSunColor * diffuse;
#ifdef SHADOWS
  // High quality only: the branch alone costs a software rasterizer about a tenth of the frame.
  if (uLightCount > 0) light += pointLights(n);
#endif
  vec3 lit = base * light + uSunColor * (specular + sparkle * (0.3 + 0.9 * sun)) + vEmission;
  // Glossy surfaces (ice) mirror a little of the sky where they turn from the eye.
  float facing = max(dot(n, toEye), 0.0);
  float fresnel = (1.0 - facing) * (1.0 - facing);
  lit += uFogColor * (shine * fresnel * 0.3);
  float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
  // The haze glows warm towards the low sun, as the sky's horizon does there.
  float sunward = max(dot(-toEye, toSun), 0.0);
  vec3 haze = uFogColor + uSunColor * (sunward * sunward * sunward * 0.22);
  vec3 seen = mix(lit, haze, fog);
  // The silhouette's rim, where the surface turns edge-on to the eye; laid over the fog by half,
  // so a unit stays outlined at range.
  float edge = 1.0 - facing;
  seen = mix(seen, vRim.rgb, vRim.a * edge * edge * (1.0 - fog * 0.5));
  fragColor = vec4(seen, vColor.a);
}
