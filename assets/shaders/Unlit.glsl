// A flat colour (times _MainTex), unaffected by lights: screens, signs, lamps.

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
//! include Include/Skinning
uniform mat4 u_model, u_view, u_proj;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = vec3(0.0);
    skin(position, normal);
    gl_Position = u_proj * u_view * u_model * position;
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
out vec4 fragColor;
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
void main() { fragColor = _Color * texture(_MainTex, v_uv); }
#endif
