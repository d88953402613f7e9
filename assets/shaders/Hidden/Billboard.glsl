// Camera-facing particles: a soft round spot per quad, or the particle image when u_textured is 1,
// coloured per particle.

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_view, u_proj;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_uv;
    v_color = a_color;
    gl_Position = u_proj * u_view * vec4(a_position, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_corner;
in vec4 v_color;
out vec4 fragColor;
uniform sampler2D u_texture;
uniform int u_textured;
void main() {
    if (u_textured == 1) {
        fragColor = v_color * texture(u_texture, vec2(v_corner.x, -v_corner.y) * 0.5 + 0.5);
        return;
    }
    float r = length(v_corner);
    float a = smoothstep(1.0, 0.2, r);
    fragColor = vec4(v_color.rgb, v_color.a * a);
}
#endif
