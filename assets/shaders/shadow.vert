// The sun's view of the scene: depth only, for the shadow map.
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 11) in float aHeld;

uniform mat4 uLightViewProjection;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  // See-through meshes (halos, glows) and what the player holds cast nothing: their vertices
  // are put outside the map.
  gl_Position = aColor.a < 0.6 || aHeld > 0.5 ? vec4(2.0, 2.0, 2.0, 1.0) : uLightViewProjection * (model * vec4(aPosition, 1.0));
}
