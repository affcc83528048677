// Directional sun, ambient sky light, distance fog and the procedural material patterns.
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in float vTextureScale;
in vec3 vShadowPos;
in vec4 vRim;

uniform vec3 uSunDirection;  // the direction the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbientColor;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
uniform int uPattern;  // 0 plain, 1 snow, 2 ice, 3 bark, 4 wrapping paper, 5 checker
// SHADOWS is defined in the program of high quality, which binds the sun's shadow map.
uniform int uShadows;  // 1: the map holds this frame's shadows
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the map, in texture units

out vec4 fragColor;

float hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}

float fbm(vec3 p) {
  float v = 0.0;
  float a = 0.5;
  for (int i = 0; i < 4; ++i) {
    v += a * noise(p);
    p *= 2.03;
    a *= 0.5;
  }
  return v;
}

// The surface colour and a sparkle/specular strength for each pattern.
vec3 patterned(vec3 base, vec3 p, vec3 n, out float shine) {
  shine = 0.0;
  if (uPattern == 1) {  // snow: soft drifts with glints
    float drift = fbm(p * 0.8);
    float glint = step(0.985, hash(floor(p * 40.0)));
    shine = glint * 0.8;
    return base * (0.90 + 0.10 * drift);
  }
  if (uPattern == 2) {  // ice: blue depth and pale cracks
    float depth = fbm(p * 1.5);
    float crack = 1.0 - smoothstep(0.0, 0.05, abs(noise(p * 3.0) - 0.5));
    shine = 0.6;
    return mix(base * vec3(0.75, 0.88, 1.0), vec3(0.95, 0.98, 1.0), crack * 0.6 + depth * 0.2);
  }
  if (uPattern == 3) {  // bark: vertical grooves
    float grooves = noise(vec3(atan(n.x, n.z) * 6.0, p.y * 0.8, 0.0) + vec3(p.x, 0.0, p.z) * 4.0);
    return base * (0.55 + 0.45 * smoothstep(0.2, 0.8, grooves));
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
  return base;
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
  float shine;
  vec3 base = patterned(vColor.rgb, vWorldPos * vTextureScale, n, shine);
  vec3 toSun = normalize(-uSunDirection);
  float diffuse = max(dot(n, toSun), 0.0);
#ifdef SHADOWS
  // A face turned from the sun is in its own shade: the map is not asked.
  float sun = (uShadows == 1 && diffuse > 0.0) ? sunlight() : 1.0;
#else
  float sun = 1.0;
#endif
  diffuse *= sun;
  vec3 toEye = normalize(uCameraPosition - vWorldPos);
  float specular = pow(max(dot(reflect(-toSun, n), toEye), 0.0), 24.0) * shine * sun;
  // The sky fills shadows from above, the snow bounces a little light from below.
  float hemi = 0.75 + 0.25 * n.y;
  vec3 lit = base * (uAmbientColor * hemi + uSunColor * diffuse) + uSunColor * specular + vEmission;
  float dist = length(uCameraPosition - vWorldPos);
  float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
  vec3 seen = mix(lit, uFogColor, fog);
  // The silhouette's rim, where the surface turns edge-on to the eye; laid over the fog by half,
  // so a unit stays outlined at range.
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  seen = mix(seen, vRim.rgb, vRim.a * edge * edge * (1.0 - fog * 0.5));
  fragColor = vec4(seen, vColor.a);
}
