// Skinning for a vertex stage, taken in by "//! include Include/Skinning". A skinned mesh
// renderer sets u_skinned and the joints' matrices, which then carry the vertex into the world
// (the renderer sets u_model to the identity); every other mesh has u_skinned 0.
layout(location = 4) in uvec4 a_joints;
layout(location = 5) in vec4 a_weights;
uniform int u_skinned;
uniform vec4 u_joints[192]; // the top three rows of each of up to 64 joint matrices

// The position and normal as the vertex's four joints place them, blended by its weights.
void skin(inout vec4 position, inout vec3 normal) {
    if (u_skinned == 0) return;
    vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        int j = min(int(a_joints[i]), 63) * 3;
        r0 += u_joints[j] * a_weights[i];
        r1 += u_joints[j + 1] * a_weights[i];
        r2 += u_joints[j + 2] * a_weights[i];
    }
    position = vec4(dot(r0, position), dot(r1, position), dot(r2, position), 1.0);
    normal = vec3(dot(r0.xyz, normal), dot(r1.xyz, normal), dot(r2.xyz, normal));
}
