in vec4 vColor;
in vec3 vWorldPos;

uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;

out vec4 fragColor;

void main() {
  float dist = length(uCameraPosition - vWorldPos);
  float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog * 0.8), vColor.a);
}
