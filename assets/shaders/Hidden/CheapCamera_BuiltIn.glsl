// The look of a cheap security camera on video tape, for the CCTV view.
// _Intensity mixes the whole look over the clean image (0 clean, 1 full).
// _NoiseAmount, _NoiseSpeed, _BlockSize: blocky grain, changing _NoiseSpeed times a second, in
//   blocks _BlockSize across the width.
// _LineAmount, _LineDensity, _LineSpeed: dark scan lines, _LineDensity over the height, rolling
//   up the picture at _LineSpeed screens a second.
// _Chroma: red and blue pulled apart sideways, in pixels of the screen per unit.
// _Jitter, _JitterSpeed: bands of lines shaken sideways by up to _Jitter of a band's width,
//   _JitterSpeed times a second.
// _Contrast, _Brightness, _Desaturate (0 colour .. 1 grey), _Vignette, _VignettePower: the grade
//   and the dark edge.
// _NightVision (0 normal, 1 night vision) and _NVIntensity: the picture as bright green light
//   intensified _NVIntensity times.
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
uniform vec4 _MainTex_TexelSize;
uniform float u_time;
uniform float _Intensity = 1.0;
uniform float _NoiseAmount = 0.15;
uniform float _NoiseSpeed = 3.0;
uniform float _BlockSize = 260.0;
uniform float _LineAmount = 0.18;
uniform float _LineDensity = 720.0;
uniform float _LineSpeed = 0.6;
uniform float _Chroma = 0.6;
uniform float _Jitter = 0.06;
uniform float _JitterSpeed = 7.0;
uniform float _Contrast = 1.15;
uniform float _Brightness = 1.0;
uniform float _Desaturate = 0.25;
uniform float _Vignette = 0.35;
uniform float _VignettePower = 2.2;
uniform float _NightVision = 0.0;
uniform float _NVIntensity = 1.6;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

void main() {
    float t = u_time;
    vec2 uv = v_uv;

    // Sideways shake of bands of lines; now and then one band tears further.
    float band = floor(uv.y * 48.0);
    float tick = floor(t * _JitterSpeed);
    float shake = hash(vec2(band, tick)) - 0.5;
    float tear = step(0.96, hash(vec2(tick, 7.0)));
    uv.x += shake * _Jitter * 0.05 * (1.0 + 6.0 * tear * step(abs(uv.y - hash(vec2(tick, 3.0))), 0.04));

    // Colour fringing: red and blue sampled apart, by pixels of the picture drawn (the image read
    // may be smaller: dFdx gives the step of one pixel across it).
    float fringe = _Chroma * 2.0 * dFdx(v_uv.x);
    vec3 clean = texture(_MainTex, v_uv).rgb;
    vec3 c;
    c.r = texture(_MainTex, uv + vec2(fringe, 0.0)).r;
    c.g = texture(_MainTex, uv).g;
    c.b = texture(_MainTex, uv - vec2(fringe, 0.0)).b;

    // The grade: contrast about mid grey, brightness, towards grey.
    c = (c - 0.5) * _Contrast + 0.5;
    c *= _Brightness;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(c, vec3(luma), clamp(_Desaturate, 0.0, 1.0));

    // Night vision: the light amplified into green, with a harder grain.
    float amplified = pow(clamp(luma, 0.0, 1.0), 0.6) * _NVIntensity + 0.08;
    vec3 green = vec3(0.18, 1.0, 0.22) * amplified;
    float nv = clamp(_NightVision, 0.0, 1.0);
    c = mix(c, green, nv);

    // Blocky grain.
    float aspect = _MainTex_TexelSize.z / max(_MainTex_TexelSize.w, 1.0);
    vec2 block = floor(vec2(v_uv.x, v_uv.y / aspect) * max(_BlockSize, 1.0));
    float grain = hash(block + floor(t * _NoiseSpeed) * 13.1) - 0.5;
    c += grain * _NoiseAmount * (1.0 + nv);

    // Rolling scan lines.
    float line = 0.5 + 0.5 * sin((v_uv.y + t * _LineSpeed) * _LineDensity * 3.14159);
    c *= 1.0 - _LineAmount * line;

    // The dark edge.
    vec2 d = (v_uv - 0.5) * 1.4142;
    c *= 1.0 - _Vignette * pow(clamp(dot(d, d), 0.0, 1.0), _VignettePower * 0.5);

    fragColor = vec4(mix(clean, clamp(c, 0.0, 1.0), clamp(_Intensity, 0.0, 1.0)), 1.0);
}
#endif
