// The sky: the camera's background colour at the horizon fading to the zenith colour overhead,
// a warm band along the horizon towards the low sun, the sun's glow, and a little darkening
// below the horizon.
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uHorizonColor;
uniform vec3 uZenithColor;
uniform vec3 uSunTravel;  // direction the sunlight travels
uniform vec3 uSunColor;

out vec4 fragColor;

void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizonColor, uZenithColor, pow(up, 1.6));
  if (dir.y < 0.0) sky = mix(uHorizonColor, uHorizonColor * 0.92, clamp(-dir.y * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, -normalize(uSunTravel)), 0.0);
  // The same warm haze the fog of the scene takes towards the sun, fading upwards.
  float low = 1.0 - up;
  sky += uSunColor * (sun * sun * sun * 0.22) * low * low;
  sky += uSunColor * (pow(sun, 48.0) * 0.35 + pow(sun, 6.0) * 0.08);
  fragColor = vec4(sky, 1.0);
}
