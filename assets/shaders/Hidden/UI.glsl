// Screen-space UI: quads in pixels, a colour per vertex, a sprite or the font atlas.

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec2 ndc = a_position.xy / u_screen * 2.0 - 1.0;
    gl_Position = vec4(ndc, 0.0, 1.0); // pixels from the bottom left
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
uniform sampler2D u_texture;
uniform int u_alphaOnly; // the font atlas holds coverage in its red channel
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (u_alphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = v_color * t;
}
#endif
