// The highlight outline: the mesh grown along its normals, in a solid colour; drawn with front
// faces culled, so only the rim around the object shows.

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
//! include Include/Skinning
uniform mat4 u_model, u_view, u_proj;
uniform mat3 u_normalMatrix;
uniform float _OutlineWidth;
void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
    skin(position, normal);
    vec4 world = u_model * position;
    vec3 n = normalize(u_normalMatrix * normal);
    gl_Position = u_proj * u_view * vec4(world.xyz + n * _OutlineWidth, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
uniform vec4 _OutlineColor;
void main() { fragColor = _OutlineColor; }
#endif
