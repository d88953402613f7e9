// A night sky: a gradient from the horizon to the zenith with a field of stars, turned about the
// vertical by _Rotation degrees. Parameters: _TopColor, _HorizonColor, _GroundColor,
// _StarDensity (0..1), _Rotation.

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
out vec2 v_ndc;
void main() {
    v_ndc = a_position.xy;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_ndc;
out vec4 fragColor;
uniform mat4 u_invViewProj;
uniform float _Rotation;
uniform vec4 _TopColor = vec4(0.01, 0.015, 0.05, 1.0);
uniform vec4 _HorizonColor = vec4(0.08, 0.07, 0.15, 1.0);
uniform vec4 _GroundColor = vec4(0.02, 0.02, 0.02, 1.0);
uniform float _StarDensity = 0.5;

float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }

void main() {
    vec4 p = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    float a = radians(_Rotation);
    dir = vec3(cos(a) * dir.x - sin(a) * dir.z, dir.y, sin(a) * dir.x + cos(a) * dir.z);
    vec3 sky = dir.y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(dir.y, 0.5)) : _GroundColor.rgb;
    vec3 cell = floor(dir * 420.0);
    float h = hash(cell);
    float star = step(1.0 - 0.006 * _StarDensity, h) * smoothstep(0.0, 0.2, dir.y) * (0.5 + 40.0 * (h - 0.994));
    fragColor = vec4(sky + vec3(star), 1.0);
}
#endif
