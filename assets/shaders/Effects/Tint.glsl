// A simple monitor look for a camera's image: a colour tint, scan lines and a dark edge.
// Parameters: _TintColor, _LineAmount (0..1), _LineDensity (lines over the height), _Vignette.
//! ztest off
//! zwrite off
//! cull off

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
out vec2 v_uv;
void main() {
    v_uv = a_position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _TintColor = vec4(0.4, 1.0, 0.5, 1.0);
uniform float _LineAmount = 0.3;
uniform float _LineDensity = 120.0;
uniform float _Vignette = 0.4;
void main() {
    vec3 c = texture(_MainTex, v_uv).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    vec3 tinted = (luma * 0.8 + 0.2) * _TintColor.rgb;
    float line = 1.0 - _LineAmount * step(0.5, fract(v_uv.y * _LineDensity));
    vec2 d = v_uv - 0.5;
    float edge = 1.0 - _Vignette * dot(d, d) * 2.0;
    fragColor = vec4(tinted * line * edge, 1.0);
}
#endif
