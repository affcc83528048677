in vec4 vColor;
in vec3 vWorldPos;
in vec2 vCorner;

uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
// 1 a soft round dot instead of a square; 2 a blob shadow; 3 a glowing streak (premultiplied)
uniform int uRound;

out vec4 fragColor;

void main() {
  float dist = length(uCameraPosition - vWorldPos);
  float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
  float alpha = vColor.a;
  if (uRound == 1) {
    float d = length(vCorner - vec2(0.5));
    if (d > 0.5) discard;
    alpha *= 1.0 - smoothstep(0.25, 0.5, d);
  }
  if (uRound == 3) {  // a white-hot core in a coloured glow, that the fog dims only a little
    float d = length(vCorner - vec2(0.5)) * 2.0;
    float glow = 1.0 - smoothstep(0.1, 1.0, d);
    float core = 1.0 - smoothstep(0.0, 0.3, d);
    vec3 light = vColor.rgb * (glow * 1.1 + core * 0.4) + vec3(core * 0.2);
    float a = alpha * (1.0 - fog * 0.5);
    // The glow covers what lies behind (its colour reads on a pale sky), the core adds to it.
    fragColor = vec4(light * a, glow * a * 0.85 * (1.0 - core));
    return;
  }
  if (uRound == 2) {  // darkest under the middle, nothing at the rim, gone in the fog
    float d = length(vCorner - vec2(0.5)) * 2.0;
    float blob = 1.0 - smoothstep(0.25, 1.0, d);
    fragColor = vec4(vColor.rgb, alpha * blob * (1.0 - fog));
    return;
  }
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog * 0.8), alpha);
}
