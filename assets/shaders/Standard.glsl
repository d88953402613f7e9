// Lit surfaces for the night scene: a few point, spot and directional lights, an ambient term,
// an emission colour and exponential-squared fog.
// Parameters: _Color, _MainTex, _EmissionColor, _Glossiness (0..1), _WorldTiling (0: the mesh's own
// texture coordinates; above 0: the texture is laid on the surface's main plane in world space and
// repeats every 1 / _WorldTiling units, so a scaled box is tiled, not stretched).
// One program per number of lights that reach the mesh (the renderer picks it), so the light
// loop has a constant length.
//! variants LIGHT_COUNT 9

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
//! include Include/Skinning
uniform mat4 u_model, u_view, u_proj;
uniform mat3 u_normalMatrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
    skin(position, normal);
    vec4 world = u_model * position;
    v_world = world.xyz;
    v_normal = normalize(u_normalMatrix * normal);
    v_uv = a_uv;
    gl_Position = u_proj * u_view * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
out vec4 fragColor;
uniform vec4 _Color = vec4(1.0);
uniform vec4 _EmissionColor = vec4(0.0);
uniform float _Glossiness = 0.2;
uniform float _WorldTiling = 0.0;
uniform sampler2D _MainTex;
uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform vec4 u_lightPos[8];   // xyz position, w type (0 directional, 1 point, 2 spot)
uniform vec4 u_lightDir[8];   // xyz direction, w cosine of the half cone
uniform vec4 u_lightColor[8]; // rgb colour times intensity, w range

vec2 surfaceUv(vec3 n) {
    if (_WorldTiling <= 0.0) return v_uv;
    vec3 a = abs(n);
    vec2 p = (a.y >= a.x && a.y >= a.z) ? v_world.xz : (a.x >= a.z ? v_world.zy : v_world.xy);
    return fract(p * _WorldTiling);
}

void main() {
    vec3 n = normalize(v_normal);
    vec4 albedo = _Color * texture(_MainTex, surfaceUv(n));
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_cameraPos - v_world);
    vec3 light = u_ambient;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        int type = int(u_lightPos[i].w + 0.5);
        vec3 l;
        float attenuation = 1.0;
        if (type == 0) {
            l = -u_lightDir[i].xyz;
        } else {
            vec3 d = u_lightPos[i].xyz - v_world;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float x = clamp(dist / u_lightColor[i].w, 0.0, 1.0);
            attenuation = (1.0 - x * x) * (1.0 - x * x) / (1.0 + dist * dist * 0.25);
            if (type == 2) {
                float cosAngle = dot(-l, u_lightDir[i].xyz);
                float edge = u_lightDir[i].w;
                attenuation *= smoothstep(edge, mix(edge, 1.0, 0.25), cosAngle);
            }
        }
        float diffuse = max(dot(n, l), 0.0);
        vec3 h = normalize(l + toEye);
        float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, _Glossiness)) * _Glossiness;
        light += u_lightColor[i].rgb * attenuation * (diffuse + spec);
    }
    vec3 color = albedo.rgb * light + _EmissionColor.rgb;
    float dist = length(u_cameraPos - v_world);
    float fog = 1.0 - exp(-u_fogDensity * u_fogDensity * dist * dist);
    fragColor = vec4(mix(color, u_fogColor, clamp(fog, 0.0, 1.0)), albedo.a);
}
#endif
