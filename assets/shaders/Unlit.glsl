// A flat colour (times _MainTex), unaffected by lights: screens, signs, lamps.

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model, u_view, u_proj;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = u_proj * u_view * u_model * vec4(a_position, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
out vec4 fragColor;
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
void main() { fragColor = _Color * texture(_MainTex, v_uv); }
#endif
