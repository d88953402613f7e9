// Glass seen through: a faint tint over what lies behind it, brighter at grazing angles, in the
// scene's ambient light and fog. Parameters: _Color (its alpha is the glass's cover when seen
// head-on).
//! blend alpha
//! zwrite off
//! queue 3000

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model, u_view, u_proj;
uniform mat3 u_normalMatrix;
out vec3 v_world;
out vec3 v_normal;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = normalize(u_normalMatrix * a_normal);
    gl_Position = u_proj * u_view * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_world;
in vec3 v_normal;
out vec4 fragColor;
uniform vec4 _Color = vec4(0.7, 0.85, 0.95, 0.15);
uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform float u_fogDensity;

void main() {
    vec3 toEye = normalize(u_cameraPos - v_world);
    float facing = abs(dot(normalize(v_normal), toEye));
    float rim = pow(1.0 - facing, 3.0);
    vec3 color = _Color.rgb * (u_ambient * 2.0 + vec3(0.25 + rim));
    float dist = length(u_cameraPos - v_world);
    float fog = clamp(1.0 - exp(-u_fogDensity * u_fogDensity * dist * dist), 0.0, 1.0);
    fragColor = vec4(mix(color, u_fogColor, fog), clamp(_Color.a + rim * 0.5, 0.0, 0.8));
}
#endif
